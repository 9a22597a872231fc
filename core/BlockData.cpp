#include "core/BlockData.h"
#include "core/TreeValueConversion.h"

namespace
{
    constexpr auto relaxed = std::memory_order_relaxed;

    constexpr int maxDirection = 3;
    constexpr int maxSize = 7;
    constexpr int maxClockMultiplier = 3;
    constexpr int maxPitch = 11;
    constexpr int maxOctave = 4;

    // Row suffixes in parameter order; the lock row is last.
    const char* const rowSuffixes[] = { "_pitch_stp", "_onoff_stp", "_tie_stp", "_oct_stp",
                                        "_vel_stp", "_gate_stp", "_prob_stp", "_shift_stp", "_lock_stp" };
    enum Row { pitchRow, onOffRow, tieRow, octaveRow, velocityRow, gateRow, probabilityRow, shiftRow, lockRow };
}

BlockData::BlockData() = default;
BlockData::~BlockData() = default;

BlockSnapshot& BlockData::getCurrentSnapshot() noexcept
{
    return snapshots[(size_t) juce::jlimit (0, numSnapshots - 1, (int) currentSnapshot.load (relaxed))];
}

juce::String BlockData::propertyName (const char* rowSuffix, int step) const
{
    return "blk" + juce::String (blockNumber) + rowSuffix + juce::String (step);
}

void BlockData::setValueByName (const juce::String& id, float value)
{
    using namespace TreeValueConversion;
    const int index = ids.indexOf (id);
    if (index < 0 || index >= firstLockIndex)
        return;

    auto& snap = getCurrentSnapshot();
    const auto step = (size_t) ((index - firstPitchIndex) % numSteps);

    if (index == directionIndex)
        snap.direction.store (truncatedInRange (value, 0, maxDirection), relaxed);
    else if (index == clockMultiplierIndex)
        snap.clockMultiplier.store (truncatedInRange (value, 0, maxClockMultiplier), relaxed);
    else if (index == sizeIndex)
        snap.size.store (truncatedInRange (value, 0, maxSize), relaxed);
    else if (index == snapshotIndex)
        currentSnapshot.store (truncatedInRange (value, 0, numSnapshots - 1), relaxed);
    else if (index < firstOnOffIndex)
        snap.pitch[step].store (truncatedInRange (value, 0, maxPitch), relaxed);
    else if (index < firstTieIndex)
        snap.onOff[step].store (value > 0.0f, relaxed);
    else if (index < firstOctaveIndex)
        snap.tie[step].store (value > 0.0f, relaxed);
    else if (index < firstVelocityIndex)
        snap.octave[step].store (truncatedInRange (value, 0, maxOctave), relaxed);
    else if (index < firstGateIndex)
        snap.velocity[step].store (unitValue (value, BlockSnapshot::defaultVelocity), relaxed);
    else if (index < firstProbabilityIndex)
        snap.gate[step].store (unitValue (value, BlockSnapshot::defaultGate), relaxed);
    else if (index < firstShiftIndex)
        snap.probability[step].store (unitValue (value, BlockSnapshot::defaultProbability), relaxed);
    else
        snap.shift[step].store (unitValue (value, BlockSnapshot::defaultShift), relaxed);
}

bool BlockData::trySetValueByName (const juce::String& id, float value)
{
    if (! ids.contains (id))
        return false;

    setValueByName (id, value);
    return true;
}

void BlockData::resetAllSnapshots()
{
    const juce::ScopedLock sl (lock);
    currentSnapshot.store (0, relaxed);
    for (auto& snap : snapshots)
        snap.copyFrom (workingSnapshot);
}

juce::ValueTree BlockData::makeTemplate() const
{
    const juce::String blk = "blk" + juce::String (blockNumber);
    juce::ValueTree templ ("seqblk" + juce::String (blockNumber));
    templ.setProperty (blk + "_seqdir", 0, nullptr);
    templ.setProperty (blk + "_seqdiv", 0, nullptr);
    templ.setProperty (blk + "_seqsize", 3, nullptr);
    templ.setProperty (blk + "_snap", 0, nullptr);

    for (int s = 1; s <= numSteps; ++s) templ.setProperty (propertyName (rowSuffixes[pitchRow], s), 0, nullptr);
    for (int s = 1; s <= numSteps; ++s) templ.setProperty (propertyName (rowSuffixes[onOffRow], s), true, nullptr);
    for (int s = 1; s <= numSteps; ++s) templ.setProperty (propertyName (rowSuffixes[tieRow], s), false, nullptr);
    for (int s = 1; s <= numSteps; ++s) templ.setProperty (propertyName (rowSuffixes[octaveRow], s), 2, nullptr);
    for (int s = 1; s <= numSteps; ++s) templ.setProperty (propertyName (rowSuffixes[velocityRow], s), (double) BlockSnapshot::defaultVelocity, nullptr);
    for (int s = 1; s <= numSteps; ++s) templ.setProperty (propertyName (rowSuffixes[gateRow], s), 0.5, nullptr);
    for (int s = 1; s <= numSteps; ++s) templ.setProperty (propertyName (rowSuffixes[probabilityRow], s), 1.0, nullptr);
    for (int s = 1; s <= numSteps; ++s) templ.setProperty (propertyName (rowSuffixes[shiftRow], s), 0.5, nullptr);
    return templ;
}

void BlockData::buildTree (int blockIndex)
{
    blockNumber = juce::jlimit (0, 7, blockIndex) + 1;
    const juce::String blk = "blk" + juce::String (blockNumber);

    ids.clearQuick();
    ids.add (blk + "_seqdir");
    ids.add (blk + "_seqdiv");
    ids.add (blk + "_seqsize");
    ids.add (blk + "_snap");
    for (const auto* suffix : rowSuffixes)
        for (int s = 1; s <= numSteps; ++s)
            ids.add (propertyName (suffix, s));

    const auto newTree = makeTree();

    const juce::ScopedLock sl (lock);
    tree = newTree;
}

juce::ValueTree BlockData::makeTree() const
{
    const auto templ = makeTemplate();
    juce::ValueTree newTree (templ.getType());
    for (int i = 0; i < numSnapshots; ++i)
        newTree.addChild (templ.createCopy(), i, nullptr);
    return newTree;
}

juce::ValueTree BlockData::writeToTree()
{
    const juce::ScopedLock sl (lock);
    writeSnapshotsInto (tree);
    return tree;
}

void BlockData::writeSnapshotsInto (juce::ValueTree& target) const
{
    writeSnapshotsInto (target, snapshots);
}

void BlockData::writeSnapshotsInto (juce::ValueTree& target, const std::array<BlockSnapshot, numSnapshots>& from) const
{
    for (int i = 0; i < numSnapshots; ++i)
    {
        auto child = target.getChild (i);
        if (! child.isValid())
            continue;

        const auto& snap = from[(size_t) i];
        child.setProperty (ids[directionIndex], (int) snap.direction.load (relaxed), nullptr);
        child.setProperty (ids[clockMultiplierIndex], (int) snap.clockMultiplier.load (relaxed), nullptr);
        child.setProperty (ids[sizeIndex], (int) snap.size.load (relaxed), nullptr);

        for (size_t s = 0; s < (size_t) numSteps; ++s)
        {
            const int n = (int) s;
            child.setProperty (ids[firstPitchIndex + n], (int) snap.pitch[s].load (relaxed), nullptr);
            child.setProperty (ids[firstOnOffIndex + n], (bool) snap.onOff[s].load (relaxed), nullptr);
            child.setProperty (ids[firstTieIndex + n], (bool) snap.tie[s].load (relaxed), nullptr);
            child.setProperty (ids[firstOctaveIndex + n], (int) snap.octave[s].load (relaxed), nullptr);
            child.setProperty (ids[firstVelocityIndex + n], (double) snap.velocity[s].load (relaxed), nullptr);
            child.setProperty (ids[firstGateIndex + n], (double) snap.gate[s].load (relaxed), nullptr);
            child.setProperty (ids[firstProbabilityIndex + n], (double) snap.probability[s].load (relaxed), nullptr);
            child.setProperty (ids[firstShiftIndex + n], (double) snap.shift[s].load (relaxed), nullptr);
        }
    }
}

bool BlockData::readFromTree (const juce::ValueTree& source)
{
    // Read aside first: the block changes only once the reading, which
    // allocates, has succeeded.
    Contents contents;
    if (! readFromTree (source, contents))
        return false;

    take (contents);
    return true;
}

bool BlockData::readFromTree (const juce::ValueTree& source, Contents& contents) const
{
    using namespace TreeValueConversion;
    if (! source.isValid() || ids.size() != numIds)
        return false;

    // The tree kept for writing is built afresh and holds only values read
    // and checked here: nothing of the source's text is written back as it
    // came (other properties, other element names, extra children). A
    // missing child reads as all zeros and is written back as such.
    auto kept = makeTree();

    for (int i = 0; i < numSnapshots; ++i)
    {
        const auto child = source.getChild (i);

        auto& snap = contents.snapshots[(size_t) i];
        snap.direction.store (wholeNumberInRange (child[ids[directionIndex]], 0, maxDirection), relaxed);
        snap.clockMultiplier.store (wholeNumberInRange (child[ids[clockMultiplierIndex]], 0, maxClockMultiplier), relaxed);
        snap.size.store (wholeNumberInRange (child[ids[sizeIndex]], 0, maxSize), relaxed);

        for (size_t s = 0; s < (size_t) numSteps; ++s)
        {
            const int n = (int) s;
            snap.pitch[s].store (wholeNumberInRange (child[ids[firstPitchIndex + n]], 0, maxPitch), relaxed);
            snap.onOff[s].store (wholeNumber (child[ids[firstOnOffIndex + n]].toString()) > 0, relaxed);
            snap.tie[s].store (wholeNumber (child[ids[firstTieIndex + n]].toString()) > 0, relaxed);
            snap.octave[s].store (wholeNumberInRange (child[ids[firstOctaveIndex + n]], 0, maxOctave), relaxed);
            snap.velocity[s].store (unitFloat (child[ids[firstVelocityIndex + n]], BlockSnapshot::defaultVelocity), relaxed);
            snap.gate[s].store (unitFloat (child[ids[firstGateIndex + n]], BlockSnapshot::defaultGate), relaxed);
            snap.probability[s].store (unitFloat (child[ids[firstProbabilityIndex + n]], BlockSnapshot::defaultProbability), relaxed);
            snap.shift[s].store (unitFloat (child[ids[firstShiftIndex + n]], BlockSnapshot::defaultShift), relaxed);
        }

        // The children's snapshot number is never read; it is kept as a
        // snapshot number within range.
        kept.getChild (i).setProperty (ids[snapshotIndex],
                                       child.isValid() ? wholeNumberInRange (child[ids[snapshotIndex]], 0, numSnapshots - 1) : 0,
                                       nullptr);
    }

    writeSnapshotsInto (kept, contents.snapshots);
    contents.tree = kept;
    return true;
}

void BlockData::copyTo (Contents& contents) const
{
    const juce::ScopedLock sl (lock);
    for (size_t i = 0; i < (size_t) numSnapshots; ++i)
        contents.snapshots[i].copyFrom (snapshots[i]);
    contents.tree = tree;
}

void BlockData::take (const Contents& contents)
{
    const juce::ScopedLock sl (lock);
    for (size_t i = 0; i < (size_t) numSnapshots; ++i)
        snapshots[i].copyFrom (contents.snapshots[i]);
    // Nothing listens to the block's tree, so sharing it only counts a reference.
    tree = contents.tree;
}
