#include "core/PatternCopyMenus.h"
#include "core/Qoktr2FreeAudioProcessor.h"

namespace PatternCopyMenus
{
    static juce::String title (int sourceSnapshot)
    {
        return "Copy pattern " + juce::String (sourceSnapshot + 1) + " & paste it to";
    }

    juce::PopupMenu buildCopyChainerPatternMenu (int sourceSnapshot)
    {
        juce::PopupMenu patterns;
        for (int k = 1; k <= 8; ++k)
            if (k != sourceSnapshot + 1)
                patterns.addItem (k, "Pattern " + juce::String (k), true, false);

        juce::PopupMenu menu;
        menu.addSubMenu (title (sourceSnapshot), patterns);
        return menu;
    }

    juce::PopupMenu buildCopyBlockPatternMenu (int sourceSnapshot)
    {
        juce::PopupMenu blocks;
        for (int b = 1; b <= 8; ++b)
        {
            juce::PopupMenu patterns;
            for (int p = 1; p <= 8; ++p)
                patterns.addItem (10 * (b - 1) + p, "Pattern " + juce::String (p), true, false);
            blocks.addSubMenu ("Block" + juce::String (b), patterns);
        }

        juce::PopupMenu menu;
        menu.addSubMenu (title (sourceSnapshot), blocks);
        return menu;
    }

    juce::PopupMenu::Options menuOptions (int editorWidth, juce::Component* clickedButton)
    {
        const float width = (float) editorWidth;
        return juce::PopupMenu::Options()
                   .withMinimumWidth ((int) (0.1f * width))
                   .withStandardItemHeight ((int) (0.02f * width))
                   .withMaximumNumColumns (8)
                   .withTargetComponent (clickedButton);
    }

    void applyChainerChoice (Qoktr2FreeAudioProcessor& processor, int sourceSnapshot, int result)
    {
        if (result > 0)
            processor.copyChainerPattern (sourceSnapshot, result - 1);
    }

    void applyBlockChoice (Qoktr2FreeAudioProcessor& processor, int sourceBlock, int sourceSnapshot, int result)
    {
        if (result > 0)
            processor.copyBlockPattern (sourceBlock, sourceSnapshot, result / 10, result % 10 - 1);
    }
}
