#include <gtest/gtest.h>
#include <map>
#include <thread>
#include "core/Qoktr2FreeAudioProcessor.h"

namespace
{
    constexpr auto relaxed = std::memory_order_relaxed;

    int indexOf (Qoktr2FreeAudioProcessor& p, const char* id)
    {
        const int i = p.parameterIds.indexOf (id);
        EXPECT_GE (i, 0) << id;
        return i;
    }

    void set (Qoktr2FreeAudioProcessor& p, const char* id, float value)
    {
        p.setParameterByIndex (indexOf (p, id), value);
    }

    float get (Qoktr2FreeAudioProcessor& p, const char* id)
    {
        return p.getParameterValue (indexOf (p, id));
    }

    // Counts the host notifications the processor sends per parameter index.
    struct HostSpy : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++counts[index]; }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::map<int, int> counts;
    };
}

TEST (ParameterRouting, ConstructionPassesEveryDefaultIntoTheData)
{
    Qoktr2FreeAudioProcessor p;
    const auto& c = p.chainerData;
    EXPECT_TRUE (c.on.load());
    EXPECT_EQ (c.currentSnapshot.load(), 0);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (c.snapshots[0].stepBlock[(size_t) i].load(), i % 3) << i;
    EXPECT_EQ (c.snapshots[0].size.load(), 7);

    EXPECT_EQ (p.globalPlaySettings.globalOctave.load(), 2);
    EXPECT_FLOAT_EQ (p.globalPlaySettings.swing.load(), 1.0f);
    EXPECT_EQ (p.globalPlaySettings.transposition.load(), 12);
    EXPECT_EQ (p.globalPlaySettings.transposerOrder.load(), 0);
    EXPECT_FALSE (p.midiTriggerSettings.midiTransposeOn.load());
    EXPECT_FALSE (p.midiTriggerSettings.triggerOn.load());
    EXPECT_EQ (p.midiTriggerSettings.triggerMode.load(), 0);
    for (int n = 0; n < 12; ++n)
        EXPECT_TRUE (p.rootScaleHandler.customEnabled[(size_t) n].load()) << n;
    EXPECT_FALSE (p.rootScaleHandler.customMode.load());
    EXPECT_EQ (p.rootScaleHandler.root.load(), 0);
    EXPECT_EQ (p.rootScaleHandler.scaleIndex.load(), 0);

    for (int b = 0; b < 8; ++b)
    {
        EXPECT_EQ (p.blockData[(size_t) b].currentSnapshot.load(), 0);
        EXPECT_EQ (p.blockData[(size_t) b].ids.size(), 76);
        EXPECT_EQ (p.blockData[(size_t) b].snapshots[0].size.load(), 3);
    }

    EXPECT_FALSE (p.isTimerRunning (2));
    EXPECT_FALSE (p.undoManager.canUndo());
}

TEST (ParameterRouting, EachIdGroupReachesItsTarget)
{
    struct Case
    {
        const char* id;
        float value;
        std::function<bool (Qoktr2FreeAudioProcessor&)> holds;
    };

    const Case cases[] = {
        { "bc_onoff", 0.0f, [] (auto& p) { return ! p.chainerData.on.load(); } },
        { "bc_stpblk3", 9.0f, [] (auto& p) { return p.chainerData.snapshots[0].stepBlock[2].load() == 9; } },
        { "bc_stpblk64", 10.0f, [] (auto& p) { return p.chainerData.snapshots[0].stepBlock[63].load() == 10; } },
        { "bc_seqdir", 5.0f, [] (auto& p) { return p.chainerData.snapshots[0].direction.load() == 5; } },
        { "bc_seqsize", 63.0f, [] (auto& p) { return p.chainerData.snapshots[0].size.load() == 63; } },
        { "bc_seqspd", 2.0f, [] (auto& p) { return p.chainerData.snapshots[0].speed.load() == 2; } },
        { "bc_seqsnap", 6.0f, [] (auto& p) { return p.chainerData.currentSnapshot.load() == 6; } },
        { "blk1_seqdir", 3.0f, [] (auto& p) { return p.blockData[0].snapshots[0].direction.load() == 3; } },
        { "blk2_seqdiv", 2.0f, [] (auto& p) { return p.blockData[1].snapshots[0].clockMultiplier.load() == 2; } },
        { "blk3_seqsize", 7.0f, [] (auto& p) { return p.blockData[2].snapshots[0].size.load() == 7; } },
        { "blk3_snap", 2.0f, [] (auto& p) { return p.blockData[2].currentSnapshot.load() == 2; } },
        { "blk1_pitch_stp8", 11.0f, [] (auto& p) { return p.blockData[0].snapshots[0].pitch[7].load() == 11; } },
        { "blk2_onoff_stp1", 0.0f, [] (auto& p) { return ! p.blockData[1].snapshots[0].onOff[0].load(); } },
        { "blk3_tie_stp2", 1.0f, [] (auto& p) { return p.blockData[2].snapshots[0].tie[1].load(); } },
        { "blk1_oct_stp3", 4.0f, [] (auto& p) { return p.blockData[0].snapshots[0].octave[2].load() == 4; } },
        { "blk2_vel_stp4", 0.25f, [] (auto& p) { return p.blockData[1].snapshots[0].velocity[3].load() == 0.25f; } },
        { "blk3_gate_stp5", 0.75f, [] (auto& p) { return p.blockData[2].snapshots[0].gate[4].load() == 0.75f; } },
        { "blk1_prob_stp6", 0.5f, [] (auto& p) { return p.blockData[0].snapshots[0].probability[5].load() == 0.5f; } },
        { "blk2_shift_stp7", 0.0f, [] (auto& p) { return p.blockData[1].snapshots[0].shift[6].load() == 0.0f; } },
        { "global_oct", 4.0f, [] (auto& p) { return p.globalPlaySettings.globalOctave.load() == 4; } },
        { "global_swg", 0.25f, [] (auto& p) { return p.globalPlaySettings.swing.load() == 0.25f; } },
        { "transp_tp", 24.0f, [] (auto& p) { return p.globalPlaySettings.transposition.load() == 24; } },
        { "transp_order", 1.0f, [] (auto& p) { return p.globalPlaySettings.transposerOrder.load() == 1; } },
        { "scaler_mode", 1.0f, [] (auto& p) { return p.rootScaleHandler.customMode.load(); } },
        { "scaler_n_root", 7.0f, [] (auto& p) { return p.rootScaleHandler.root.load() == 7; } },
        { "scaler_n_shift", 1.0f, [] (auto& p) { return p.rootScaleHandler.shiftMode.load(); } },
        { "scaler_n_scale", 25.0f, [] (auto& p) { return p.rootScaleHandler.scaleIndex.load() == 25; } },
        { "scaler_c_b1", 0.0f, [] (auto& p) { return ! p.rootScaleHandler.customEnabled[0].load() && p.rootScaleHandler.customEnabled[1].load(); } },
        { "scaler_c_b12", 0.0f, [] (auto& p) { return ! p.rootScaleHandler.customEnabled[11].load() && p.rootScaleHandler.customEnabled[10].load(); } },
        { "transp_miditp", 1.0f, [] (auto& p) { return p.midiTriggerSettings.midiTransposeOn.load(); } },
        { "mtrig_onoff", 1.0f, [] (auto& p) { return p.midiTriggerSettings.triggerOn.load(); } },
        { "mtrig_mode", 1.0f, [] (auto& p) { return p.midiTriggerSettings.triggerMode.load() == 1; } },
    };

    for (const auto& c : cases)
    {
        Qoktr2FreeAudioProcessor p;
        set (p, c.id, c.value);
        EXPECT_TRUE (c.holds (p)) << c.id;
        EXPECT_FLOAT_EQ (get (p, c.id), c.value) << c.id;
        EXPECT_TRUE (p.isTimerRunning (2)) << c.id;
    }
}

TEST (ParameterRouting, ValuesBetweenStepsAreSnappedBeforeRouting)
{
    Qoktr2FreeAudioProcessor p;
    p.parameterChanged ("blk1_pitch_stp1", 4.6f);
    EXPECT_EQ (p.blockData[0].snapshots[0].pitch[0].load(), 5);
    p.parameterChanged ("bc_seqsize", 400.0f);
    EXPECT_EQ (p.chainerData.snapshots[0].size.load(), 63);
    p.parameterChanged ("blk1_vel_stp1", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ (p.blockData[0].snapshots[0].velocity[0].load(), 0.945f);
}

TEST (ParameterRouting, ALockStepChangesNoDataButMarksThePresetModified)
{
    Qoktr2FreeAudioProcessor p;
    set (p, "blk1_lock_stp4", 1.0f);
    EXPECT_FLOAT_EQ (get (p, "blk1_lock_stp4"), 1.0f);
    EXPECT_TRUE (p.isTimerRunning (2));
    for (const auto& s : p.blockData[0].snapshots)
        EXPECT_TRUE (s.onOff[3].load());
}

TEST (ParameterRouting, AnUnchangedValueRoutesNothing)
{
    Qoktr2FreeAudioProcessor p;
    p.blockData[1].snapshots[0].pitch[0] = 9;  // would show if snapshot 0 were recalled

    // The parameter tree reports the first set of a parameter even at the same value.
    set (p, "blk2_snap", 0.0f);
    set (p, "bc_seqsnap", 0.0f);
    set (p, "global_oct", 2.0f);
    EXPECT_FALSE (p.isTimerRunning (2));
    EXPECT_FLOAT_EQ (get (p, "blk2_pitch_stp1"), 0.0f);
}

TEST (ParameterRouting, ChangesDuringAStateRestoreDoNotMarkThePresetModified)
{
    Qoktr2FreeAudioProcessor p;
    p.restoringState = true;
    set (p, "blk1_pitch_stp2", 3.0f);
    EXPECT_EQ (p.blockData[0].snapshots[0].pitch[1].load(), 3);
    EXPECT_FALSE (p.isTimerRunning (2));
    p.restoringState = false;
}

TEST (ParameterRouting, TimerTwoMarksThePresetModifiedAndStopsItself)
{
    Qoktr2FreeAudioProcessor p;
    p.setPresetName ("mine");
    set (p, "blk1_pitch_stp2", 3.0f);
    ASSERT_TRUE (p.isTimerRunning (2));
    EXPECT_EQ (static_cast<juce::MultiTimer&> (p).getTimerInterval (2), 300);
    p.timerCallback (2);
    EXPECT_EQ (p.presetName.toString(), juce::String ("mine*"));
    EXPECT_FALSE (p.isTimerRunning (2));
}

TEST (SnapshotRecall, SwitchingABlockSnapshotRecallsItsValuesAndKeepsTheLocks)
{
    Qoktr2FreeAudioProcessor p;
    auto& s5 = p.blockData[1].snapshots[5];
    s5.direction = 2;
    s5.clockMultiplier = 3;
    s5.size = 5;
    for (size_t i = 0; i < 8; ++i)
    {
        s5.pitch[i] = (int) i + 1;
        s5.onOff[i] = (i % 2) == 0;
        s5.tie[i] = (i % 3) == 0;
        s5.octave[i] = (int) i % 5;
        s5.velocity[i] = 0.1f * (float) i;
        s5.gate[i] = 0.05f * (float) i;
        s5.probability[i] = 1.0f - 0.1f * (float) i;
        s5.shift[i] = 0.125f * (float) i;
    }
    set (p, "blk2_lock_stp3", 1.0f);

    std::map<int, float> before;
    for (int i = 76; i < 152; ++i)
        before[i] = p.getParameterValue (i);

    HostSpy spy;
    p.addListener (&spy);
    p.setParameterByIndex (79, 5.0f);

    EXPECT_EQ (p.blockData[1].currentSnapshot.load(), 5);
    EXPECT_FLOAT_EQ (p.getParameterValue (79), 5.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (76), 2.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (77), 3.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (78), 5.0f);
    for (int i = 0; i < 8; ++i)
    {
        const auto n = (size_t) i;
        EXPECT_FLOAT_EQ (p.getParameterValue (80 + i), (float) s5.pitch[n].load());
        EXPECT_FLOAT_EQ (p.getParameterValue (88 + i), s5.onOff[n].load() ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ (p.getParameterValue (96 + i), s5.tie[n].load() ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ (p.getParameterValue (104 + i), (float) s5.octave[n].load());
        EXPECT_FLOAT_EQ (p.getParameterValue (112 + i), s5.velocity[n].load());
        EXPECT_FLOAT_EQ (p.getParameterValue (120 + i), s5.gate[n].load());
        EXPECT_FLOAT_EQ (p.getParameterValue (128 + i), s5.probability[n].load());
        EXPECT_FLOAT_EQ (p.getParameterValue (136 + i), s5.shift[n].load());
        EXPECT_FLOAT_EQ (p.getParameterValue (144 + i), i == 2 ? 1.0f : 0.0f);  // locks unchanged
    }

    // The other blocks are untouched, and so is snapshot 0 of block 2.
    EXPECT_FLOAT_EQ (p.getParameterValue (4), 0.0f);
    EXPECT_EQ (p.blockData[1].snapshots[0].size.load(), 3);

    // The listener hears of the switch and, within the same call, once of
    // every recalled parameter whose value changed.
    int changed = 0;
    for (int i = 76; i < 152; ++i)
    {
        const bool recalledAndChanged = i != 79 && i < 144 && p.getParameterValue (i) != before[i];
        changed += recalledAndChanged ? 1 : 0;
        EXPECT_EQ (spy.counts.count (i), recalledAndChanged || i == 79 ? 1u : 0u) << i;
    }
    EXPECT_GT (changed, 50);
    p.removeListener (&spy);
}

TEST (SnapshotRecall, SwitchingTheChainerSnapshotRecallsItsSixtySevenParameters)
{
    Qoktr2FreeAudioProcessor p;
    auto& s3 = p.chainerData.snapshots[3];
    for (size_t i = 0; i < 64; ++i)
    {
        s3.stepBlock[i] = (int) ((i * 7) % 11);
        s3.stepSnapshot[i] = 4;
    }
    s3.direction = 4;
    s3.size = 33;
    s3.speed = 1;

    std::map<int, float> before;
    for (int i = 251; i < 320; ++i)
        before[i] = p.getParameterValue (i);

    HostSpy spy;
    p.addListener (&spy);
    set (p, "bc_seqsnap", 3.0f);
    EXPECT_EQ (p.chainerData.currentSnapshot.load(), 3);
    for (int i = 0; i < 64; ++i)
        EXPECT_FLOAT_EQ (p.getParameterValue (252 + i), (float) ((i * 7) % 11)) << i;
    EXPECT_FLOAT_EQ (p.getParameterValue (316), 4.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (317), 33.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (318), 1.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (251), 1.0f);
    EXPECT_EQ (p.chainerData.snapshots[3].stepSnapshot[10].load(), 4);

    // The listener hears of the switch and of every recalled parameter that changed.
    int changed = 0;
    for (int i = 251; i < 320; ++i)
    {
        const bool recalledAndChanged = i != 251 && i != 319 && p.getParameterValue (i) != before[i];
        changed += recalledAndChanged ? 1 : 0;
        EXPECT_EQ (spy.counts.count (i), recalledAndChanged || i == 319 ? 1u : 0u) << i;
    }
    EXPECT_GT (changed, 50);
    p.removeListener (&spy);
}

TEST (SnapshotRecall, EditsSurviveSwitchingAwayAndBack)
{
    Qoktr2FreeAudioProcessor p;
    set (p, "blk1_pitch_stp1", 7.0f);
    set (p, "blk1_seqsize", 5.0f);
    set (p, "bc_stpblk2", 9.0f);

    set (p, "blk1_snap", 3.0f);
    set (p, "bc_seqsnap", 2.0f);
    EXPECT_FLOAT_EQ (get (p, "blk1_pitch_stp1"), 0.0f);
    EXPECT_FLOAT_EQ (get (p, "blk1_seqsize"), 3.0f);
    EXPECT_FLOAT_EQ (get (p, "bc_stpblk2"), 1.0f);

    set (p, "blk1_pitch_stp1", 2.0f);
    set (p, "bc_stpblk2", 4.0f);

    set (p, "blk1_snap", 0.0f);
    set (p, "bc_seqsnap", 0.0f);
    EXPECT_FLOAT_EQ (get (p, "blk1_pitch_stp1"), 7.0f);
    EXPECT_FLOAT_EQ (get (p, "blk1_seqsize"), 5.0f);
    EXPECT_FLOAT_EQ (get (p, "bc_stpblk2"), 9.0f);

    EXPECT_EQ (p.blockData[0].snapshots[3].pitch[0].load(), 2);
    EXPECT_EQ (p.blockData[0].snapshots[0].pitch[0].load(), 7);
    EXPECT_EQ (p.chainerData.snapshots[2].stepBlock[1].load(), 4);
    EXPECT_EQ (p.chainerData.snapshots[0].stepBlock[1].load(), 9);

    set (p, "blk1_snap", 3.0f);
    EXPECT_FLOAT_EQ (get (p, "blk1_pitch_stp1"), 2.0f);
}

TEST (ResetAllParameters, ResetsToDefaultsInSnapshotZeroAndKeepsTheOtherSnapshots)
{
    Qoktr2FreeAudioProcessor p;
    // Snapshot 0 of block 1 and of the chainer hold edits...
    set (p, "blk1_pitch_stp1", 5.0f);
    set (p, "blk1_seqdir", 2.0f);
    set (p, "blk1_seqsize", 6.0f);
    set (p, "bc_stpblk1", 5.0f);
    set (p, "bc_seqsize", 20.0f);
    // ...and so do the snapshots they are on when the reset comes.
    set (p, "blk1_snap", 4.0f);
    set (p, "blk1_pitch_stp1", 9.0f);
    set (p, "blk1_seqsize", 1.0f);
    set (p, "blk1_seqdiv", 3.0f);
    set (p, "bc_seqsnap", 3.0f);
    set (p, "bc_stpblk1", 7.0f);
    set (p, "bc_seqsize", 10.0f);
    set (p, "global_oct", 0.0f);

    p.resetAllParameters();

    for (int i = 0; i < 320; ++i)
        EXPECT_FLOAT_EQ (p.getParameterValue (i), p.parameterTable.getDefault (i)) << i;

    // Played: the current snapshots are 0 and hold the defaults.
    const auto& b = p.blockData[0];
    EXPECT_EQ (b.currentSnapshot.load(), 0);
    EXPECT_EQ (b.snapshots[0].pitch[0].load(), 0);
    EXPECT_EQ (b.snapshots[0].direction.load(), 0);
    EXPECT_EQ (b.snapshots[0].size.load(), 3);
    const auto& c = p.chainerData;
    EXPECT_EQ (c.currentSnapshot.load(), 0);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (c.snapshots[0].stepBlock[(size_t) i].load(), i % 3) << i;
    EXPECT_EQ (c.snapshots[0].size.load(), 7);
    EXPECT_EQ (p.globalPlaySettings.globalOctave.load(), 2);

    // The snapshots that were current keep their values.
    EXPECT_EQ (b.snapshots[4].pitch[0].load(), 9);
    EXPECT_EQ (b.snapshots[4].size.load(), 1);
    EXPECT_EQ (b.snapshots[4].clockMultiplier.load(), 3);
    EXPECT_EQ (c.snapshots[3].stepBlock[0].load(), 7);
    EXPECT_EQ (c.snapshots[3].size.load(), 10);

    // One undo brings the whole state before the reset back.
    p.undo();
    EXPECT_FLOAT_EQ (get (p, "blk1_snap"), 4.0f);
    EXPECT_FLOAT_EQ (get (p, "blk1_pitch_stp1"), 9.0f);
    EXPECT_FLOAT_EQ (get (p, "bc_seqsnap"), 3.0f);
    EXPECT_FLOAT_EQ (get (p, "bc_stpblk1"), 7.0f);
    EXPECT_FLOAT_EQ (get (p, "global_oct"), 0.0f);
    EXPECT_EQ (b.currentSnapshot.load(), 4);
    EXPECT_EQ (c.currentSnapshot.load(), 3);
    EXPECT_EQ (b.snapshots[4].pitch[0].load(), 9);
    EXPECT_EQ (c.snapshots[3].stepBlock[0].load(), 7);
}

TEST (UndoRedo, OneOperationIsOneStepAndRestoresTheSnapshotData)
{
    Qoktr2FreeAudioProcessor p;
    p.beginNewTransaction();
    set (p, "blk1_pitch_stp1", 4.0f);
    set (p, "blk1_pitch_stp2", 6.0f);
    p.beginNewTransaction();
    set (p, "blk1_pitch_stp3", 8.0f);
    p.flushParameterChanges();

    p.undo();
    EXPECT_FLOAT_EQ (get (p, "blk1_pitch_stp3"), 0.0f);
    EXPECT_FLOAT_EQ (get (p, "blk1_pitch_stp2"), 6.0f);
    EXPECT_EQ (p.blockData[0].snapshots[0].pitch[2].load(), 0);
    EXPECT_EQ (p.blockData[0].snapshots[0].pitch[1].load(), 6);

    p.undo();
    EXPECT_FLOAT_EQ (get (p, "blk1_pitch_stp1"), 0.0f);
    EXPECT_FLOAT_EQ (get (p, "blk1_pitch_stp2"), 0.0f);
    EXPECT_EQ (p.blockData[0].snapshots[0].pitch[0].load(), 0);

    p.redo();
    EXPECT_FLOAT_EQ (get (p, "blk1_pitch_stp1"), 4.0f);
    EXPECT_EQ (p.blockData[0].snapshots[0].pitch[1].load(), 6);
    EXPECT_EQ (p.blockData[0].snapshots[0].pitch[2].load(), 0);
}

TEST (UndoRedo, UndoingASnapshotSwitchLeavesEverySnapshotIntact)
{
    Qoktr2FreeAudioProcessor p;
    auto& b = p.blockData[1];
    b.snapshots[5].pitch[0] = 11;
    b.snapshots[5].velocity[7] = 0.125f;
    p.chainerData.snapshots[4].stepBlock[5] = 9;

    p.beginNewTransaction();
    set (p, "blk2_pitch_stp1", 3.0f);  // snapshot 0
    p.beginNewTransaction();
    set (p, "blk2_snap", 5.0f);
    set (p, "bc_seqsnap", 4.0f);
    p.beginNewTransaction();
    set (p, "blk2_vel_stp8", 0.5f);  // snapshot 5
    p.flushParameterChanges();

    p.undo();  // the velocity edit
    EXPECT_FLOAT_EQ (b.snapshots[5].velocity[7].load(), 0.125f);
    EXPECT_FLOAT_EQ (get (p, "blk2_vel_stp8"), 0.125f);

    p.undo();  // the switch
    EXPECT_EQ (b.currentSnapshot.load(), 0);
    EXPECT_EQ (p.chainerData.currentSnapshot.load(), 0);
    EXPECT_FLOAT_EQ (get (p, "blk2_snap"), 0.0f);
    EXPECT_FLOAT_EQ (get (p, "blk2_pitch_stp1"), 3.0f);
    EXPECT_FLOAT_EQ (get (p, "blk2_vel_stp8"), 0.945f);
    EXPECT_FLOAT_EQ (get (p, "bc_stpblk6"), 2.0f);
    EXPECT_EQ (b.snapshots[5].pitch[0].load(), 11);        // not overwritten by snapshot 0's values
    EXPECT_FLOAT_EQ (b.snapshots[5].velocity[7].load(), 0.125f);
    EXPECT_EQ (b.snapshots[0].pitch[0].load(), 3);
    EXPECT_EQ (p.chainerData.snapshots[4].stepBlock[5].load(), 9);
    EXPECT_EQ (p.chainerData.snapshots[0].stepBlock[5].load(), 2);

    p.redo();
    EXPECT_EQ (b.currentSnapshot.load(), 5);
    EXPECT_FLOAT_EQ (get (p, "blk2_pitch_stp1"), 11.0f);
    EXPECT_FLOAT_EQ (get (p, "bc_stpblk6"), 9.0f);
    EXPECT_EQ (b.snapshots[0].pitch[0].load(), 3);
    EXPECT_EQ (b.snapshots[5].pitch[0].load(), 11);

    p.redo();
    EXPECT_FLOAT_EQ (b.snapshots[5].velocity[7].load(), 0.5f);
    EXPECT_FALSE (p.undoManager.canRedo());
}

TEST (UndoRedo, EachGestureOnABoundControlIsItsOwnStep)
{
    Qoktr2FreeAudioProcessor p;
    auto gesture = [&p] (const char* id, float plainValue)
    {
        // What a control attachment does: a new transaction, then the gesture.
        auto* parameter = p.valueTreeState->getParameter (id);
        p.undoManager.beginNewTransaction();
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
        parameter->endChangeGesture();
    };

    gesture ("blk1_pitch_stp1", 3.0f);
    gesture ("blk1_pitch_stp2", 5.0f);
    p.undo();
    EXPECT_FLOAT_EQ (get (p, "blk1_pitch_stp2"), 0.0f);
    EXPECT_FLOAT_EQ (get (p, "blk1_pitch_stp1"), 3.0f);
    EXPECT_EQ (p.blockData[0].snapshots[0].pitch[0].load(), 3);
}

TEST (UndoRedo, InterfaceStateIsNeverUndone)
{
    Qoktr2FreeAudioProcessor p;
    p.beginNewTransaction();
    set (p, "blk1_pitch_stp1", 4.0f);
    p.setRandomRange (2, 0.3f);
    p.setScrollPosition (0, 0.75);
    p.setMainTab (2);
    p.setScaleLock (true);
    p.setMidiChannel (5);
    p.flushParameterChanges();

    p.undo();
    EXPECT_FLOAT_EQ (get (p, "blk1_pitch_stp1"), 0.0f);
    const auto ui = p.getUiState();
    EXPECT_DOUBLE_EQ ((double) ui["rndrange3"], (double) 0.3f);
    EXPECT_DOUBLE_EQ ((double) ui["mainscrollpos"], 0.75);
    EXPECT_EQ ((int) ui["maintab"], 2);
    EXPECT_DOUBLE_EQ ((double) ui["scalelock"], 1.0);
    EXPECT_EQ ((int) ui["midich"], 4);
    EXPECT_FALSE (p.undoManager.canUndo());
}

TEST (InterfaceState, DefaultsAndSetters)
{
    Qoktr2FreeAudioProcessor p;
    const auto& state = p.valueTreeState->state;
    ASSERT_GT (state.getNumChildren(), 0);
    const auto ui = state.getChild (0);
    ASSERT_EQ (ui.getType().toString(), juce::String ("uistate"));

    const char* const order[] = { "scalelock", "bcpanel_autoscroll", "maintab", "modtab", "midich",
                                   "mainscrollpos", "bcscrollpos", "mwtoslider", "rndrange1", "rndrange2",
                                   "rndrange3", "rndrange4", "rndrange5", "rndrange6" };
    ASSERT_EQ (ui.getNumProperties(), 14);
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ (ui.getPropertyName (i).toString(), juce::String (order[i]));

    for (const char* name : { "scalelock", "bcpanel_autoscroll", "maintab", "modtab", "midich" })
    {
        EXPECT_TRUE (ui[name].isInt()) << name;
        EXPECT_EQ ((int) ui[name], 0) << name;
    }
    for (const char* name : { "mainscrollpos", "bcscrollpos", "mwtoslider" })
    {
        EXPECT_TRUE (ui[name].isDouble()) << name;
        EXPECT_DOUBLE_EQ ((double) ui[name], 0.0) << name;
    }
    for (int i = 1; i <= 6; ++i)
        EXPECT_DOUBLE_EQ ((double) ui["rndrange" + juce::String (i)], 1.0);

    ASSERT_EQ (p.uiStateDefaults.size(), 15u);
    EXPECT_EQ (p.uiStateDefaults[4].name, juce::String ("midich"));
    EXPECT_FLOAT_EQ (p.uiStateDefaults[4].defaultValue, 1.0f);
    EXPECT_EQ (p.uiStateDefaults[14].name, juce::String ("midich"));
    EXPECT_FLOAT_EQ (p.uiStateDefaults[14].defaultValue, 0.0f);

    const auto before = ui.toXmlString();
    p.setScrollPosition (2, 0.5);
    p.setRandomRange (6, 0.5f);
    p.setRandomRange (-1, 0.5f);
    EXPECT_EQ (ui.toXmlString(), before);

    p.setScrollPosition (1, 0.25);
    p.setMouseWheelToSlider (true);
    p.setChainerAutoScroll (true);
    p.setScaleLock (true);
    EXPECT_DOUBLE_EQ ((double) ui["bcscrollpos"], 0.25);
    EXPECT_DOUBLE_EQ ((double) ui["mwtoslider"], 1.0);
    EXPECT_DOUBLE_EQ ((double) ui["bcpanel_autoscroll"], 1.0);
    EXPECT_TRUE (ui["scalelock"].isDouble());
    p.setScaleLock (false);
    EXPECT_DOUBLE_EQ ((double) ui["scalelock"], 0.0);
}

TEST (ParameterRouting, ChangesOnTheAudioThreadLeaveTimersToTheMessageThread)
{
    // Host automation arrives on the audio thread. Starting a timer or
    // posting a message there would lock and allocate; the change is routed
    // at once, the listener hears of a recall in the same call, and the poll
    // timer starts the preset timer on the message thread.
    struct Case
    {
        const char* id;
        float value;
        int recalledIndex;  // -1: no recall
        float recalledValue;
    };
    const Case cases[] = {
        { "blk1_pitch_stp2", 3.0f, -1, 0.0f },
        { "blk2_snap", 4.0f, 80, 9.0f },
        { "bc_seqsnap", 2.0f, 253, 8.0f },
        { "blk1_lock_stp1", 1.0f, -1, 0.0f },
    };

    for (const auto& c : cases)
    {
        Qoktr2FreeAudioProcessor p;
        p.blockData[1].snapshots[4].pitch[0] = 9;
        p.chainerData.snapshots[2].stepBlock[1] = 8;
        p.prepareToPlay (44100.0, 256);

        HostSpy spy;
        p.addListener (&spy);
        // The host's automation write, as a plug-in client passes it on.
        auto hostWrite = [&p] (const char* id, float value)
        {
            const int index = p.parameterIds.indexOf (id);
            p.getParameters()[index]->setValueNotifyingHost (p.parameterTable.getRange (index).convertTo0to1 (value));
        };
        std::thread audio ([&] { hostWrite (c.id, c.value); });
        audio.join();

        EXPECT_FLOAT_EQ (get (p, c.id), c.value) << c.id;
        EXPECT_EQ (spy.counts.count (p.parameterIds.indexOf (c.id)), 1u) << c.id;
        if (c.recalledIndex >= 0)
        {
            EXPECT_FLOAT_EQ (p.getParameterValue (c.recalledIndex), c.recalledValue) << c.id;
            EXPECT_EQ (spy.counts.count (c.recalledIndex), 1u) << c.id;
        }
        EXPECT_EQ (spy.counts.size(), c.recalledIndex >= 0 ? 2u : 1u) << c.id;
        EXPECT_FALSE (p.isTimerRunning (2)) << c.id;

        p.timerCallback (Qoktr2FreeAudioProcessor::audioPollTimerId);
        EXPECT_TRUE (p.isTimerRunning (2)) << c.id;
        p.removeListener (&spy);

        // A restore right after such a change does not let it mark the restored preset.
        std::thread again ([&] { hostWrite ("blk3_pitch_stp8", 5.0f); });
        again.join();
        ASSERT_TRUE (p.restoreState (p.createStateXml().get(), false));
        p.timerCallback (Qoktr2FreeAudioProcessor::audioPollTimerId);
        EXPECT_FALSE (p.isTimerRunning (2)) << c.id;
    }

    // On the message thread the timer starts at once, prepared or not.
    Qoktr2FreeAudioProcessor p;
    p.prepareToPlay (44100.0, 256);
    set (p, "blk1_pitch_stp2", 3.0f);
    EXPECT_TRUE (p.isTimerRunning (2));
}

TEST (SnapshotRecall, AHostWriteAfterARecallIsKeptAndTheRecallIsAnnouncedInTheSwitchingCall)
{
    // The recall sets the parameters and the listener hears of them before
    // the call that switched returns. A host write that follows is the
    // host's own value and stays, in the new snapshot only.
    struct Case
    {
        const char* selector;
        float snapshot;
        int writtenIndex;
        float written;
        int untouchedIndex;  // recalled, changed, not written by the host
    };
    const Case cases[] = {
        { "blk1_snap", 2.0f, 6, 5.0f, 4 },      // pitch step 3 written, step 1 recalled
        { "blk3_snap", 7.0f, 152 + 36, 0.25f, 152 + 2 },
        { "bc_seqsnap", 4.0f, 252 + 10, 9.0f, 317 },
    };

    for (const auto& c : cases)
    {
        Qoktr2FreeAudioProcessor p;
        p.blockData[0].snapshots[2].pitch[0] = 8;
        p.blockData[0].snapshots[2].pitch[2] = 3;
        p.blockData[2].snapshots[7].size = 6;
        p.blockData[2].snapshots[7].velocity[0] = 0.75f;
        p.chainerData.snapshots[4].size = 20;
        p.chainerData.snapshots[4].stepBlock[10] = 7;
        const float before = p.getParameterValue (c.writtenIndex);

        HostSpy spy;
        p.addListener (&spy);
        set (p, c.selector, c.snapshot);
        EXPECT_EQ (spy.counts.count (c.untouchedIndex), 1u) << c.selector;

        // The host's write comes straight to the parameter, as a plug-in
        // client passes it on.
        auto* hostSide = p.getParameters()[c.writtenIndex];
        hostSide->setValueNotifyingHost (p.parameterTable.getRange (c.writtenIndex).convertTo0to1 (c.written));
        p.removeListener (&spy);

        EXPECT_FLOAT_EQ (p.getParameterValue (c.writtenIndex), c.written) << c.selector;
        set (p, c.selector, 0.0f);
        EXPECT_FLOAT_EQ (p.getParameterValue (c.writtenIndex), before) << c.selector << ": snapshot 0 kept its value";
        set (p, c.selector, c.snapshot);
        EXPECT_FLOAT_EQ (p.getParameterValue (c.writtenIndex), c.written) << c.selector;
    }
}

TEST (SnapshotRecall, AWriteRepeatedAfterASwitchIsANewWrite)
{
    // A host may deliver the same value again after a snapshot switch (a
    // repeated write, a replayed recording, a second delivery with the next
    // audio callback). The plug-in cannot tell these apart and does not
    // guess: the value lands in the snapshot now in use, and the host,
    // which wrote it, reads it.
    Qoktr2FreeAudioProcessor p;
    p.prepareToPlay (44100.0, 64);
    p.blockData[0].snapshots[3].size = 6;
    p.blockData[0].snapshots[3].pitch[0] = 8;
    const int size = 2, snap = 3, pitch1 = 4;
    auto hostWrites = [&] (int index, float plain)
    {
        p.getParameters()[index]->setValueNotifyingHost (p.parameterTable.getRange (index).convertTo0to1 (plain));
    };

    hostWrites (size, 1.0f);
    hostWrites (pitch1, 5.0f);
    hostWrites (snap, 3.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (size), 6.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (pitch1), 8.0f);
    hostWrites (size, 1.0f);
    hostWrites (pitch1, 5.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (size), 1.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (pitch1), 5.0f);
    EXPECT_EQ (p.blockData[0].snapshots[3].size.load(), 1);
    EXPECT_EQ (p.blockData[0].snapshots[3].pitch[0].load(), 5);
    EXPECT_EQ (p.blockData[0].snapshots[0].size.load(), 1);
    EXPECT_EQ (p.blockData[0].snapshots[0].pitch[0].load(), 5);
}
