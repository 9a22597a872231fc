#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the unipolar step-value bars (pitch, velocity, gate, probability):
// a bar rising from the bottom to the value with a bright value line.
class QoCLAF_MSlider : public QoCLAF_Base
{
public:
    QoCLAF_MSlider();
    ~QoCLAF_MSlider() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_MSlider)
};
