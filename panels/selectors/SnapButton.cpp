/*
 * Builds the snapshot selector of one sequencer block: eight joined buttons "1" to "8", whose
 * colours, tooltip and sizing come from makeDesign. The factory lambda makes each button a
 * BlkSnapButton tagged with the block and its snapshot index, which getSnapButton later reads back
 * through dynamic_cast.
 */
#include "panels/selectors/SnapButton.h"

// *look can be used here because SharedLookHolder is the first base, so it is built before
// QoRadioSelector.
SnapButton::SnapButton (int block)
    : QoRadioSelector (makeDesign(), *look,
                       [block] (int index)
                       {
                           auto button = std::make_unique<BlkSnapButton>();
                           button->blockIndex = block;
                           button->snapshotIndex = index;
                           return std::unique_ptr<juce::TextButton> (std::move (button));
                       }),
      blockIndex (block)
{
}

SnapButton::~SnapButton() = default;

QoRadioSelector::Design SnapButton::makeDesign()
{
    juce::SharedResourcePointer<GuiColourPalette> palette;
    const auto both = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;

    Design d;
    for (int i = 0; i < 8; ++i)
    {
        d.texts.add (juce::String (i + 1));
        d.connectedEdges.add (both);
    }
    d.tooltip = "Snapshot  :  you can make 8 snapshots of this sequencer block state";
    d.buttonOn = juce::Colour (0xffdddddd);
    d.buttonOff = palette->getColour (0);
    d.textOff = juce::Colour (0xff909090);
    d.textOn = juce::Colour (0xff121212);
    d.fill = palette->getColour (0);
    d.sliderName = "Snap Index";
    d.widthFactor = 0.11f;
    d.gapFromWidth = true;
    return d;
}
