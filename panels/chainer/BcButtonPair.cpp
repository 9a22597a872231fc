/*
 * Builds two adjacent text buttons that share one look, one tooltip and the palette's chainer
 * colours. A click on either button calls onPress with that button's index, if onPress is set, so
 * subclasses only supply the texts and the callback. Layout splits the area inside a 1-pixel
 * border into two equal halves, side by side.
 */
#include "panels/chainer/BcButtonPair.h"
#include "panels/QoPanelMath.h"

BcButtonPair::BcButtonPair (const juce::String& leftText, const juce::String& rightText,
                            const juce::String& tooltip)
{
    const juce::String texts[] = { leftText, rightText };

    for (int i = 0; i < 2; ++i)
    {
        auto& button = buttons[i];
        addAndMakeVisible (button);
        button.setLookAndFeel (&look.get());
        button.setButtonText (texts[i]);
        button.setTooltip (tooltip);
        button.setOpaque (true);
        button.setColour (juce::TextButton::buttonOnColourId, palette->getColour (10));
        button.setColour (juce::TextButton::buttonColourId, palette->getColour (9));
        button.setColour (juce::TextButton::textColourOffId, palette->getColour (13));
        button.setColour (juce::TextButton::textColourOnId, palette->getColour (12));
        // The left button has a flat right edge and the right button a flat left edge, so the two
        // read as one control.
        button.setConnectedEdges (i == 0 ? juce::Button::ConnectedOnRight : juce::Button::ConnectedOnLeft);
        button.onClick = [this, i]
        {
            // Without a callback, clicks are ignored.
            if (onPress != nullptr)
                onPress (i);
        };
    }

    setOpaque (true);
}

BcButtonPair::~BcButtonPair()
{
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

void BcButtonPair::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (9));
}

void BcButtonPair::updateLayout()
{
    // Layout is recomputed only when takeNewLocalBounds returns true.
    if (! takeNewLocalBounds())
        return;

    const auto w = localBounds.getWidth();
    const auto h = localBounds.getHeight();

    // With width 62, each half is 30 wide: the left spans 1 to 31 and the right 31 to 61, leaving
    // a 1-pixel right border.
    const auto bw = QoPanelMath::max0 (QoPanelMath::mul (w - 2, 0.5f));
    const auto bh = QoPanelMath::max0 (h - 2);
    areas[0] = { 1, 1, bw, bh };
    areas[1] = { 1 + bw, 1, bw, bh };
}

void BcButtonPair::resized()
{
    updateLayout();

    for (int i = 0; i < 2; ++i)
        buttons[i].setBounds (areas[i]);
}
