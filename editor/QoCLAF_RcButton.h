#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the "R" / "C" randomize and clear buttons: a rounded outline that
// fills while held down.
class QoCLAF_RcButton : public QoCLAF_Base
{
public:
    QoCLAF_RcButton();
    ~QoCLAF_RcButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_RcButton)
};
