#pragma once

#include "editor/QoKTR2_GuiBase.h"
#include "panels/block/RCButton.h"

// The seven randomize/clear pairs of a block, in the order of the block's
// rows from top to bottom: pitch, on/off, octave, velocity, gate,
// probability, shift.
class RCPanel : public QoKTR2_GuiBase
{
public:
    RCPanel();
    ~RCPanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    juce::Array<juce::Rectangle<int>> cells;
    juce::OwnedArray<RCButton> buttons;
    const juce::Array<int> rowKinds { 0, 6, 1, 2, 3, 4, 5 };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RCPanel)
};
