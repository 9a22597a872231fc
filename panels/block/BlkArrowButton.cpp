/*
 * Builds a block's two step-rotate buttons and routes their clicks to the editor. Each click
 * passes its button index (0 for "<", 1 for ">") to runCommand, which finds the enclosing editor
 * and control strip and asks the editor to rotate that strip's block. The layout splits the inner
 * area into two halves and is recomputed only when the size changes.
 */
#include "panels/block/BlkArrowButton.h"
#include "panels/block/QoKTR2_BlockControlPanel.h"
#include "panels/QoPanelMath.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"

BlkArrowButton::BlkArrowButton()
{
    for (int i = 0; i < 2; ++i)
    {
        auto& button = buttons[i];
        addAndMakeVisible (button);
        button.setLookAndFeel (&look.get());
        button.setTooltip ("Step Rotate :  '<' = rotates step value left, '>' = rotates step values right ");
        button.setOpaque (true);
        button.setColour (juce::TextButton::buttonOnColourId, palette->getColour (10));
        button.setColour (juce::TextButton::buttonColourId, palette->getColour (0));
        button.setColour (juce::TextButton::textColourOffId, palette->getColour (13));
        button.setColour (juce::TextButton::textColourOnId, palette->getColour (12));
        // i is captured by value, so each button's lambda keeps its own index.
        button.onClick = [this, i] { runCommand (i); };
    }

    buttons[0].setButtonText ("<");
    buttons[1].setButtonText (">");
    buttons[0].setConnectedEdges (juce::Button::ConnectedOnRight);
    buttons[1].setConnectedEdges (juce::Button::ConnectedOnLeft);

    setOpaque (true);
}

BlkArrowButton::~BlkArrowButton()
{
    // The shared look-and-feel is taken off each button before the members are destroyed.
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

void BlkArrowButton::runCommand (int buttonIndex)
{
    auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>();
    auto* strip = findParentComponentOfClass<QoKTR2_BlockControlPanel>();

    // A button that is not inside both an editor and a block strip does nothing.
    if (editor != nullptr && strip != nullptr)
        editor->rotateBlockSteps (strip->blockIndex, buttonIndex);
}

void BlkArrowButton::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (0));
}

void BlkArrowButton::resized()
{
    updateLayout();
    buttons[0].setBounds (areas[0]);
    buttons[1].setBounds (areas[1]);
}

void BlkArrowButton::updateLayout()
{
    using M = QoPanelMath;
    const juce::Rectangle<int> bounds (0, 0, getWidth(), getHeight());
    // An unchanged size returns early and keeps the cached areas.
    if (bounds == localBounds)
        return;

    localBounds = bounds;
    localBoundsF = bounds.toFloat();

    // A one-pixel margin on all sides: a 42 x 20 component gives w = 20 and h = 18, so the halves
    // start at x 1 and x 21. With an odd width such as 43, truncation leaves the rightmost pixel
    // unused.
    const auto w = M::max0 (M::mul (M::max0 (getWidth() - 2), 0.5f));
    const auto h = M::max0 (getHeight() - 2);
    areas[0] = { 1, 1, w, h };
    areas[1] = { 1 + w, 1, w, h };
}
