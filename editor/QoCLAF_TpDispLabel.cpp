/*
 * Ignores the label's own text and paints three fixed markers in SemiBold at 99% of the height.
 * All three use the full bounds, and only their justification (left, centre, right) sets them
 * apart.
 */
#include "editor/QoCLAF_TpDispLabel.h"

QoCLAF_TpDispLabel::QoCLAF_TpDispLabel() = default;
QoCLAF_TpDispLabel::~QoCLAF_TpDispLabel() = default;

void QoCLAF_TpDispLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const auto bounds = label.getLocalBounds();

    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.setFont (makeFont ("SemiBold", 0.99f * (float) label.getHeight()));

    g.drawFittedText ("-12", bounds, juce::Justification::centredLeft, 1, 0.5f);
    g.drawFittedText ("0", bounds, juce::Justification::centred, 1, 0.5f);
    g.drawFittedText ("+12", bounds, juce::Justification::centredRight, 1, 0.5f);
}
