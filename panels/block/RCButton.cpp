/*
 * Builds a pair of stacked text buttons, "R" on top and "C" below, for one step row of a block.
 * The row kind picks a text colour and tooltip from the table. A click goes through runCommand,
 * which finds the enclosing editor and block strip and maps the row kind to a row index. It then
 * asks the editor to randomize or clear that row. Layout is cached: areas are recomputed only when
 * the component's size changes.
 */
#include "panels/block/RCButton.h"
#include "panels/block/QoKTR2_BlockControlPanel.h"
#include "panels/QoPanelMath.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"

namespace
{
    // The colour is a palette index, read through palette->getColour.
    struct KindInfo { int colour; const char* tooltip; };

    const KindInfo kinds[] = {
        { 2, "Rnd/Clear Pitch  :  randomize/clear pitch slider values" },
        { 4, "Rnd/Clear Octave  :  randomize/clear octave slider values" },
        { 5, "Rnd/Clear Velocity  :  randomize/clear velocity slider values" },
        { 6, "Rnd/Clear Gate  :  randomize/clear gate slider values" },
        { 7, "Rnd/Clear Probability  :  randomize/clear probability slider values" },
        { 8, "Rnd/Clear Shift  :  randomize/clear shift slider values" },
        { 3, "Rnd/Clear Step On/Off  :  randomize/clear step on/off values" },
    };
}

RCButton::RCButton (int kind)
    : rowKind (kind)
{
    // An out-of-range kind is clamped, so kind 9 uses the on/off entry and kind -1 uses pitch.
    const auto& info = kinds[juce::jlimit (0, 6, rowKind)];
    const char* texts[] = { "R", "C" };

    for (int i = 0; i < 2; ++i)
    {
        auto& button = buttons[i];
        addAndMakeVisible (button);
        // Both buttons share one look object; the destructor detaches it again before the buttons
        // are destroyed.
        button.setLookAndFeel (&look.get());
        button.setOpaque (true);
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff909090));
        button.setColour (juce::TextButton::buttonColourId, palette->getColour (0));
        button.setColour (juce::TextButton::textColourOffId, palette->getColour (info.colour));
        button.setTooltip (info.tooltip);
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        button.setButtonText (texts[i]);
        button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
        // i is captured by value, so button 0 always sends 0 and button 1 always sends 1.
        button.onClick = [this, i] { runCommand (i); };
    }

    setOpaque (true);
}

RCButton::~RCButton()
{
    for (auto& button : buttons)
        button.setLookAndFeel (nullptr);
}

void RCButton::runCommand (int buttonIndex)
{
    auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>();
    auto* strip = findParentComponentOfClass<QoKTR2_BlockControlPanel>();
    // A negative row means the kind has no row in this block, and the click is ignored.
    const auto row = rowIndexMap->getRowIndex (rowKind);

    // If the button is not inside both an editor and a block strip, nothing happens.
    if (editor != nullptr && strip != nullptr && row >= 0)
        editor->randomiseStepRow (strip->blockIndex, row, buttonIndex == 1);
}

void RCButton::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (0));
}

void RCButton::resized()
{
    updateLayout();
    buttons[0].setBounds (areas[0]);
    buttons[1].setBounds (areas[1]);
}

void RCButton::updateLayout()
{
    const juce::Rectangle<int> bounds (0, 0, getWidth(), getHeight());
    // An unchanged size keeps the cached areas.
    if (bounds == localBounds)
        return;

    localBounds = bounds;
    localBoundsF = bounds.toFloat();

    // Each button gets 45% of the height. For a height of 40 that is 18, so "R" spans 0 to 18 and
    // "C" spans 22 to 40, leaving a 4-pixel gap.
    const auto h = QoPanelMath::max0 (QoPanelMath::mul (getHeight(), 0.45f));
    areas[0] = { 0, 0, getWidth(), h };
    areas[1] = { 0, getHeight() - h, getWidth(), h };
}
