#pragma once

// A block-chainer panel inside an open editor (so it reaches the processor as
// it does on the sequencer page), bound to the processor's parameter tree,
// plus helpers for parameters and synthetic mouse events.
#include <gtest/gtest.h>
#include "support/EditorHarness.h"
#include "support/MessagePump.h"
#include "panels/chainer/QoKTR2_BcMainPanel.h"

class ChainerPanelFixture : public ::testing::Test
{
protected:
    struct Size { int w, h; };
    // The panel's size in the page's control column at 100 %, 150 % and 200 %.
    static constexpr Size size100 { 269, 290 };
    static constexpr Size size150 { 403, 436 };
    static constexpr Size size200 { 538, 582 };

    void TearDown() override   { panel.reset(); }

    QoKTR2_BcMainPanel& openPanel (Size size = size100)
    {
        panel.reset();
        panel = std::make_unique<QoKTR2_BcMainPanel>();
        h.editor->addAndMakeVisible (*panel);
        panel->setBounds (0, 0, size.w, size.h);
        panel->attach (*h.processor->valueTreeState);
        return *panel;
    }

    QoGridPanelComp& grid()                { return panel->gridPage->grid; }
    juce::AudioProcessorValueTreeState& state()   { return *h.processor->valueTreeState; }
    juce::ValueTree uiState()              { return state().state.getChildWithName ("uistate"); }

    float plain (const juce::String& id)   { return state().getRawParameterValue (id)->load(); }

    // A change from the host (automation, a preset, undo).
    void hostSet (const juce::String& id, float value)
    {
        auto* parameter = state().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    static juce::String stepId (int column)   { return "bc_stpblk" + juce::String (column + 1); }

    static juce::MouseEvent mouse (juce::Component& c, juce::Point<int> at,
                                   juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                   int clicks = 1)
    {
        const auto now = juce::Time::getCurrentTime();
        const auto p = at.toFloat();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, mods,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &c, &c, now, p, now, clicks, false);
    }

    // A left press and release on the grid at a point of the grid.
    void click (juce::Point<int> at)
    {
        grid().mouseDown (mouse (grid(), at));
        grid().mouseUp (mouse (grid(), at));
    }

    EditorHarness h;
    std::unique_ptr<QoKTR2_BcMainPanel> panel;
};
