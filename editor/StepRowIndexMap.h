#pragma once

#include <juce_core/juce_core.h>

// Maps the row kind of a randomize or clear button (0 pitch, 1 octave,
// 2 velocity, 3 gate, 4 probability, 5 shift, 6 on/off) to the row index of
// the step-row operations (0 pitch, 1 on/off, 2 octave, 3 velocity, 4 gate,
// 5 probability, 6 shift). One instance per process (hold it through
// juce::SharedResourcePointer).
class StepRowIndexMap
{
public:
    StepRowIndexMap();

    bool contains (int rowKind) const;
    // The row index for the row kind, or -1 when the row kind has no entry.
    int getRowIndex (int rowKind) const;
    int size() const noexcept   { return map.size(); }

private:
    juce::HashMap<int, int> map;

    JUCE_DECLARE_NON_COPYABLE (StepRowIndexMap)
};
