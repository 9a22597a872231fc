/*
 * Builds the four-button running-direction selector of one sequencer block. Its background and off
 * colour come from palette entry 0; its on and text colours are fixed.
 */
#include "panels/selectors/SeqDirButton.h"

SeqDirButton::SeqDirButton()
    : QoRadioSelector (makeDesign(), *look)
{
}

SeqDirButton::~SeqDirButton() = default;

QoRadioSelector::Design SeqDirButton::makeDesign()
{
    juce::SharedResourcePointer<GuiColourPalette> palette;
    const auto& p = *palette;
    Design d;
    d.texts = { ">", "<", "R1", "R2" };
    d.tooltip = "Running Direction  :  sets the running direction of this sequencer block";
    d.buttonOn = juce::Colour (0xffdddddd);
    d.buttonOff = p[0];
    d.textOff = juce::Colour (0xff909090);
    d.textOn = juce::Colour (0xff121212);
    d.fill = p[0];
    d.connectedEdges = { juce::Button::ConnectedOnRight,
                         juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
                         juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
                         juce::Button::ConnectedOnLeft };
    d.sliderName = "Seq Dir";
    // Four buttons at a quarter of the width each fill the whole row with no gaps.
    d.widthFactor = 0.25f;
    d.stacked = false;
    d.opaqueButtons = true;
    // At attach, the buttons keep their own component IDs rather than taking the parameter ID.
    d.buttonsTakeParameterId = false;
    return d;
}
