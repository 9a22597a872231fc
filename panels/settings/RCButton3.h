#pragma once

#include "panels/settings/RCButtonPair.h"

// The "R" / "C" pair that randomises or clears every step row of all three
// sequencer blocks, as one undo step per press.
class RCButton3 : public RCButtonPair
{
public:
    RCButton3();
    ~RCButton3() override;

protected:
    // Every row, and within a row blocks 1 to 3.
    std::vector<std::pair<int, int>> getPressedRows() const override;
    // Stacked.
    void layOutButtons (int width, int height) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RCButton3)
};
