#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <array>
#include <atomic>

#include "core/ChainerSnapshot.h"

// The block chainer's data: on/off, the snapshot in use and 8 snapshots.
// Parameter changes write it by parameter id; the engine reads it on the audio
// thread without a lock; `lock` is held only while the data are copied to or
// from `tree` or a Contents.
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

    // The 8 snapshots and the tree that is written with them: what a restore
    // reads (or saves to put back) before it changes the chainer.
    struct Contents
    {
        std::array<ChainerSnapshot, numSnapshots> snapshots;
        juce::ValueTree tree;
    };
    // Reads the tree as readFromTree does into `contents`, leaving the
    // chainer as it is; this is where the reading allocates. False for an
    // invalid tree.
    bool readFromTree (const juce::ValueTree& source, Contents& contents) const;
    // The chainer's snapshots and tree as they are now.
    void copyTo (Contents& contents) const;
    // Takes the snapshots over word by word (the audio thread may read them
    // meanwhile) and shares the tree; allocates nothing. On/off and the
    // snapshot in use stay as they are.
    void take (const Contents& contents);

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
    static void writeSnapshotsInto (juce::ValueTree& target, const std::array<ChainerSnapshot, numSnapshots>& from);

    JUCE_DECLARE_NON_COPYABLE (ChainerData)
};
