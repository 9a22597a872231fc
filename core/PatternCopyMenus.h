#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Qoktr2FreeAudioProcessor;

// The menus of a right click on a snapshot button, and what their choices do.
namespace PatternCopyMenus
{
    // "Copy pattern <s+1> & paste it to" > "Pattern k" (k = 1..8 without the
    // source), id k = destination snapshot k - 1.
    juce::PopupMenu buildCopyChainerPatternMenu (int sourceSnapshot);

    // "Copy pattern <s+1> & paste it to" > "Block<b>" > "Pattern <p>",
    // id 10 x (b - 1) + p.
    juce::PopupMenu buildCopyBlockPatternMenu (int sourceSnapshot);

    // Options for showing either menu from an editor of the given width.
    juce::PopupMenu::Options menuOptions (int editorWidth, juce::Component* clickedButton);

    // Menu results: 0 or less (closed without a choice) copies nothing.
    void applyChainerChoice (Qoktr2FreeAudioProcessor& processor, int sourceSnapshot, int result);
    void applyBlockChoice (Qoktr2FreeAudioProcessor& processor, int sourceBlock, int sourceSnapshot, int result);
}
