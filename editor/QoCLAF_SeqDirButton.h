#pragma once

#include "editor/QoCLAF_OutlineButton.h"

// Look of the radio selectors, arrows and outline toggles: a rounded outline
// filled while on or held; "<" and ">" are drawn as chevrons.
class QoCLAF_SeqDirButton : public QoCLAF_OutlineButton
{
public:
    QoCLAF_SeqDirButton();
    ~QoCLAF_SeqDirButton() override;

    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Typeface height of the text as a fraction of the button's height.
    static float textHeightFactor (const juce::String& text);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_SeqDirButton)
};
