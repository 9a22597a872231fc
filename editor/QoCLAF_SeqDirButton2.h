#pragma once

#include "editor/QoCLAF_OutlineButton.h"

// Look of the block-chainer direction selector: a rounded outline filled
// while on.
class QoCLAF_SeqDirButton2 : public QoCLAF_OutlineButton
{
public:
    QoCLAF_SeqDirButton2();
    ~QoCLAF_SeqDirButton2() override;

    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // Typeface height of the text as a fraction of the button's height.
    static float textHeightFactor (const juce::String& text);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_SeqDirButton2)
};
