#include <gtest/gtest.h>
#include "core/BlockData.h"

namespace
{
    struct BuiltBlock
    {
        explicit BuiltBlock (int index = 0) { data.buildTree (index); }
        BlockData data;
    };

    void expectDefaults (const BlockSnapshot& s)
    {
        EXPECT_EQ (s.direction.load(), 0);
        EXPECT_EQ (s.size.load(), 3);
        EXPECT_EQ (s.clockMultiplier.load(), 0);
        for (size_t i = 0; i < 8; ++i)
        {
            EXPECT_EQ (s.pitch[i].load(), 0);
            EXPECT_TRUE (s.onOff[i].load());
            EXPECT_FALSE (s.tie[i].load());
            EXPECT_EQ (s.octave[i].load(), 2);
            EXPECT_FLOAT_EQ (s.velocity[i].load(), 0.945f);
            EXPECT_FLOAT_EQ (s.gate[i].load(), 0.5f);
            EXPECT_FLOAT_EQ (s.probability[i].load(), 1.0f);
            EXPECT_FLOAT_EQ (s.shift[i].load(), 0.5f);
        }
    }
}

TEST (BlockData, NewDataHoldsTheDefaultsInEverySnapshot)
{
    BlockData d;
    EXPECT_EQ (d.currentSnapshot.load(), 0);
    EXPECT_TRUE (d.ids.isEmpty());
    EXPECT_FALSE (d.tree.isValid());
    for (const auto& s : d.snapshots)
        expectDefaults (s);
    expectDefaults (d.workingSnapshot);
}

TEST (BlockData, BuildTreeOfBlockIndexTwo)
{
    BuiltBlock b (2);
    ASSERT_EQ (b.data.ids.size(), 76);
    EXPECT_EQ (b.data.ids[0], juce::String ("blk3_seqdir"));
    EXPECT_EQ (b.data.ids[1], juce::String ("blk3_seqdiv"));
    EXPECT_EQ (b.data.ids[2], juce::String ("blk3_seqsize"));
    EXPECT_EQ (b.data.ids[3], juce::String ("blk3_snap"));
    EXPECT_EQ (b.data.ids[4], juce::String ("blk3_pitch_stp1"));
    EXPECT_EQ (b.data.ids[12], juce::String ("blk3_onoff_stp1"));
    EXPECT_EQ (b.data.ids[67], juce::String ("blk3_shift_stp8"));
    EXPECT_EQ (b.data.ids[75], juce::String ("blk3_lock_stp8"));

    EXPECT_EQ (b.data.tree.getType().toString(), juce::String ("seqblk3"));
    ASSERT_EQ (b.data.tree.getNumChildren(), 8);
    const auto child = b.data.tree.getChild (7);
    EXPECT_EQ (child.getType().toString(), juce::String ("seqblk3"));
    ASSERT_EQ (child.getNumProperties(), 4 + 64);
    EXPECT_EQ (child.getPropertyName (3).toString(), juce::String ("blk3_snap"));
    EXPECT_FALSE (child.hasProperty ("blk3_lock_stp1"));
    EXPECT_TRUE (child["blk3_onoff_stp1"].isBool());
    EXPECT_DOUBLE_EQ ((double) child["blk3_vel_stp1"], 0.9449999928474426);
}

TEST (BlockData, SetValueByNameRoutesEveryIdGroup)
{
    BuiltBlock b (1);
    auto& d = b.data;
    d.setValueByName ("blk2_snap", 5.0f);
    EXPECT_EQ (d.currentSnapshot.load(), 5);

    struct Case { const char* id; float value; };
    const Case cases[] = {
        { "blk2_seqdir", 3.0f }, { "blk2_seqdiv", 2.0f }, { "blk2_seqsize", 7.9f },
        { "blk2_pitch_stp2", 11.0f }, { "blk2_onoff_stp3", 0.0f }, { "blk2_tie_stp4", 1.0f },
        { "blk2_oct_stp5", 4.0f }, { "blk2_vel_stp6", 0.25f }, { "blk2_gate_stp7", 0.75f },
        { "blk2_prob_stp8", 0.125f }, { "blk2_shift_stp1", 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_TRUE (d.trySetValueByName (c.id, c.value)) << c.id;

    const auto& s = d.snapshots[5];
    EXPECT_EQ (s.direction.load(), 3);
    EXPECT_EQ (s.clockMultiplier.load(), 2);
    EXPECT_EQ (s.size.load(), 7);
    EXPECT_EQ (s.pitch[1].load(), 11);
    EXPECT_FALSE (s.onOff[2].load());
    EXPECT_TRUE (s.tie[3].load());
    EXPECT_EQ (s.octave[4].load(), 4);
    EXPECT_FLOAT_EQ (s.velocity[5].load(), 0.25f);
    EXPECT_FLOAT_EQ (s.gate[6].load(), 0.75f);
    EXPECT_FLOAT_EQ (s.probability[7].load(), 0.125f);
    EXPECT_FLOAT_EQ (s.shift[0].load(), 0.0f);

    // Every other snapshot keeps its defaults.
    for (int i = 0; i < 8; ++i)
        if (i != 5)
            expectDefaults (d.snapshots[(size_t) i]);
}

TEST (BlockData, LockRowAndForeignIdsChangeNothing)
{
    BuiltBlock b;
    EXPECT_TRUE (b.data.trySetValueByName ("blk1_lock_stp1", 1.0f));
    EXPECT_FALSE (b.data.trySetValueByName ("blk2_pitch_stp1", 5.0f));
    EXPECT_FALSE (b.data.trySetValueByName ("bc_seqsize", 5.0f));
    for (const auto& s : b.data.snapshots)
        expectDefaults (s);
    EXPECT_EQ (b.data.currentSnapshot.load(), 0);
}

TEST (BlockData, OutOfRangeAndNonFiniteValuesStayInRange)
{
    BuiltBlock b;
    auto& d = b.data;
    d.setValueByName ("blk1_seqsize", 100.0f);
    d.setValueByName ("blk1_pitch_stp1", -4.0f);
    d.setValueByName ("blk1_vel_stp1", std::numeric_limits<float>::quiet_NaN());
    d.setValueByName ("blk1_gate_stp1", 3.0f);
    d.setValueByName ("blk1_snap", 8.0f);
    EXPECT_EQ (d.snapshots[0].size.load(), 7);
    EXPECT_EQ (d.snapshots[0].pitch[0].load(), 0);
    EXPECT_FLOAT_EQ (d.snapshots[0].velocity[0].load(), 0.945f);
    EXPECT_FLOAT_EQ (d.snapshots[0].gate[0].load(), 1.0f);
    EXPECT_EQ (d.currentSnapshot.load(), 7);
}

TEST (BlockData, ResetAllSnapshotsRestoresDefaultsAndSnapshotZero)
{
    BuiltBlock b;
    b.data.setValueByName ("blk1_snap", 4.0f);
    b.data.setValueByName ("blk1_pitch_stp3", 7.0f);
    b.data.snapshots[0].size = 0;
    b.data.resetAllSnapshots();
    EXPECT_EQ (b.data.currentSnapshot.load(), 0);
    for (const auto& s : b.data.snapshots)
        expectDefaults (s);
}

TEST (BlockData, AllSnapshotsSurviveATripThroughXmlText)
{
    BuiltBlock source (1);
    juce::Random rng (99);
    for (auto& s : source.data.snapshots)
    {
        s.direction = rng.nextInt (4);
        s.size = rng.nextInt (8);
        s.clockMultiplier = rng.nextInt (4);
        for (size_t i = 0; i < 8; ++i)
        {
            s.pitch[i] = rng.nextInt (12);
            s.onOff[i] = rng.nextBool();
            s.tie[i] = rng.nextBool();
            s.octave[i] = rng.nextInt (5);
            s.velocity[i] = rng.nextFloat();
            s.gate[i] = rng.nextFloat();
            s.probability[i] = rng.nextFloat();
            s.shift[i] = rng.nextFloat();
        }
    }

    const auto written = source.data.writeToTree();
    EXPECT_TRUE (written == source.data.tree);
    EXPECT_EQ (written.getChild (0).getPropertyName (4).toString(), juce::String ("blk2_pitch_stp1"));

    BuiltBlock target (1);
    target.data.currentSnapshot = 6;
    ASSERT_TRUE (target.data.readFromTree (juce::ValueTree::fromXml (written.toXmlString())));
    EXPECT_EQ (target.data.currentSnapshot.load(), 6);

    for (size_t n = 0; n < 8; ++n)
    {
        const auto& a = source.data.snapshots[n];
        const auto& r = target.data.snapshots[n];
        EXPECT_EQ (r.direction.load(), a.direction.load());
        EXPECT_EQ (r.size.load(), a.size.load());
        EXPECT_EQ (r.clockMultiplier.load(), a.clockMultiplier.load());
        for (size_t i = 0; i < 8; ++i)
        {
            EXPECT_EQ (r.pitch[i].load(), a.pitch[i].load());
            EXPECT_EQ (r.onOff[i].load(), a.onOff[i].load());
            EXPECT_EQ (r.tie[i].load(), a.tie[i].load());
            EXPECT_EQ (r.octave[i].load(), a.octave[i].load());
            EXPECT_EQ (r.velocity[i].load(), a.velocity[i].load());
            EXPECT_EQ (r.gate[i].load(), a.gate[i].load());
            EXPECT_EQ (r.probability[i].load(), a.probability[i].load());
            EXPECT_EQ (r.shift[i].load(), a.shift[i].load());
        }
    }
    EXPECT_EQ (target.data.writeToTree().toXmlString(), written.toXmlString());
}

TEST (BlockData, HostileTreesEndWithinRange)
{
    struct Case { const char* name; const char* attrs; int dir, div, size, pitch, oct; float vel, gate, prob, shift; bool on; };
    const Case cases[] = {
        { "too large", R"(blk1_seqdir="9" blk1_seqdiv="4" blk1_seqsize="8" blk1_pitch_stp1="12" blk1_oct_stp1="5" blk1_vel_stp1="1.5" blk1_gate_stp1="2" blk1_prob_stp1="7" blk1_shift_stp1="1e9" blk1_onoff_stp1="3")",
          3, 3, 7, 11, 4, 1.0f, 1.0f, 1.0f, 1.0f, true },
        { "negative", R"(blk1_seqdir="-1" blk1_seqdiv="-2" blk1_seqsize="-8" blk1_pitch_stp1="-12" blk1_oct_stp1="-1" blk1_vel_stp1="-0.5" blk1_gate_stp1="-2" blk1_prob_stp1="-1" blk1_shift_stp1="-1e9" blk1_onoff_stp1="-1")",
          0, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, false },
        { "non-finite", R"(blk1_seqdir="nan" blk1_seqsize="inf" blk1_vel_stp1="nan" blk1_gate_stp1="inf" blk1_prob_stp1="-inf" blk1_shift_stp1="NaN" blk1_onoff_stp1="true")",
          0, 0, 0, 0, 0, 0.945f, 0.5f, 1.0f, 0.5f, false },
        { "missing attributes", "", 0, 0, 0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f, false },
    };

    for (const auto& c : cases)
    {
        BuiltBlock t;
        const auto xml = juce::String ("<seqblk1><seqblk1 ") + c.attrs + "/></seqblk1>";
        const auto tree = juce::ValueTree::fromXml (xml);
        ASSERT_TRUE (tree.isValid()) << c.name;
        ASSERT_TRUE (t.data.readFromTree (tree)) << c.name;
        const auto& s = t.data.snapshots[0];
        EXPECT_EQ (s.direction.load(), c.dir) << c.name;
        EXPECT_EQ (s.clockMultiplier.load(), c.div) << c.name;
        EXPECT_EQ (s.size.load(), c.size) << c.name;
        EXPECT_EQ (s.pitch[0].load(), c.pitch) << c.name;
        EXPECT_EQ (s.octave[0].load(), c.oct) << c.name;
        EXPECT_FLOAT_EQ (s.velocity[0].load(), c.vel) << c.name;
        EXPECT_FLOAT_EQ (s.gate[0].load(), c.gate) << c.name;
        EXPECT_FLOAT_EQ (s.probability[0].load(), c.prob) << c.name;
        EXPECT_FLOAT_EQ (s.shift[0].load(), c.shift) << c.name;
        EXPECT_EQ (s.onOff[0].load(), c.on) << c.name;

        for (const auto& snap : t.data.snapshots)
        {
            EXPECT_TRUE (juce::isPositiveAndNotGreaterThan ((int) snap.direction.load(), 3));
            EXPECT_TRUE (juce::isPositiveAndNotGreaterThan ((int) snap.size.load(), 7));
            EXPECT_TRUE (juce::isPositiveAndNotGreaterThan ((int) snap.clockMultiplier.load(), 3));
            for (size_t i = 0; i < 8; ++i)
            {
                EXPECT_TRUE (juce::isPositiveAndNotGreaterThan ((int) snap.pitch[i].load(), 11));
                EXPECT_TRUE (juce::isPositiveAndNotGreaterThan ((int) snap.octave[i].load(), 4));
                for (float f : { snap.velocity[i].load(), snap.gate[i].load(), snap.probability[i].load(), snap.shift[i].load() })
                    EXPECT_TRUE (f >= 0.0f && f <= 1.0f);
            }
        }
    }
}

TEST (BlockData, MissingChildrenReadAsZerosAndAreStillSavedAfterEdits)
{
    BuiltBlock t;
    auto tree = t.data.tree.createCopy();
    tree.removeChild (7, nullptr);
    tree.removeChild (6, nullptr);
    ASSERT_TRUE (t.data.readFromTree (tree));

    for (size_t n : { 6u, 7u })
    {
        const auto& s = t.data.snapshots[n];
        EXPECT_EQ (s.size.load(), 0);
        EXPECT_FLOAT_EQ (s.velocity[0].load(), 0.0f);
        EXPECT_FLOAT_EQ (s.probability[3].load(), 0.0f);
        EXPECT_FALSE (s.onOff[2].load());
    }
    expectDefaults (t.data.snapshots[5]);

    ASSERT_EQ (t.data.tree.getNumChildren(), 8);
    t.data.snapshots[7].pitch[0] = 9;
    const auto written = t.data.writeToTree();
    EXPECT_EQ ((int) written.getChild (7)["blk1_pitch_stp1"], 9);
    EXPECT_EQ (written.getChild (7).getType().toString(), juce::String ("seqblk1"));
}

TEST (BlockData, AnInvalidTreeChangesNothing)
{
    BuiltBlock t;
    t.data.snapshots[2].pitch[1] = 4;
    EXPECT_FALSE (t.data.readFromTree (juce::ValueTree()));
    EXPECT_EQ (t.data.snapshots[2].pitch[1].load(), 4);
    EXPECT_EQ (t.data.tree.getNumChildren(), 8);
}
