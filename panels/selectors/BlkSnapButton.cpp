/*
 * mouseDown records in menuPress whether this is a popup-menu press. If it is, and an editor
 * encloses the button, mouseDown asks the editor for the block pattern-copy menu. mouseDrag and
 * mouseUp reach TextButton only for ordinary presses.
 */
#include "panels/selectors/BlkSnapButton.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"
#include <utility>

BlkSnapButton::BlkSnapButton() = default;
BlkSnapButton::~BlkSnapButton() = default;

void BlkSnapButton::mouseDown (const juce::MouseEvent& e)
{
    menuPress = e.mods.isPopupMenu();

    if (! menuPress)
    {
        juce::TextButton::mouseDown (e);
        return;
    }

    if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
        editor->showCopyBlockPatternMenu (blockIndex, snapshotIndex, this);
}

void BlkSnapButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! menuPress)
        juce::TextButton::mouseDrag (e);
}

void BlkSnapButton::mouseUp (const juce::MouseEvent& e)
{
    // Reads the flag and resets it in one step, so the next press starts clean.
    if (std::exchange (menuPress, false))
        return;

    juce::TextButton::mouseUp (e);
}
