/*
 * Fills the label's background, then fits its text on one line in SemiBold at 0.99 of the label
 * height, using the label's own justification.
 */
#include "editor/QoCLAF_SectionLabel.h"

QoCLAF_SectionLabel::QoCLAF_SectionLabel() = default;
QoCLAF_SectionLabel::~QoCLAF_SectionLabel() = default;

void QoCLAF_SectionLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (makeFont ("SemiBold", 0.99f * (float) label.getHeight()));
    g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), 1, 0.5f);
}
