/*
 * Shared plumbing for the editor panels. It holds a centre-snapping helper and stops the timer and
 * pending async update on teardown. It also has a relay that forwards to onRelay, bounds caching
 * only on change, and a standard rotary slider setup.
 */
#include "editor/QoKTR2_GuiBase.h"

double snapValueToCentre (double value)
{
    // The limits are the float values of 0.47f and 0.53f widened to double, not the exact
    // decimals.
    if (value > (double) 0.47f && value < (double) 0.53f)
        return 0.5;

    return value;
}

QoKTR2_GuiBase::QoKTR2_GuiBase() = default;

QoKTR2_GuiBase::~QoKTR2_GuiBase()
{
    stopTimer();
    cancelPendingUpdate();
}

void QoKTR2_GuiBase::relay (int a, int b, int c)
{
    onRelay (a, b, c);
}

void QoKTR2_GuiBase::onRelay (int, int, int) {}

void QoKTR2_GuiBase::updateLayout() {}

bool QoKTR2_GuiBase::takeNewLocalBounds()
{
    const auto bounds = getLocalBounds();
    if (localBounds == bounds)
        return false;

    localBounds = bounds;
    localBoundsF = localBounds.toFloat();
    return true;
}

void QoKTR2_GuiBase::setupRotarySlider (juce::Slider& slider, juce::LookAndFeel* look,
                                        const juce::String& name, const juce::String& tooltip)
{
    addAndMakeVisible (slider);
    slider.setName (name);
    slider.setTooltip (tooltip);
    slider.setLookAndFeel (look);
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The angles run from 1.2 pi to 2.8 pi, a 288-degree sweep centred on the top that leaves a
    // 72-degree gap at the bottom.
    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.2f,
                                juce::MathConstants<float>::pi * 2.8f, true);
    slider.setRange (0.0, 1.0, 0.0);
    slider.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour (0xff000000));
    slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffcccccc));
}
