#pragma once

#include "editor/QoKTR2_GuiBase.h"
#include "editor/QoCLAF_RcButton.h"

// An "R" / "C" pair that randomises or clears one kind of step row in all
// three sequencer blocks, as one undo step per press.
class RCButton2 : public QoKTR2_GuiBase
{
public:
    // Row kinds: 0 pitch, 1 octave, 2 velocity, 3 gate, 4 probability,
    // 5 shift, 6 step on/off.
    explicit RCButton2 (int rowKind);
    ~RCButton2() override;

    static juce::Colour getKindColour (int rowKind);
    static juce::String getKindTooltip (int rowKind);

    // What a press of button b (0 randomise, 1 clear) does; no editor among
    // the parents: nothing.
    void press (int b);

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    juce::SharedResourcePointer<QoCLAF_RcButton> look;
    const int kind;
    juce::TextButton buttons[2];
    juce::Rectangle<int> buttonRects[2];

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RCButton2)
};
