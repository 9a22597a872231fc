/*
 * Declares the tie-toggle look, overriding the background and text drawing of QoCLAF_Base. The
 * down flag is accepted but changes neither, so only toggle state and hover matter.
 */
#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the step tie toggles: a framed cell with its text.
class QoCLAF_StepTieButton : public QoCLAF_Base
{
public:
    QoCLAF_StepTieButton();
    ~QoCLAF_StepTieButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_StepTieButton)
};
