#pragma once

#include "editor/QoKTR2_GuiBase.h"
#include "editor/QoCLAF_SeqDirButton.h"

// Two connected text buttons side by side in the block-chainer panel (rotate,
// randomize/clear). A click on button i (0 left, 1 right) calls onPress (i).
class BcButtonPair : public QoKTR2_GuiBase
{
public:
    BcButtonPair (const juce::String& leftText, const juce::String& rightText, const juce::String& tooltip);
    ~BcButtonPair() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    std::function<void (int)> onPress;

    juce::SharedResourcePointer<QoCLAF_SeqDirButton> look;
    juce::Rectangle<int> areas[2];
    juce::TextButton buttons[2];

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BcButtonPair)
};
