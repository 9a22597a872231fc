#pragma once

#include "editor/QoCLAF_Base.h"

// Common drawing of the step-value bars: the slider's background, a faint
// column with a margin at both sides, the bar that a subclass draws into the
// column, and a bright value line across the column at the thumb position.
class QoCLAF_StepBarSlider : public QoCLAF_Base
{
public:
    ~QoCLAF_StepBarSlider() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

protected:
    // marginFactor: the column's margin at each side, as a fraction of the
    // drawing area's width.
    explicit QoCLAF_StepBarSlider (float marginFactor);

    // Where the bar goes: the column, the thumb position and the two ends
    // of the bar's gradient colours.
    struct Bar
    {
        float x, width, top, bottom, centreX;
        float areaHeight;   // the height of the drawing area
        float value;        // y of the thumb position
        juce::Colour bright, dark;
    };

    // Draws the bar into the column, before the value line.
    virtual void drawBar (juce::Graphics&, const Bar&) = 0;

    // Drawn last, over the value line; lineColour is the value line's colour.
    // Nothing by default.
    virtual void drawOverlay (juce::Graphics&, juce::Slider&, juce::Colour lineColour);

private:
    const float marginFactor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_StepBarSlider)
};
