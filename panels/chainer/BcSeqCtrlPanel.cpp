/*
 * Lays out the chainer's control row from left to right: direction selector, size menu, speed
 * menu, and randomize/clear pair. attach binds the size and speed menus to their parameters
 * through ComboBoxAttachments and hands the direction parameter to the selector. Any size change
 * is forwarded to the enclosing chainer panel as a step count. Layout is cached on the component's
 * size. The direction selector takes half the inner width. The two menus follow, each trimmed on
 * the left by a small gap, and the pair fills what remains.
 */
#include "panels/chainer/BcSeqCtrlPanel.h"
#include "panels/QoPanelMath.h"
#include "panels/chainer/QoKTR2_BcMainPanel.h"

BcSeqCtrlPanel::BcSeqCtrlPanel()
{
    addAndMakeVisible (dirSelector);
    addAndMakeVisible (rcPair);

    setUpBox (sizeBox, "Size", "Step Size  :  sets the step size of the block chainer step sequencer");
    // Item ids equal the size, 1 to 64; ComboBox reserves id 0 for "nothing selected".
    for (int n = 1; n <= 64; ++n)
        sizeBox.addItem ("Size " + juce::String (n), n);

    setUpBox (speedBox, "Speed", "SEQ Speed  :  sets the seq speed of the block chainer step sequencer");
    speedBox.addItem ("1/4", 1);
    speedBox.addItem ("1/2", 2);
    speedBox.addItem ("1/1", 3);

    sizeBox.onChange = [this]
    {
        // The selected index is zero-based, so index 0 gives one enabled step and index 63 gives
        // 64.
        if (auto* chainerPanel = findParentComponentOfClass<QoKTR2_BcMainPanel>())
            chainerPanel->setNumEnabledSteps (sizeBox.getSelectedItemIndex() + 1);
    };

    setOpaque (true);
}

BcSeqCtrlPanel::~BcSeqCtrlPanel()
{
    // The attachments refer to the boxes, so they go before the boxes lose their look.
    sizeAttachment.reset();
    speedAttachment.reset();
    sizeBox.setLookAndFeel (nullptr);
    speedBox.setLookAndFeel (nullptr);
}

void BcSeqCtrlPanel::setUpBox (juce::ComboBox& box, const juce::String& name, const juce::String& tooltip)
{
    addAndMakeVisible (box);
    box.setTooltip (tooltip);
    box.setName (name);
    box.setLookAndFeel (&menuLook.get());
    box.setEditableText (false);
    box.setJustificationType (juce::Justification::centredLeft);
    box.setScrollWheelEnabled (true);
    box.addListener (this);
    box.setColour (juce::ComboBox::textColourId, juce::Colour (0xffdddddd));
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff505050));
    box.setColour (juce::ComboBox::backgroundColourId, palette->getColour (9));
}

void BcSeqCtrlPanel::attach (juce::AudioProcessorValueTreeState& state)
{
    using Attachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;
    sizeAttachment = std::make_unique<Attachment> (state, "bc_seqsize", sizeBox);
    speedAttachment = std::make_unique<Attachment> (state, "bc_seqspd", speedBox);
    dirSelector.attach (state, "bc_seqdir");
}

void BcSeqCtrlPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (9));
}

void BcSeqCtrlPanel::updateLayout()
{
    const auto W = getWidth();
    const auto H = getHeight();

    if (localBounds == juce::Rectangle<int> (0, 0, W, H))
        return;

    localBounds = { 0, 0, W, H };
    localBoundsF = localBounds.toFloat();

    // A 1-pixel border; sizes under 3 collapse to 0.
    const auto h = H < 3 ? 0 : H - 2;
    const auto w = W < 3 ? 0 : W - 2;

    const auto l = QoPanelMath::mul (w, 0.5f);
    dirArea = { 1, 1, l, h };

    // The size menu is 22% of the full width, but never more than the space right of the selector,
    // and never negative.
    const auto e = QoPanelMath::max0 (juce::jmin (QoPanelMath::mul (W, 0.22f), w - l));
    // For W = 500: w = 498, l = 249 and e = 110, so o is about 10, the gap trimmed off the left of
    // each menu.
    const auto o = QoPanelMath::mul (e, 0.09f);
    sizeArea = juce::Rectangle<int> (1 + l, 1, e, h).withTrimmedLeft (juce::jmin (e, o));

    // The speed menu is 78% of the trimmed size menu's width, about 78 in the example, capped by
    // the space still left.
    const auto m = QoPanelMath::max0 (juce::jmin (QoPanelMath::mul (sizeArea.getWidth(), 0.78f), w - l - e));
    speedArea = juce::Rectangle<int> (1 + l + e, 1, m, h).withTrimmedLeft (juce::jmin (m, o));

    // The pair starts one gap past the speed menu, at about 449 in the example, and runs to 1
    // pixel before the right edge.
    const auto rcX = speedArea.getRight() + o + 1;
    rcArea = { rcX, 1, QoPanelMath::max0 (W - 1 - rcX), h };
}

void BcSeqCtrlPanel::resized()
{
    updateLayout();

    dirSelector.setBounds (dirArea);
    sizeBox.setBounds (sizeArea);
    speedBox.setBounds (speedArea);
    rcPair.setBounds (rcArea);
}
