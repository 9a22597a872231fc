/*
 * Fits the label text on one line in SemiBold at 0.99 of the label height, following the label's
 * justification, without filling any background.
 */
#include "editor/QoCLAF_TargetParamLabel.h"

QoCLAF_TargetParamLabel::QoCLAF_TargetParamLabel() = default;
QoCLAF_TargetParamLabel::~QoCLAF_TargetParamLabel() = default;

void QoCLAF_TargetParamLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (makeFont ("SemiBold", 0.99f * (float) label.getHeight()));
    g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), 1, 0.5f);
}
