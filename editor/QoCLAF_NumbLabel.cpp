/*
 * Paints a label as SemiBold text centred in a rounded frame drawn in the text colour, with the
 * frame inset vertically in proportion to the height.
 */
#include "editor/QoCLAF_NumbLabel.h"

QoCLAF_NumbLabel::QoCLAF_NumbLabel() = default;
QoCLAF_NumbLabel::~QoCLAF_NumbLabel() = default;

void QoCLAF_NumbLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    const int w = label.getWidth();
    const int h = label.getHeight();
    const auto textColour = label.findColour (juce::Label::textColourId);

    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // The vertical inset is 8% of the height, truncated: height 25 gives 2, so the frame is 21
    // high starting at y 2.
    const int d = (int) (0.08f * (float) h);
    const juce::Rectangle<int> frame (1, d, juce::jmax (0, w - 2), juce::jmax (0, h - 2 * d));

    g.setColour (textColour);
    g.drawRoundedRectangle (frame.toFloat(), 8.0f, 1.5f);

    g.setFont (makeFont ("SemiBold", 0.91f * (float) frame.getHeight()));
    g.drawFittedText (label.getText(), frame, juce::Justification::centred, 1, 0.5f);
}
