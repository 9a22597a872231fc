#pragma once

#include "editor/QoKTR2_GuiBase.h"
#include "editor/QoCLAF_RcButton.h"

// The "R" / "C" pair that randomises or clears every step row of all three
// sequencer blocks, as one undo step per press.
class RCButton3 : public QoKTR2_GuiBase
{
public:
    RCButton3();
    ~RCButton3() override;

    // What a press of button b (0 randomise, 1 clear) does; no editor among
    // the parents: nothing.
    void press (int b);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    juce::SharedResourcePointer<QoCLAF_RcButton> look;
    juce::TextButton buttons[2];
    juce::Rectangle<int> buttonRects[2];

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RCButton3)
};
