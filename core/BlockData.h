#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <array>
#include <atomic>

#include "core/BlockSnapshot.h"

// One sequencer block's data: the snapshot in use and 8 snapshots. Parameter
// changes write it by parameter id; the engine reads it on the audio thread
// without a lock; `lock` is held only while the data are copied to or from
// `tree` or a Contents and while all snapshots are reset.
class BlockData
{
public:
    static constexpr int numSnapshots = 8;
    static constexpr int numSteps = BlockSnapshot::numSteps;
    static constexpr int numIds = 76;

    // Positions of the ids in `ids` (the block's parameter order).
    static constexpr int directionIndex = 0;
    static constexpr int clockMultiplierIndex = 1;
    static constexpr int sizeIndex = 2;
    static constexpr int snapshotIndex = 3;
    static constexpr int firstPitchIndex = 4;
    static constexpr int firstOnOffIndex = 12;
    static constexpr int firstTieIndex = 20;
    static constexpr int firstOctaveIndex = 28;
    static constexpr int firstVelocityIndex = 36;
    static constexpr int firstGateIndex = 44;
    static constexpr int firstProbabilityIndex = 52;
    static constexpr int firstShiftIndex = 60;
    static constexpr int firstLockIndex = 68;

    BlockData();
    ~BlockData();

    // Writes the field that the id serves; lock-row and unknown ids change nothing.
    void setValueByName (const juce::String& id, float value);
    // False when the id is not one of this block's; otherwise sets it and answers true.
    bool trySetValueByName (const juce::String& id, float value);

    // Current snapshot := 0 and every snapshot := the defaults.
    void resetAllSnapshots();

    // Fills `ids` and builds `tree` for block index 0..7.
    void buildTree (int blockIndex);
    // Writes the 8 snapshots into the children of `tree` and returns it (shared).
    juce::ValueTree writeToTree();
    // Reads the 8 snapshots from the given tree, every value clamped into its
    // range, and keeps a tree of its own that holds the values read. An
    // invalid tree changes nothing and answers false.
    bool readFromTree (const juce::ValueTree& source);

    // The 8 snapshots and the tree that is written with them: what a restore
    // reads (or saves to put back) before it changes the block.
    struct Contents
    {
        std::array<BlockSnapshot, numSnapshots> snapshots;
        juce::ValueTree tree;
    };
    // Reads the tree as readFromTree does into `contents`, leaving the block
    // as it is; this is where the reading allocates. False for an invalid tree.
    bool readFromTree (const juce::ValueTree& source, Contents& contents) const;
    // The block's snapshots and tree as they are now.
    void copyTo (Contents& contents) const;
    // Takes the snapshots over word by word (the audio thread may read them
    // meanwhile) and shares the tree; allocates nothing. The snapshot in use
    // stays as it is.
    void take (const Contents& contents);

    BlockSnapshot& getCurrentSnapshot() noexcept;

    juce::StringArray ids;
    std::atomic<int32_t> currentSnapshot { 0 };
    std::array<BlockSnapshot, numSnapshots> snapshots;
    BlockSnapshot workingSnapshot;
    juce::ValueTree tree;
    juce::CriticalSection lock;
    int blockNumber = 1;  // 1..8, set by buildTree

private:
    juce::ValueTree makeTemplate() const;
    juce::ValueTree makeTree() const;
    void writeSnapshotsInto (juce::ValueTree& target) const;
    void writeSnapshotsInto (juce::ValueTree& target, const std::array<BlockSnapshot, numSnapshots>& from) const;
    juce::String propertyName (const char* rowSuffix, int step) const;

    JUCE_DECLARE_NON_COPYABLE (BlockData)
};
