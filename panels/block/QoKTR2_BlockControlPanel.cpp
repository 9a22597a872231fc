/*
 * Builds and lays out a sequencer block's control strip and binds its controls to parameters named
 * after the block's number. The constructor creates the child controls and fills the two menus.
 * attach() binds the clock and size menus through attachments and the direction and snapshot
 * selectors through their own attach, then passes the current size to the enclosing unit panel.
 * Any later change of the size menu's selection goes the same way, through sizeChanged().
 * updateLayout() splits the height into top, middle and bottom bands and the top band's width into
 * four areas.
 */
#include "panels/block/QoKTR2_BlockControlPanel.h"
#include "panels/page/QoKTR2_SeqBlockUnitPanel.h"
#include "panels/QoPanelMath.h"

QoKTR2_BlockControlPanel::QoKTR2_BlockControlPanel (int block)
    : blockIndex (block), snapshotSelector (block)
{
    addAndMakeVisible (numberLabel);
    numberLabel.setLookAndFeel (&numberLook.get());
    numberLabel.setEditable (false);
    numberLabel.setOpaque (true);
    numberLabel.setColour (juce::Label::textColourId, juce::Colour (0xff9f9f9f));
    numberLabel.setColour (juce::Label::backgroundColourId, palette->getColour (0));
    // The label counts blocks from 1, while blockIndex counts them from 0.
    numberLabel.setText (juce::String (blockIndex + 1), juce::dontSendNotification);

    addAndMakeVisible (directionSelector);
    addAndMakeVisible (snapshotSelector);
    addAndMakeVisible (rcPanel);
    addAndMakeVisible (rotatePair);

    // The clock menu gets items x1..x4 and the size menu Size 1..Size 8, with item IDs counting up
    // from 1.
    setupMenu (clockMenu, "x", "Clock Multiplier  :  multiplies clock speed");
    setupMenu (sizeMenu, "Size ", "Step Size  :  sets the step size of this sequencer block");
    sizeMenu.onChange = [this] { sizeChanged(); };

    setOpaque (true);
}

QoKTR2_BlockControlPanel::~QoKTR2_BlockControlPanel()
{
    // The attachments and the size callback are released first, so no parameter change can drive
    // these menus or sizeChanged during destruction.
    menuAttachments.clear();
    sizeMenu.onChange = nullptr;
    sizeMenu.setLookAndFeel (nullptr);
    clockMenu.setLookAndFeel (nullptr);
    numberLabel.setLookAndFeel (nullptr);
}

void QoKTR2_BlockControlPanel::setupMenu (juce::ComboBox& menu, const juce::String& itemPrefix, const juce::String& tooltip)
{
    addAndMakeVisible (menu);
    menu.setLookAndFeel (&menuLook.get());
    menu.setEditableText (false);
    menu.setJustificationType (juce::Justification (36));
    menu.setScrollWheelEnabled (true);
    menu.setOpaque (true);
    menu.setColour (juce::ComboBox::backgroundColourId, palette->getColour (0));
    menu.setColour (juce::ComboBox::textColourId, juce::Colour (0xffdddddd));
    menu.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff606060));

    // Only the prefix "x" selects 4 items; any other prefix gets 8.
    const auto count = itemPrefix == "x" ? 4 : 8;
    for (int i = 1; i <= count; ++i)
        menu.addItem (itemPrefix + juce::String (i), i);

    // The first item shows until attach() gives the menu its parameter's
    // value. No notification: a pending one would reach the attachment later
    // (in a host, on the plug-in's own message thread, after the editor was
    // made on the host's) and write item 0 into the parameter.
    menu.setSelectedItemIndex (0, juce::dontSendNotification);
    menu.setTooltip (tooltip);
}

void QoKTR2_BlockControlPanel::sizeChanged()
{
    const auto index = sizeMenu.getSelectedItemIndex();

    // The index is -1 when nothing is selected, and the unit panel then keeps its size. Otherwise
    // it is shown steps - 1, so "Size 3" sends 2.
    if (index >= 0)
        if (auto* unit = findParentComponentOfClass<QoKTR2_SeqBlockUnitPanel>())
            unit->setNumSteps (index);
}

void QoKTR2_BlockControlPanel::attach (juce::AudioProcessorValueTreeState& state)
{
    // Block 0 binds blk1_seqdiv, blk1_seqsize, blk1_seqdir and blk1_snap.
    const auto prefix = "blk" + juce::String (blockIndex + 1);

    // Clearing first lets attach be called again without two attachments driving one menu.
    menuAttachments.clear();
    menuAttachments.add (new juce::AudioProcessorValueTreeState::ComboBoxAttachment (state, prefix + "_seqdiv", clockMenu));
    menuAttachments.add (new juce::AudioProcessorValueTreeState::ComboBoxAttachment (state, prefix + "_seqsize", sizeMenu));

    directionSelector.attach (state, prefix + "_seqdir");
    snapshotSelector.attach (state, prefix + "_snap");

    // The rows show the size the menu shows now. An attachment that moves the
    // menu tells the rows through onChange; one whose value is the first item
    // moves nothing, and one made off the message thread moves the menu later.
    sizeChanged();
}

void QoKTR2_BlockControlPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (0));
}

void QoKTR2_BlockControlPanel::resized()
{
    updateLayout();

    numberLabel.setBounds (numberArea);
    directionSelector.setBounds (directionArea);
    clockMenu.setBounds (clockArea);
    sizeMenu.setBounds (sizeArea);
    snapshotSelector.setBounds (snapshotArea);
    rotatePair.setBounds (rotateArea);
    rcPanel.setBounds (rcArea);
}

void QoKTR2_BlockControlPanel::updateLayout()
{
    using M = QoPanelMath;
    const auto w = getWidth();
    const auto h = getHeight();
    const auto w0 = M::max0 (w);
    localBounds = { 0, 0, w, h };
    localBoundsF = localBounds.toFloat();

    // The top band takes 29% and the bottom band 45% of the height, each capped by what is left;
    // for h = 100 they are 29 and 45.
    const auto c29 = juce::jmin (h, M::mul (h, 0.29f));
    const auto c45 = juce::jmin (h - c29, M::mul (h, 0.45f));

    auto h1 = M::max0 (c29 - 2);
    // The top row loses 10% of its height, at least 1 pixel: with h = 100, h1 = 27 - 2 = 25.
    h1 -= juce::jmin (h1, juce::jmax (1, M::mul (h1, 0.1f)));

    const auto gap = juce::jmax (1, M::mul (w, 0.03f));
    const auto k17 = M::mul (h1, 0.17f);

    const auto a0 = juce::jmin (w0, M::mul (h1, 0.95f));
    numberArea = { 0, 1, a0, h1 };

    // For w = 200 and h = 100, the number box is 23 wide and the direction selector 86 wide at x
    // 29, after a 6-pixel gap.
    const auto dirW = juce::jmin (w0 - a0, M::mul (w, 0.43f));
    directionArea = { a0 + gap, 1, dirW, h1 };

    const auto rest = w0 - a0 - dirW;
    // The clock menu takes 36% of the width left after the number and direction areas, less one
    // gap. The size menu fills up to 2 pixels from the right edge. With w = 200, clock is at x 121
    // and 26 wide, and size is at x 153 and 45 wide.
    clockArea = { directionArea.getRight() + gap, 1, M::max0 (M::mul (rest, 0.36f) - gap), h1 };

    const auto sizeX = clockArea.getRight() + gap;
    sizeArea = { juce::jmin (w - 2, sizeX), 1, M::max0 (w - 2 - sizeX), h1 };

    const auto middleY = c29 + k17;
    // The middle band sits between the other two with a k17 margin above and below; for h = 100 it
    // starts at y 33 and is 18 high.
    const auto middleH = M::max0 (h - c29 - c45 - 2 * k17);
    const auto r22 = juce::jmin (w0, M::mul (w, 0.22f));
    const auto t = juce::jmin (r22, M::mul (r22, 0.1f));
    snapshotArea = { 0, middleY, w0 - r22, middleH };
    // The rotate pair takes the right 22% of the width less a 10% inset, and the snapshot selector
    // takes the rest: 40 and 156 wide at w = 200.
    rotateArea = { w - r22 + t, middleY, r22 - t, middleH };

    // The randomize/clear pairs fill the bottom band inset by 2 pixels: y 57 and height 41 at h =
    // 100.
    rcArea = { 0, h - c45 + 2, w0, M::max0 (c45 - 4) };
}
