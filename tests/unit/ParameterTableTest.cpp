/*
 * Unit tests for ParameterDefinitionTable that check each index's id, display name, value range
 * and default against hand-written expectations. A fixed array of spot-check rows covers the first
 * and last index of each group across the 320 parameters, and the first test walks that array. The
 * other two tests scan every index, checking table sizes, id uniqueness and lowercase form, the
 * chainer step defaults, and which rows are continuous. Each test builds its own table, so the
 * tests share no state.
 */
#include <gtest/gtest.h>
#include "core/ParameterDefinitionTable.h"

namespace
{
// One expected row. The float fields hold the range's start, end and interval, then the default
// value, and index selects the table row being compared.
struct Expected
{
    int index;
    const char* id;
    const char* name;
    float start, end, interval, def;
};

// Spot checks at the first and last index of every group.
const Expected expectedEntries[] = {
    { 0,   "blk1_seqdir",      "Blk1 SeqDir",          0, 3, 1, 0 },
    { 1,   "blk1_seqdiv",      "SEQ Blk1 Divide",      0, 3, 1, 0 },
    { 2,   "blk1_seqsize",     "SEQ Blk1 Size",        0, 7, 1, 3 },
    { 3,   "blk1_snap",        "SEQ Blk1 Snap",        0, 7, 1, 0 },
    { 4,   "blk1_pitch_stp1",  "Blk1 Step Pitch1",     0, 11, 1, 0 },
    { 11,  "blk1_pitch_stp8",  "Blk1 Step Pitch8",     0, 11, 1, 0 },
    { 12,  "blk1_onoff_stp1",  "Blk1 Step OnOff1",     0, 1, 1, 1 },
    { 20,  "blk1_tie_stp1",    "Blk1 Step Tie1",       0, 1, 1, 0 },
    { 28,  "blk1_oct_stp1",    "Blk1 Step Oct1",       0, 4, 1, 2 },
    { 36,  "blk1_vel_stp1",    "Blk1 Step Velo1",      0, 1, 0, 0.945f },
    { 44,  "blk1_gate_stp1",   "Blk1 Step Gate1",      0, 1, 0, 0.5f },
    { 52,  "blk1_prob_stp1",   "Blk1 Step Prob1",      0, 1, 0, 1 },
    { 60,  "blk1_shift_stp1",  "Blk1 Step Shift1",     0, 1, 0, 0.5f },
    { 68,  "blk1_lock_stp1",   "Blk1 Step Lock1",      0, 1, 1, 0 },
    { 75,  "blk1_lock_stp8",   "Blk1 Step Lock8",      0, 1, 1, 0 },
    { 76,  "blk2_seqdir",      "Blk2 SeqDir",          0, 3, 1, 0 },
    { 77,  "blk2_seqdiv",      "Blk2 Divide",          0, 3, 1, 0 },
    { 78,  "blk2_seqsize",     "Blk2 Size",            0, 7, 1, 3 },
    { 79,  "blk2_snap",        "Blk2 Snap",            0, 7, 1, 0 },
    { 80,  "blk2_pitch_stp1",  "Blk2 Step Pitch1",     0, 11, 1, 0 },
    { 151, "blk2_lock_stp8",   "Blk2 Step Lock8",      0, 1, 1, 0 },
    { 152, "blk3_seqdir",      "Blk3 SeqDir",          0, 3, 1, 0 },
    { 155, "blk3_snap",        "Blk3 Snap",            0, 7, 1, 0 },
    { 219, "blk3_shift_stp8",  "Blk3 Step Shift8",     0, 1, 0, 0.5f },
    { 227, "blk3_lock_stp8",   "Blk3 Step Lock8",      0, 1, 1, 0 },
    { 228, "scaler_mode",      "Scale Mode",           0, 1, 1, 0 },
    { 229, "scaler_n_root",    "Scale Norm Root",      0, 11, 1, 0 },
    { 230, "scaler_n_shift",   "Scale Norm Shift",     0, 1, 1, 0 },
    { 231, "scaler_n_scale",   "Scale Norm Scale",     0, 25, 1, 0 },
    { 232, "scaler_c_b1",      "Scaler Custom B1",     0, 1, 1, 1 },
    { 243, "scaler_c_b12",     "Scaler Custom B12",    0, 1, 1, 1 },
    { 244, "global_oct",       "Global Octave",        0, 4, 1, 2 },
    { 245, "global_swg",       "Global Swing",         0, 2, 0, 1 },
    { 246, "transp_miditp",    "Transposer Midi OnOff", 0, 1, 1, 0 },
    { 247, "transp_tp",        "Transposer Transp",    0, 24, 1, 12 },
    { 248, "transp_order",     "Transposer Order",     0, 1, 1, 0 },
    { 249, "mtrig_onoff",      "Midi Trig OnOff",      0, 1, 1, 0 },
    { 250, "mtrig_mode",       "Midi Trig Mode",       0, 1, 1, 0 },
    { 251, "bc_onoff",         "BC OnOff",             0, 1, 1, 1 },
    { 252, "bc_stpblk1",       "BC Step Blk1",         0, 10, 1, 0 },
    { 253, "bc_stpblk2",       "BC Step Blk2",         0, 10, 1, 1 },
    { 254, "bc_stpblk3",       "BC Step Blk3",         0, 10, 1, 2 },
    { 315, "bc_stpblk64",      "BC Step Blk64",        0, 10, 1, 0 },
    { 316, "bc_seqdir",        "BC SEQ Dir",           0, 5, 1, 0 },
    { 317, "bc_seqsize",       "BC SEQ Size",          0, 63, 1, 7 },
    { 318, "bc_seqspd",        "BC SEQ Speed",         0, 2, 1, 0 },
    { 319, "bc_seqsnap",       "BC SEQ Snap",          0, 7, 1, 0 },
};
} // namespace

// Compares every spot-check row through the table's accessors. Skew is expected to be 1 for every
// row, which gives a linear range.
TEST (ParameterDefinitionTable, SpotChecksAcrossEveryGroup)
{
    ParameterDefinitionTable table;
    for (const auto& e : expectedEntries)
    {
        // Tags any failure inside the loop with the row index, so a mismatch can be traced back to
        // its entry.
        SCOPED_TRACE (e.index);
        EXPECT_EQ (table.getId (e.index), juce::String (e.id));
        EXPECT_EQ (table.getName (e.index), juce::String (e.name));
        const auto& range = table.getRange (e.index);
        EXPECT_FLOAT_EQ (range.start, e.start);
        EXPECT_FLOAT_EQ (range.end, e.end);
        EXPECT_FLOAT_EQ (range.interval, e.interval);
        EXPECT_FLOAT_EQ (range.skew, 1.0f);
        EXPECT_FLOAT_EQ (table.getDefault (e.index), e.def);
    }
}

// Checks that all four parallel containers hold 320 entries, so one index addresses the same
// parameter in each of them.
TEST (ParameterDefinitionTable, HoldsExactly320UniqueIdsAndTheMetaList)
{
    ParameterDefinitionTable table;
    EXPECT_EQ (table.ids.size(), 320);
    EXPECT_EQ (table.names.size(), 320);
    EXPECT_EQ (table.ranges.size(), 320u);
    EXPECT_EQ (table.defaults.size(), 320u);
    // In the spot-check list, indices 3, 79, 155 and 319 are the blk1, blk2 and blk3 snap rows and
    // bc_seqsnap. Array equality also compares element order, so they must appear in exactly this
    // sequence.
    EXPECT_EQ (table.metaParameters, juce::Array<int> ({ 3, 79, 155, 319 }));
    EXPECT_TRUE (table.nonAutomatable.isEmpty());

    // Copies the ids and drops duplicates with case-sensitive matching. If the size is still 320,
    // no id repeats.
    juce::StringArray unique (table.ids);
    unique.removeDuplicates (false);
    EXPECT_EQ (unique.size(), 320);

    // Each id must be non-empty and already lowercase. The chainer loop below maps step s to index
    // 251 + s, so steps 1 to 64 cover indices 252 to 315. For s = 64 the expected default is 63 %
    // 3 = 0, which matches bc_stpblk64.
    for (int i = 0; i < 320; ++i)
    {
        EXPECT_TRUE (table.getId (i).isNotEmpty()) << i;
        EXPECT_TRUE (table.getId (i) == table.getId (i).toLowerCase()) << i;
    }

    // Every chainer step starts as blocks 1, 2, 3, 1, 2, 3 ...
    for (int s = 1; s <= 64; ++s)
        EXPECT_FLOAT_EQ (table.getDefault (251 + s), (float) ((s - 1) % 3)) << s;
}

// A range interval of 0 means continuous values, and 1 means integer steps. Exactly the swing row
// and the velocity, gate, probability and shift step rows must be continuous.
TEST (ParameterDefinitionTable, OnlySwingAndFloatStepRowsAreContinuous)
{
    ParameterDefinitionTable table;
    for (int i = 0; i < 320; ++i)
    {
        const auto& id = table.getId (i);
        // Matches on id substrings, so any future id containing one of these fragments would also
        // be expected to be continuous.
        const bool continuous = id == "global_swg" || id.contains ("_vel_stp") || id.contains ("_gate_stp")
                             || id.contains ("_prob_stp") || id.contains ("_shift_stp");
        EXPECT_FLOAT_EQ (table.getRange (i).interval, continuous ? 0.0f : 1.0f) << id;
    }
}
