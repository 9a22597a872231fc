#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the custom scale's note toggles: a framed rounded key without text.
class QoCLAF_CustomScaleButton : public QoCLAF_Base
{
public:
    QoCLAF_CustomScaleButton();
    ~QoCLAF_CustomScaleButton() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_CustomScaleButton)
};
