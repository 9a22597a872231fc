/*
 * Draws a label as a single line in the Medium face at 88% of the label height, rounded to whole
 * points. The text is fitted inside a one-pixel margin on the background colour and may shrink to
 * a tenth of its width.
 */
#include "editor/QoCLAF_TooltipLabel.h"

QoCLAF_TooltipLabel::QoCLAF_TooltipLabel() = default;
QoCLAF_TooltipLabel::~QoCLAF_TooltipLabel() = default;

juce::Font QoCLAF_TooltipLabel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}

void QoCLAF_TooltipLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    const int w = label.getWidth();
    const int h = label.getHeight();

    g.setFont (makePointFont ("Medium", (float) juce::roundToInt (0.88f * (float) h)));
    g.setColour (label.findColour (juce::Label::textColourId));
    g.drawFittedText (label.getText(),
                      juce::Rectangle<int> (1, 1, juce::jmax (0, w - 2), juce::jmax (0, h - 2)),
                      label.getJustificationType(), 1, 0.1f);
}
