#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the step on/off toggles: a cell filled with the accent while on.
class QoCLAF_StepOnOffButton : public QoCLAF_Base
{
public:
    QoCLAF_StepOnOffButton();
    ~QoCLAF_StepOnOffButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_StepOnOffButton)
};
