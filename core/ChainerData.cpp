#include "core/ChainerData.h"
#include "core/TreeValueConversion.h"

namespace
{
    constexpr auto relaxed = std::memory_order_relaxed;

    juce::String stepBlockId (int step)    { return "bc_stpblk" + juce::String (step); }
    juce::String stepSnapshotId (int step) { return "bc_stpsnap" + juce::String (step); }

    const juce::Identifier directionId { "bc_seqdir" };
    const juce::Identifier sizeId { "bc_seqsize" };
    const juce::Identifier speedId { "bc_seqspd" };

    constexpr int maxDirection = 5;
    constexpr int maxSize = 63;
    constexpr int maxSpeed = 2;
    constexpr int maxStepBlock = 10;
    constexpr int maxStepSnapshot = 8;
}

ChainerData::ChainerData() = default;
ChainerData::~ChainerData() = default;

ChainerSnapshot& ChainerData::getCurrentSnapshot() noexcept
{
    return snapshots[(size_t) juce::jlimit (0, numSnapshots - 1, (int) currentSnapshot.load (relaxed))];
}

void ChainerData::setValueByName (const juce::String& id, float value)
{
    using namespace TreeValueConversion;
    const int index = ids.indexOf (id);
    if (index < 0)
        return;

    auto& snap = getCurrentSnapshot();

    if (index == onOffIndex)
        on.store (value > 0.0f, relaxed);
    else if (index < firstStepSnapshotIndex)
        snap.stepBlock[(size_t) (index - firstStepBlockIndex)].store (truncatedInRange (value, 0, maxStepBlock), relaxed);
    else if (index < directionIndex)
        snap.stepSnapshot[(size_t) (index - firstStepSnapshotIndex)].store (truncatedInRange (value, 0, maxStepSnapshot), relaxed);
    else if (index == directionIndex)
        snap.direction.store (truncatedInRange (value, 0, maxDirection), relaxed);
    else if (index == sizeIndex)
        snap.size.store (truncatedInRange (value, 0, maxSize), relaxed);
    else if (index == speedIndex)
        snap.speed.store (truncatedInRange (value, 0, maxSpeed), relaxed);
    else if (index == snapshotIndex)
        currentSnapshot.store (truncatedInRange (value, 0, numSnapshots - 1), relaxed);
}

bool ChainerData::trySetValueByName (const juce::String& id, float value)
{
    if (! ids.contains (id))
        return false;

    setValueByName (id, value);
    return true;
}

juce::ValueTree ChainerData::makeTemplate() const
{
    juce::ValueTree templ ("chainer");
    for (int i = 1; i <= numSteps; ++i)
        templ.setProperty (stepBlockId (i), (i - 1) % 4, nullptr);
    for (int i = 1; i <= numSteps; ++i)
        templ.setProperty (stepSnapshotId (i), 0, nullptr);
    templ.setProperty (directionId, 0, nullptr);
    templ.setProperty (sizeId, 7, nullptr);
    templ.setProperty (speedId, 0, nullptr);
    return templ;
}

void ChainerData::buildTree()
{
    ids.clearQuick();
    ids.add ("bc_onoff");
    for (int i = 1; i <= numSteps; ++i)
        ids.add (stepBlockId (i));
    for (int i = 1; i <= numSteps; ++i)
        ids.add (stepSnapshotId (i));
    ids.add (directionId.toString());
    ids.add (sizeId.toString());
    ids.add (speedId.toString());
    ids.add ("bc_seqsnap");

    const auto newTree = makeTree();

    const juce::ScopedLock sl (lock);
    tree = newTree;
}

juce::ValueTree ChainerData::makeTree() const
{
    const auto templ = makeTemplate();
    juce::ValueTree newTree ("bc");
    for (int i = 0; i < numSnapshots; ++i)
        newTree.addChild (templ.createCopy(), i, nullptr);
    return newTree;
}

juce::ValueTree ChainerData::writeToTree()
{
    const juce::ScopedLock sl (lock);
    writeSnapshotsInto (tree);
    return tree;
}

void ChainerData::writeSnapshotsInto (juce::ValueTree& target) const
{
    writeSnapshotsInto (target, snapshots);
}

void ChainerData::writeSnapshotsInto (juce::ValueTree& target, const std::array<ChainerSnapshot, numSnapshots>& from)
{
    for (int s = 0; s < numSnapshots; ++s)
    {
        auto child = target.getChild (s);
        if (! child.isValid())
            continue;

        const auto& snap = from[(size_t) s];
        for (int i = 0; i < numSteps; ++i)
            child.setProperty (stepBlockId (i + 1), (int) snap.stepBlock[(size_t) i].load (relaxed), nullptr);
        for (int i = 0; i < numSteps; ++i)
            child.setProperty (stepSnapshotId (i + 1), (int) snap.stepSnapshot[(size_t) i].load (relaxed), nullptr);
        child.setProperty (directionId, (int) snap.direction.load (relaxed), nullptr);
        child.setProperty (sizeId, (int) snap.size.load (relaxed), nullptr);
        child.setProperty (speedId, (int) snap.speed.load (relaxed), nullptr);
    }
}

bool ChainerData::readFromTree (const juce::ValueTree& source)
{
    // Read aside first: the chainer changes only once the reading, which
    // allocates, has succeeded.
    Contents contents;
    if (! readFromTree (source, contents))
        return false;

    take (contents);
    return true;
}

bool ChainerData::readFromTree (const juce::ValueTree& source, Contents& contents) const
{
    using namespace TreeValueConversion;
    if (! source.isValid())
        return false;

    for (int s = 0; s < numSnapshots; ++s)
    {
        // A missing child reads as all zeros.
        const auto child = source.getChild (s);

        auto& snap = contents.snapshots[(size_t) s];
        for (int i = 0; i < numSteps; ++i)
        {
            snap.stepBlock[(size_t) i].store (wholeNumberInRange (child[stepBlockId (i + 1)], 0, maxStepBlock), relaxed);
            snap.stepSnapshot[(size_t) i].store (wholeNumberInRange (child[stepSnapshotId (i + 1)], 0, maxStepSnapshot), relaxed);
        }
        snap.direction.store (wholeNumberInRange (child[directionId], 0, maxDirection), relaxed);
        snap.size.store (wholeNumberInRange (child[sizeId], 0, maxSize), relaxed);
        snap.speed.store (wholeNumberInRange (child[speedId], 0, maxSpeed), relaxed);
    }

    // The tree kept for writing is built afresh and holds only the values
    // read and checked above, never the source's text as it came.
    auto kept = makeTree();
    writeSnapshotsInto (kept, contents.snapshots);
    contents.tree = kept;
    return true;
}

void ChainerData::copyTo (Contents& contents) const
{
    const juce::ScopedLock sl (lock);
    for (size_t s = 0; s < (size_t) numSnapshots; ++s)
        contents.snapshots[s].copyFrom (snapshots[s]);
    contents.tree = tree;
}

void ChainerData::take (const Contents& contents)
{
    const juce::ScopedLock sl (lock);
    for (size_t s = 0; s < (size_t) numSnapshots; ++s)
        snapshots[s].copyFrom (contents.snapshots[s]);
    // Nothing listens to the chainer's tree, so sharing it only counts a reference.
    tree = contents.tree;
}
