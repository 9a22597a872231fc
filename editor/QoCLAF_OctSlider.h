#pragma once

#include "editor/QoCLAF_StepBarSlider.h"

// Look of the bipolar step-value bars (octave, shift): a bar from the middle
// to the value with a bright value line.
class QoCLAF_OctSlider : public QoCLAF_StepBarSlider
{
public:
    QoCLAF_OctSlider();
    ~QoCLAF_OctSlider() override;

protected:
    void drawBar (juce::Graphics&, const Bar&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_OctSlider)
};
