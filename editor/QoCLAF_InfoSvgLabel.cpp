/*
 * Paints a label as its background plus the information icon in light grey, filling the whole
 * label, without its text.
 */
#include "editor/QoCLAF_InfoSvgLabel.h"
#include "editor/QoShellIcons.h"

void QoCLAF_InfoSvgLabel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    QoShellIcons::fillIcon (g, QoShellIcons::Icon::information, label.getLocalBounds().toFloat(),
                            juce::Colour (0xffcccccc));
}
