#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the on/off switches: the power symbol in the on or off text colour.
class QoCLAF_PowerButton : public QoCLAF_Base
{
public:
    QoCLAF_PowerButton();
    ~QoCLAF_PowerButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_PowerButton)
};
