#pragma once

#include "panels/settings/RCButtonPair.h"

// An "R" / "C" pair that randomises or clears one kind of step row in all
// three sequencer blocks, as one undo step per press.
class RCButton2 : public RCButtonPair
{
public:
    // Row kinds: 0 pitch, 1 octave, 2 velocity, 3 gate, 4 probability,
    // 5 shift, 6 step on/off.
    explicit RCButton2 (int rowKind);
    ~RCButton2() override;

    static juce::Colour getKindColour (int rowKind);
    static juce::String getKindTooltip (int rowKind);

    const int kind;

protected:
    // The kind's row of blocks 1, 2 and 3.
    std::vector<std::pair<int, int>> getPressedRows() const override;
    // Side by side.
    void layOutButtons (int width, int height) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RCButton2)
};
