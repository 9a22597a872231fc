#pragma once

#include "editor/QoCLAF_RcButton.h"
#include "editor/QoKTR2_GuiBase.h"

// A randomize ("R") and clear ("C") pair for one step row of a block.
// Row kinds: 0 pitch, 1 octave, 2 velocity, 3 gate, 4 probability, 5 shift,
// 6 on/off.
class RCButton : public QoKTR2_GuiBase
{
public:
    explicit RCButton (int rowKind);
    ~RCButton() override;

    // Randomizes (0) or clears (1) the row through the editor.
    void runCommand (int buttonIndex);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    juce::SharedResourcePointer<QoCLAF_RcButton> look;
    const int rowKind;
    juce::TextButton buttons[2];
    juce::Rectangle<int> areas[2];

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RCButton)
};
