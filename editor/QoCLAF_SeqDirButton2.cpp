/*
 * Draws the block-chainer direction labels in SemiBold, sized by textHeightFactor, over the
 * outline background from QoCLAF_OutlineButton, which here is not filled while held.
 */
#include "editor/QoCLAF_SeqDirButton2.h"

QoCLAF_SeqDirButton2::QoCLAF_SeqDirButton2() : QoCLAF_OutlineButton (juce::Colour (0xff606060), false) {}
QoCLAF_SeqDirButton2::~QoCLAF_SeqDirButton2() = default;

// Exact matches only; any other text, an empty one included, gets 0.82.
float QoCLAF_SeqDirButton2::textHeightFactor (const juce::String& text)
{
    if (text == "R1" || text == "R2")
        return 0.72f;
    if (text == "><1" || text == "><2")
        return 0.67f;
    return 0.82f;
}

void QoCLAF_SeqDirButton2::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto text = button.getButtonText();
    g.setColour (getTextColour (button));
    g.setFont (makeFont ("SemiBold", textHeightFactor (text) * (float) button.getHeight()));
    g.drawFittedText (text, button.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
}
