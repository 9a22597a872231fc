#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the lock toggles: a closed padlock while on, an open one while off.
class QoCLAF_LockButton : public QoCLAF_Base
{
public:
    QoCLAF_LockButton();
    ~QoCLAF_LockButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_LockButton)
};
