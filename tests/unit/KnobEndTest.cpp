// Knobs stop at their ends: a drag past the top or the bottom of a knob's
// travel keeps it at that end instead of wrapping round to the other one.
#include <gtest/gtest.h>
#include <functional>
#include "support/EditorHarness.h"
#include "support/MessagePump.h"
#include "panels/settings/QoKTR2_SeqCtrlPanel.h"
#include "editor/QoKTR2_GuiBase.h"

namespace
{
    juce::MouseEvent mouseEvent (juce::Component& c, juce::Point<float> pos, juce::Time when, juce::Point<float> downPos)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), pos,
                                 juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &c, &c, when, downPos, when, 1, pos != downPos);
    }

    // Presses the knob in its middle, drags it dy pixels (negative: up) in
    // small steps and releases it.
    void drag (juce::Slider& s, int dy)
    {
        const juce::Point<float> down ((float) s.getWidth() / 2.0f, (float) s.getHeight() / 2.0f);
        const auto t0 = juce::Time::getCurrentTime();
        int ms = 0;
        s.mouseDown (mouseEvent (s, down, t0, down));
        const int step = dy < 0 ? -5 : 5;
        for (int d = step; std::abs (d) <= std::abs (dy); d += step)
            s.mouseDrag (mouseEvent (s, down.translated (0.0f, (float) d), t0 + juce::RelativeTime::milliseconds (ms += 10), down));
        s.mouseUp (mouseEvent (s, down.translated (0.0f, (float) dy), t0 + juce::RelativeTime::milliseconds (ms + 10), down));
    }

    // From each end, drags a little and a long way further past it, and back in.
    void expectStopsAtEnds (juce::Slider& s, const std::function<void (double)>& setValue,
                            const std::function<double()>& value)
    {
        const auto range = s.getRange();
        for (int past : { 30, 300 })
        {
            SCOPED_TRACE (past);
            setValue (range.getEnd());
            drag (s, -past);
            EXPECT_DOUBLE_EQ (value(), range.getEnd()) << "past the top";

            setValue (range.getStart());
            drag (s, past);
            EXPECT_DOUBLE_EQ (value(), range.getStart()) << "past the bottom";
        }

        // Within the travel a drag still moves the knob, up to its end.
        setValue (range.getStart());
        drag (s, -30);
        EXPECT_GT (value(), range.getStart());
        EXPECT_LT (value(), range.getEnd());
    }

    struct SectionInEditor
    {
        SectionInEditor()
        {
            harness.editor->addAndMakeVisible (section);
            section.setBounds (0, 0, 400, 738);
            section.attach (*harness.processor->getValueTreeState());
            MessagePump::drain();
        }

        int index (const juce::String& id) { return harness.processor->parameterIds.indexOf (id); }

        EditorHarness harness;
        QoKTR2_SeqCtrlPanel section;
    };
}

TEST (KnobEnds, RandomizeRangeKnobsStopAtTheirEnds)
{
    SectionInEditor t;
    auto ui = t.harness.processor->getUiState();

    for (int i = 0; i < RndRangePanel::numRanges; ++i)
    {
        SCOPED_TRACE (i);
        auto& s = t.section.rndRangePanel.rangeSliders[i];
        expectStopsAtEnds (s, [&s] (double v) { s.setValue (v, juce::dontSendNotification); },
                           [&s] { return s.getValue(); });

        // The release stores what the knob shows.
        EXPECT_NEAR ((double) ui["rndrange" + juce::String (i + 1)], s.getValue(), 1.0e-6);
    }
}

TEST (KnobEnds, SwingKnobStopsAtItsEndsAndSoDoesTheParameter)
{
    SectionInEditor t;
    auto& p = *t.harness.processor;
    const auto swing = t.index ("global_swg");
    auto& s = t.section.octSwingPanel.swingSlider;
    ASSERT_EQ (s.getRange(), juce::Range<double> (0.0, 2.0));

    expectStopsAtEnds (s,
                       [&] (double v) { p.setParameterByIndex (swing, (float) v); MessagePump::drain(); },
                       [&] { return (double) p.getParameterValue (swing); });
    EXPECT_DOUBLE_EQ (s.getValue(), (double) p.getParameterValue (swing));
}

TEST (KnobEnds, RotarySliderSetUpOfThePanelBaseStopsAtItsEnds)
{
    QoKTR2_GuiBase panel;
    juce::Slider s;
    panel.setupRotarySlider (s, nullptr, "Knob", "Knob  :  a knob");
    panel.setBounds (0, 0, 60, 60);
    s.setBounds (0, 0, 60, 60);

    EXPECT_TRUE (s.getRotaryParameters().stopAtEnd);
    expectStopsAtEnds (s, [&s] (double v) { s.setValue (v, juce::dontSendNotification); },
                       [&s] { return s.getValue(); });
}
