#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the block-chainer grid columns: ten outlined cells, the one of the
// slider's value (0 at the bottom, 9 at the top) marked.
class QoCLAF_GridSlider : public QoCLAF_Base
{
public:
    QoCLAF_GridSlider();
    ~QoCLAF_GridSlider() override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawLinearSliderBackground (juce::Graphics&, int x, int y, int width, int height,
                                     float sliderPos, float minSliderPos, float maxSliderPos,
                                     juce::Slider::SliderStyle, juce::Slider&) override;

    // The cells and their outlines as last painted; rebuilt by every paint.
    juce::Array<juce::Rectangle<int>> cellRects;
    juce::Path gridPath;
    juce::Colour markColour { 0xffcccccc };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_GridSlider)
};
