/*
 * Builds the block chainer's six-button running-direction selector as a Design: labels, colours
 * from the shared palette, how the buttons' edges join, and a row layout.
 */
#include "panels/selectors/BcSeqDirButton.h"

BcSeqDirButton::BcSeqDirButton()
    : QoRadioSelector (makeDesign(), *look)
{
}

BcSeqDirButton::~BcSeqDirButton() = default;

QoRadioSelector::Design BcSeqDirButton::makeDesign()
{
    juce::SharedResourcePointer<GuiColourPalette> palette;
    const auto& p = *palette;
    Design d;
    d.texts = { ">", "<", "><1", "><2", "R1", "R2" };
    d.tooltip = "Running Directions  :  sets the step seq running direction of the block chainer";
    d.buttonOn = p[10];
    d.buttonOff = p[9];
    d.textOff = p[13];
    d.textOn = p[12];
    d.fill = p[9];
    // The first button joins only on its right and the last only on its left; the four middle ones
    // join on both sides, so the row reads as one strip.
    d.connectedEdges = { juce::Button::ConnectedOnRight,
                         juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
                         juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
                         juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
                         juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight,
                         juce::Button::ConnectedOnLeft };
    d.sliderName = "Dir";
    d.widthFactor = 0.163f;
    d.stacked = false;
    d.opaqueButtons = true;
    // At attach, the buttons keep their own component IDs rather than taking the parameter ID.
    d.buttonsTakeParameterId = false;
    return d;
}
