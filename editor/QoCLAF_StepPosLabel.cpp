/*
 * Fills the background and fits the step number on one line, always centred whatever the label's
 * justification, in SemiBold at 1.2 times the label height.
 */
#include "editor/QoCLAF_StepPosLabel.h"

QoCLAF_StepPosLabel::QoCLAF_StepPosLabel() = default;
QoCLAF_StepPosLabel::~QoCLAF_StepPosLabel() = default;

void QoCLAF_StepPosLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (makeFont ("SemiBold", 1.2f * (float) label.getHeight()));
    g.drawFittedText (label.getText(), label.getLocalBounds(), juce::Justification::centred, 1, 0.5f);
}
