#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the flat combo boxes: a framed box with up and down arrows at the
// right.
class QoCLAF_FlatMenu : public QoCLAF_Base
{
public:
    QoCLAF_FlatMenu();
    ~QoCLAF_FlatMenu() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_FlatMenu)
};
