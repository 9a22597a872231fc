/*
 * Builds the block chainer's snapshot selector: eight buttons labelled 1 to 8, each made by the
 * factory as a BcSnapButtonBase holding its own index. attach always binds the selector to
 * "bc_seqsnap".
 */
#include "panels/selectors/BcSnapButton.h"

BcSnapButton::BcSnapButton()
    : QoRadioSelector (makeDesign(), *look,
                       [] (int index)
                       {
                           auto button = std::make_unique<BcSnapButtonBase>();
                           button->snapshotIndex = index;
                           // The factory hands the button back as a TextButton; getSnapButton
                           // casts it back to BcSnapButtonBase.
                           return std::unique_ptr<juce::TextButton> (std::move (button));
                       })
{
}

BcSnapButton::~BcSnapButton() = default;

void BcSnapButton::attach (juce::AudioProcessorValueTreeState& state)
{
    QoRadioSelector::attach (state, "bc_seqsnap");
}

QoRadioSelector::Design BcSnapButton::makeDesign()
{
    juce::SharedResourcePointer<GuiColourPalette> palette;
    const auto both = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;

    Design d;
    for (int i = 0; i < 8; ++i)
    {
        d.texts.add (juce::String (i + 1));
        d.connectedEdges.add (both);
    }
    d.tooltip = "BC Snapshot  :  you can make 8 snapshots of block chainer state";
    d.buttonOn = juce::Colour (0xffdddddd);
    d.buttonOff = palette->getColour (9);
    d.textOff = juce::Colour (0xffbbbbbb);
    d.textOn = juce::Colour (0xff121212);
    d.fill = palette->getColour (9);
    d.sliderName = "Snap Index";
    d.widthFactor = 0.11f;
    // With gaps turned on, a width of 2000 gives buttons 220 wide with 33-pixel gaps, leaving 9
    // pixels to split around the centred row.
    d.gapFromWidth = true;
    return d;
}
