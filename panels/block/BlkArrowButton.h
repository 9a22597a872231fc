#pragma once

#include "editor/QoCLAF_SeqDirButton.h"
#include "editor/QoKTR2_GuiBase.h"

// The step-rotate pair of a block: "<" rotates its steps one to the left,
// ">" one to the right.
class BlkArrowButton : public QoKTR2_GuiBase
{
public:
    BlkArrowButton();
    ~BlkArrowButton() override;

    void runCommand (int buttonIndex);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    juce::SharedResourcePointer<QoCLAF_SeqDirButton> look;
    juce::Rectangle<int> areas[2];
    juce::TextButton buttons[2];

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BlkArrowButton)
};
