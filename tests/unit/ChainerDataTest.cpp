/*
 * Tests ChainerData, which keeps an on flag, a current snapshot index and eight snapshots of 64
 * step blocks, 64 step snapshots, direction, size and speed, all as atomics. After buildTree() it
 * holds 133 parameter ids and a "bc" ValueTree with eight "chainer" children. setValueByName and
 * trySetValueByName route an id into the current snapshot, clamping the value to the field's
 * range. writeToTree and readFromTree copy every snapshot to and from that tree. The name-based
 * setters only accept ids once buildTree() has run, as the unbuilt case below shows.
 */
#include <gtest/gtest.h>
#include "core/ChainerData.h"

namespace
{
    // Gives each test built data, so the id table and tree exist before any name-based call.
    struct BuiltChainer
    {
        BuiltChainer() { data.buildTree(); }
        ChainerData data;
    };

    // Writing the tree to XML text and parsing it back gives readFromTree a tree that shares
    // nothing with the source, so every value must survive as a text attribute.
    juce::ValueTree roundTripThroughXmlText (const juce::ValueTree& tree)
    {
        const auto text = tree.toXmlString();
        return juce::ValueTree::fromXml (text);
    }
}

// Without buildTree() the defaults are already set: stepBlock cycles i % 3, so steps 1 to 4 hold
// 0, 1, 2, 0, and size 7 is what the panel tests treat as eight steps.
TEST (ChainerData, NewDataPlaysBlocksOneTwoThreeInEverySnapshot)
{
    ChainerData d;
    EXPECT_TRUE (d.on.load());
    EXPECT_EQ (d.currentSnapshot.load(), 0);
    for (const auto& snap : d.snapshots)
    {
        EXPECT_EQ (snap.direction.load(), 0);
        EXPECT_EQ (snap.size.load(), 7);
        EXPECT_EQ (snap.speed.load(), 0);
        for (int i = 0; i < 64; ++i)
        {
            EXPECT_EQ (snap.stepBlock[(size_t) i].load(), i % 3);
            EXPECT_EQ (snap.stepSnapshot[(size_t) i].load(), 0);
        }
    }
}

TEST (ChainerData, BuildTreeFillsIdsAndEightChildren)
{
    BuiltChainer c;
    // 133 = 1 on/off + 64 step blocks + 64 step snapshots + direction, size, speed + the snapshot
    // selector, in that order.
    ASSERT_EQ (c.data.ids.size(), 133);
    EXPECT_EQ (c.data.ids[0], juce::String ("bc_onoff"));
    EXPECT_EQ (c.data.ids[1], juce::String ("bc_stpblk1"));
    EXPECT_EQ (c.data.ids[64], juce::String ("bc_stpblk64"));
    EXPECT_EQ (c.data.ids[65], juce::String ("bc_stpsnap1"));
    EXPECT_EQ (c.data.ids[128], juce::String ("bc_stpsnap64"));
    EXPECT_EQ (c.data.ids[129], juce::String ("bc_seqdir"));
    EXPECT_EQ (c.data.ids[130], juce::String ("bc_seqsize"));
    EXPECT_EQ (c.data.ids[131], juce::String ("bc_seqspd"));
    EXPECT_EQ (c.data.ids[132], juce::String ("bc_seqsnap"));

    EXPECT_EQ (c.data.tree.getType().toString(), juce::String ("bc"));
    ASSERT_EQ (c.data.tree.getNumChildren(), 8);
    const auto child = c.data.tree.getChild (0);
    EXPECT_EQ (child.getType().toString(), juce::String ("chainer"));
    // 131 = 64 + 64 + 3: on/off and the snapshot selector are global, not per snapshot, so no
    // child carries them.
    ASSERT_EQ (child.getNumProperties(), 131);
    EXPECT_EQ (child.getPropertyName (0).toString(), juce::String ("bc_stpblk1"));
    EXPECT_EQ (child.getPropertyName (64).toString(), juce::String ("bc_stpsnap1"));
    EXPECT_EQ (child.getPropertyName (128).toString(), juce::String ("bc_seqdir"));
    EXPECT_EQ (child.getPropertyName (130).toString(), juce::String ("bc_seqspd"));
    EXPECT_FALSE (child.hasProperty ("bc_seqsnap"));
}

TEST (ChainerData, SetValueByNameRoutesEveryIdGroupIntoTheCurrentSnapshot)
{
    BuiltChainer c;
    auto& d = c.data;

    // The snapshot selector sets currentSnapshot, which picks where every later per-snapshot write
    // lands.
    d.setValueByName ("bc_seqsnap", 2.0f);
    EXPECT_EQ (d.currentSnapshot.load(), 2);

    // Id suffixes are 1-based, so bc_stpblk3 is index 2; the other snapshots keep their default 2
    // % 3 = 2.
    d.setValueByName ("bc_stpblk3", 9.0f);
    EXPECT_EQ (d.snapshots[2].stepBlock[2].load(), 9);
    for (int s : { 0, 1, 3, 4, 5, 6, 7 })
        EXPECT_EQ (d.snapshots[(size_t) s].stepBlock[2].load(), 2) << s;

    // 8.7 is stored as 8, so the float is truncated rather than rounded.
    d.setValueByName ("bc_stpsnap64", 8.7f);
    d.setValueByName ("bc_seqdir", 5.0f);
    d.setValueByName ("bc_seqsize", 63.0f);
    d.setValueByName ("bc_seqspd", 2.0f);
    EXPECT_EQ (d.snapshots[2].stepSnapshot[63].load(), 8);
    EXPECT_EQ (d.snapshots[2].direction.load(), 5);
    EXPECT_EQ (d.snapshots[2].size.load(), 63);
    EXPECT_EQ (d.snapshots[2].speed.load(), 2);
    EXPECT_EQ (d.snapshots[0].size.load(), 7);

    d.setValueByName ("bc_onoff", 0.0f);
    EXPECT_FALSE (d.on.load());
    // 0.0 turns the chainer off, while 0.5 already counts as on.
    d.setValueByName ("bc_onoff", 0.5f);
    EXPECT_TRUE (d.on.load());

    // After switching to snapshot 4, a size write goes there and snapshot 2 keeps its 63.
    d.setValueByName ("bc_seqsnap", 4.0f);
    d.setValueByName ("bc_seqsize", 1.0f);
    EXPECT_EQ (d.snapshots[4].size.load(), 1);
    EXPECT_EQ (d.snapshots[2].size.load(), 63);
}

TEST (ChainerData, TrySetValueByNameAnswersWhetherTheIdIsTheChainers)
{
    BuiltChainer c;
    // The result is true only for this chainer's ids: another prefix, step index 65 and an empty
    // id all return false and change nothing.
    EXPECT_TRUE (c.data.trySetValueByName ("bc_stpsnap5", 3.0f));
    EXPECT_EQ (c.data.snapshots[0].stepSnapshot[4].load(), 3);
    EXPECT_FALSE (c.data.trySetValueByName ("blk1_seqdir", 1.0f));
    EXPECT_FALSE (c.data.trySetValueByName ("bc_stpblk65", 1.0f));
    EXPECT_FALSE (c.data.trySetValueByName ({}, 1.0f));

    // Unbuilt data has no id table, so even bc_onoff is rejected and on keeps its default.
    ChainerData unbuilt;
    EXPECT_FALSE (unbuilt.trySetValueByName ("bc_onoff", 0.0f));
    EXPECT_TRUE (unbuilt.on.load());
}

TEST (ChainerData, OutOfRangeValuesAreClampedIntoTheFieldRange)
{
    BuiltChainer c;
    auto& d = c.data;
    // Each field clamps to its own range: the snapshot index to 0..7, a step block to 0..10, and
    // NaN to 0 for the size.
    d.setValueByName ("bc_seqsnap", 99.0f);
    EXPECT_EQ (d.currentSnapshot.load(), 7);
    d.setValueByName ("bc_seqsnap", -3.0f);
    EXPECT_EQ (d.currentSnapshot.load(), 0);
    d.setValueByName ("bc_stpblk1", 1000.0f);
    EXPECT_EQ (d.snapshots[0].stepBlock[0].load(), 10);
    d.setValueByName ("bc_seqsize", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (d.snapshots[0].size.load(), 0);
}

TEST (ChainerData, AllValuesOfEverySnapshotSurviveATripThroughXmlText)
{
    BuiltChainer source;
    // The fixed seed makes the run repeatable, and each nextInt bound covers its field's whole
    // range. expected[s] follows the child's property order: 0-63 blocks, 64-127 step snapshots,
    // 128 direction, 129 size, 130 speed.
    juce::Random rng (1234);
    int expected[8][131];
    for (int s = 0; s < 8; ++s)
    {
        auto& snap = source.data.snapshots[(size_t) s];
        for (int i = 0; i < 64; ++i)
        {
            snap.stepBlock[(size_t) i] = expected[s][i] = rng.nextInt (11);
            snap.stepSnapshot[(size_t) i] = expected[s][64 + i] = rng.nextInt (9);
        }
        snap.direction = expected[s][128] = rng.nextInt (6);
        snap.size = expected[s][129] = rng.nextInt (64);
        snap.speed = expected[s][130] = rng.nextInt (3);
    }

    const auto written = source.data.writeToTree();
    // ValueTree == compares the shared underlying object, so writeToTree hands back the data's own
    // tree.
    EXPECT_TRUE (written == source.data.tree);  // shared, not copied

    BuiltChainer target;
    // These are set before the read to show that readFromTree leaves the global fields alone.
    target.data.currentSnapshot = 5;
    target.data.on = false;
    ASSERT_TRUE (target.data.readFromTree (roundTripThroughXmlText (written)));
    EXPECT_EQ (target.data.currentSnapshot.load(), 5);  // not part of the tree
    EXPECT_FALSE (target.data.on.load());

    for (int s = 0; s < 8; ++s)
    {
        const auto& snap = target.data.snapshots[(size_t) s];
        for (int i = 0; i < 64; ++i)
        {
            EXPECT_EQ (snap.stepBlock[(size_t) i].load(), expected[s][i]);
            EXPECT_EQ (snap.stepSnapshot[(size_t) i].load(), expected[s][64 + i]);
        }
        EXPECT_EQ (snap.direction.load(), expected[s][128]);
        EXPECT_EQ (snap.size.load(), expected[s][129]);
        EXPECT_EQ (snap.speed.load(), expected[s][130]);
    }

    // The tree the target keeps is its own copy, and writes back the same text.
    EXPECT_FALSE (target.data.tree == written);
    // Writing the read values back gives the same XML text, so no value changed on the way in.
    EXPECT_EQ (target.data.writeToTree().toXmlString(), written.toXmlString());
}

// Snapshot 0's expected values show the clamps: direction 0..5, size 0..63, speed 0..2, block
// 0..10, step snapshot 0..8. Text that is not a number reads as 0, "1.9" and "4.2" truncate, and
// huge digits clamp to the nearer end.
TEST (ChainerData, HostileTreesEndWithinRange)
{
    struct Case { const char* name; const char* xml; int dir, size, speed, block1, snap1; };
    const Case cases[] = {
        { "too large",   R"(<bc><chainer bc_seqdir="17" bc_seqsize="640" bc_seqspd="9" bc_stpblk1="11" bc_stpsnap1="99"/></bc>)", 5, 63, 2, 10, 8 },
        { "negative",    R"(<bc><chainer bc_seqdir="-1" bc_seqsize="-5" bc_seqspd="-2" bc_stpblk1="-3" bc_stpsnap1="-1"/></bc>)", 0, 0, 0, 0, 0 },
        { "not numbers", R"(<bc><chainer bc_seqdir="nan" bc_seqsize="inf" bc_seqspd="x" bc_stpblk1="" bc_stpsnap1="-nan"/></bc>)", 0, 0, 0, 0, 0 },
        { "huge digits", R"(<bc><chainer bc_seqdir="99999999999999999999999" bc_seqsize="-99999999999999999999" bc_seqspd="1.9" bc_stpblk1="4.2" bc_stpsnap1="3"/></bc>)", 5, 0, 1, 4, 3 },
        { "missing attributes", R"(<bc><chainer/></bc>)", 0, 0, 0, 0, 0 },
    };

    for (const auto& c : cases)
    {
        BuiltChainer t;
        const auto tree = juce::ValueTree::fromXml (c.xml);
        ASSERT_TRUE (tree.isValid()) << c.name;
        ASSERT_TRUE (t.data.readFromTree (tree)) << c.name;
        const auto& snap = t.data.snapshots[0];
        EXPECT_EQ (snap.direction.load(), c.dir) << c.name;
        EXPECT_EQ (snap.size.load(), c.size) << c.name;
        EXPECT_EQ (snap.speed.load(), c.speed) << c.name;
        EXPECT_EQ (snap.stepBlock[0].load(), c.block1) << c.name;
        EXPECT_EQ (snap.stepSnapshot[0].load(), c.snap1) << c.name;

        // The seven snapshots with no child in the tree must also end within range.
        for (const auto& s : t.data.snapshots)
        {
            EXPECT_TRUE (juce::isPositiveAndNotGreaterThan ((int) s.direction.load(), 5)) << c.name;
            EXPECT_TRUE (juce::isPositiveAndNotGreaterThan ((int) s.size.load(), 63)) << c.name;
            EXPECT_TRUE (juce::isPositiveAndNotGreaterThan ((int) s.speed.load(), 2)) << c.name;
            for (int i = 0; i < 64; ++i)
            {
                EXPECT_TRUE (juce::isPositiveAndNotGreaterThan ((int) s.stepBlock[(size_t) i].load(), 10)) << c.name;
                EXPECT_TRUE (juce::isPositiveAndNotGreaterThan ((int) s.stepSnapshot[(size_t) i].load(), 8)) << c.name;
            }
        }
    }
}

// A tree with one child fills snapshot 0 only. Missing attributes and missing children read as 0,
// yet the kept tree still has eight children, so an edit to snapshot 7 is written to child 7 as a
// "chainer".
TEST (ChainerData, MissingChildrenReadAsZerosAndAreStillSavedAfterEdits)
{
    BuiltChainer t;
    const auto tree = juce::ValueTree::fromXml (R"(<bc><chainer bc_seqsize="5"/></bc>)");
    ASSERT_TRUE (t.data.readFromTree (tree));
    EXPECT_EQ (t.data.snapshots[0].size.load(), 5);
    EXPECT_EQ (t.data.snapshots[7].size.load(), 0);  // one step
    EXPECT_EQ (t.data.snapshots[7].stepBlock[1].load(), 0);

    ASSERT_EQ (t.data.tree.getNumChildren(), 8);
    t.data.snapshots[7].size = 12;
    const auto written = t.data.writeToTree();
    EXPECT_EQ ((int) written.getChild (7)["bc_seqsize"], 12);
    EXPECT_EQ (written.getChild (7).getType().toString(), juce::String ("chainer"));
}

// An invalid tree returns false and leaves both the snapshots and the kept tree's text untouched.
TEST (ChainerData, AnInvalidTreeChangesNothing)
{
    BuiltChainer t;
    t.data.snapshots[3].size = 20;
    const auto before = t.data.writeToTree().toXmlString();
    EXPECT_FALSE (t.data.readFromTree (juce::ValueTree()));
    EXPECT_EQ (t.data.snapshots[3].size.load(), 20);
    EXPECT_EQ (t.data.tree.toXmlString(), before);
}
