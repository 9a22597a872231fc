#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <array>
#include <atomic>

#include "core/ChainerSnapshot.h"

// The block chainer's data: on/off, the snapshot in use and 8 snapshots.
// Parameter changes write it by parameter id; the engine reads it on the audio
// thread without a lock; `lock` is held only while the data are copied to or
// from `tree`.
class ChainerData
{
public:
    static constexpr int numSnapshots = 8;
    static constexpr int numSteps = ChainerSnapshot::numSteps;

    // Positions of the ids in `ids`.
    static constexpr int onOffIndex = 0;
    static constexpr int firstStepBlockIndex = 1;
    static constexpr int firstStepSnapshotIndex = 65;
    static constexpr int directionIndex = 129;
    static constexpr int sizeIndex = 130;
    static constexpr int speedIndex = 131;
    static constexpr int snapshotIndex = 132;
    static constexpr int numIds = 133;

    ChainerData();
    ~ChainerData();

    // Writes the field that the id serves; unknown ids change nothing.
    void setValueByName (const juce::String& id, float value);
    // False when the id is not a chainer id; otherwise sets it and answers true.
    bool trySetValueByName (const juce::String& id, float value);

    // Fills `ids` and builds `tree` with 8 "chainer" children.
    void buildTree();
    // Writes the 8 snapshots into the children of `tree` and returns it (shared).
    juce::ValueTree writeToTree();
    // Reads the 8 snapshots from the given tree, every value clamped into its
    // range, and keeps a tree of its own that holds the values read. An
    // invalid tree changes nothing and answers false.
    bool readFromTree (const juce::ValueTree& source);

    ChainerSnapshot& getCurrentSnapshot() noexcept;

    std::atomic<bool> on { true };
    std::atomic<int32_t> currentSnapshot { 0 };
    std::array<ChainerSnapshot, numSnapshots> snapshots;
    juce::StringArray ids;
    juce::ValueTree tree;
    juce::CriticalSection lock;

private:
    juce::ValueTree makeTemplate() const;
    juce::ValueTree makeTree() const;
    void writeSnapshotsInto (juce::ValueTree& target) const;

    JUCE_DECLARE_NON_COPYABLE (ChainerData)
};
