/*
 * Paints a label's text in SemiBold at three quarters of the label height, on one line, over its
 * background colour, and lets the text squeeze to half its width before it is shortened.
 */
#include "editor/QoCLAF_LogoLabel.h"

void QoCLAF_LogoLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (makeFont ("SemiBold", 0.75f * (float) label.getHeight()));
    g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), 1, 0.5f);
}
