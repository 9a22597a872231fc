/*
 * Paints the label's text centred over its whole bounds in the Medium face at 99% of its height,
 * on one line, squeezed to half width at most.
 */
#include "editor/QoCLAF_ValDispLabel.h"

QoCLAF_ValDispLabel::QoCLAF_ValDispLabel() = default;
QoCLAF_ValDispLabel::~QoCLAF_ValDispLabel() = default;

void QoCLAF_ValDispLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (makeFont ("Medium", 0.99f * (float) label.getHeight()));
    g.drawFittedText (label.getText(), label.getLocalBounds(), juce::Justification::centred, 1, 0.5f);
}
