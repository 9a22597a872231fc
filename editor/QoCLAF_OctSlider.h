#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the bipolar step-value bars (octave, shift): a bar from the middle
// to the value with a bright value line.
class QoCLAF_OctSlider : public QoCLAF_Base
{
public:
    QoCLAF_OctSlider();
    ~QoCLAF_OctSlider() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_OctSlider)
};
