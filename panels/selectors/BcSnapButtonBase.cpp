/*
 * A press that asks for a popup menu opens the editor's chainer pattern-copy menu for this
 * snapshot instead of pressing the button. menuPress then keeps that press's drag and release away
 * from TextButton as well.
 */
#include "panels/selectors/BcSnapButtonBase.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"
#include <utility>

BcSnapButtonBase::BcSnapButtonBase() = default;
BcSnapButtonBase::~BcSnapButtonBase() = default;

void BcSnapButtonBase::mouseDown (const juce::MouseEvent& e)
{
    menuPress = e.mods.isPopupMenu();

    if (! menuPress)
    {
        juce::TextButton::mouseDown (e);
        return;
    }

    if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
        editor->showCopyChainerPatternMenu (snapshotIndex, this);
}

void BcSnapButtonBase::mouseDrag (const juce::MouseEvent& e)
{
    if (! menuPress)
        juce::TextButton::mouseDrag (e);
}

void BcSnapButtonBase::mouseUp (const juce::MouseEvent& e)
{
    // Reads the flag and resets it in one step, so the next press starts clean.
    if (std::exchange (menuPress, false))
        return;

    juce::TextButton::mouseUp (e);
}
