#pragma once

#include "editor/QoCLAF_StepBarSlider.h"

// Look of the unipolar step-value bars (pitch, velocity, gate, probability):
// a bar rising from the bottom to the value with a bright value line.
class QoCLAF_MSlider : public QoCLAF_StepBarSlider
{
public:
    QoCLAF_MSlider();
    ~QoCLAF_MSlider() override;

protected:
    void drawBar (juce::Graphics&, const Bar&) override;
    // A border around the slider while the mouse is over it.
    void drawOverlay (juce::Graphics&, juce::Slider&, juce::Colour lineColour) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_MSlider)
};
