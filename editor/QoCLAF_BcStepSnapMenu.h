#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the block-chainer step-snapshot boxes and their menus: a plain
// box with centred text, menu items in bold.
class QoCLAF_BcStepSnapMenu : public QoCLAF_Base
{
public:
    QoCLAF_BcStepSnapMenu();
    ~QoCLAF_BcStepSnapMenu() override;

    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area,
                            bool isSeparator, bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                            const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_BcStepSnapMenu)
};
