/*
 * Builds a fixed table of parameter ids, display names, ranges and defaults, filled once by the
 * constructor through fill. fill first sizes every array to numParameters with empty strings and a
 * 0..1 range, then writes each slot by index with set. Three sequencer blocks of 76 slots each
 * take indices 0 to 227, and the scaler, global, transposer, MIDI-trigger and BC parameters follow
 * from 228 to 319.
 */
#include "core/ParameterDefinitionTable.h"

ParameterDefinitionTable::ParameterDefinitionTable()
{
    fill();
}

// Overwrites the slot at index, so the arrays must already hold that index; fill's placeholders
// make sure they do.
void ParameterDefinitionTable::set (int index, const juce::String& id, const juce::String& name,
                                    float start, float end, float interval, float defaultValue)
{
    ids.set (index, id);
    names.set (index, name);
    // A skew of 1 keeps the mapping linear, and an interval of 0 leaves the value continuous
    // (velocity, gate, probability, shift, swing).
    ranges[(size_t) index] = juce::NormalisableRange<float> (start, end, interval, 1.0f);
    defaults[(size_t) index] = defaultValue;
}

void ParameterDefinitionTable::fill()
{
    // The placeholders let set replace entries by index instead of appending, so the order of the
    // set calls does not matter.
    ids.clearQuick();
    names.clearQuick();
    for (int i = 0; i < numParameters; ++i)
    {
        ids.add ({});
        names.add ({});
    }
    ranges.assign ((size_t) numParameters, juce::NormalisableRange<float> (0.0f, 1.0f, 0.0f, 1.0f));
    defaults.assign ((size_t) numParameters, 0.0f);
    nonAutomatable.clearQuick();
    // These are each block's snap slot (base + 3 for bases 0, 76 and 152) and bc_seqsnap.
    metaParameters = { 3, 79, 155, 319 };

    struct StepRow { const char* suffix; const char* stem; float end; float interval; float def; };
    static const StepRow stepRows[] = {
        { "_pitch_stp", " Step Pitch", 11.0f, 1.0f, 0.0f },
        { "_onoff_stp", " Step OnOff", 1.0f,  1.0f, 1.0f },
        { "_tie_stp",   " Step Tie",   1.0f,  1.0f, 0.0f },
        { "_oct_stp",   " Step Oct",   4.0f,  1.0f, 2.0f },
        { "_vel_stp",   " Step Velo",  1.0f,  0.0f, 0.945f },
        { "_gate_stp",  " Step Gate",  1.0f,  0.0f, 0.5f },
        { "_prob_stp",  " Step Prob",  1.0f,  0.0f, 1.0f },
        { "_shift_stp", " Step Shift", 1.0f,  0.0f, 0.5f },
        { "_lock_stp",  " Step Lock",  1.0f,  1.0f, 0.0f },
    };

    for (int b = 1; b <= 3; ++b)
    {
        // Each block takes 4 header slots plus 9 rows of 8 steps, 76 in all, so block 3 ends at
        // 227.
        const int base = 76 * (b - 1);
        const juce::String blk = "blk" + juce::String (b);
        const juce::String title = "Blk" + juce::String (b);
        // Block 1's divide, size and snapshot names carry a "SEQ " prefix.
        const juce::String prefix = b == 1 ? "SEQ " : "";

        set (base + 0, blk + "_seqdir",  title + " SeqDir",            0.0f, 3.0f, 1.0f, 0.0f);
        set (base + 1, blk + "_seqdiv",  prefix + title + " Divide",   0.0f, 3.0f, 1.0f, 0.0f);
        set (base + 2, blk + "_seqsize", prefix + title + " Size",     0.0f, 7.0f, 1.0f, 3.0f);
        set (base + 3, blk + "_snap",    prefix + title + " Snap",     0.0f, 7.0f, 1.0f, 0.0f);

        for (int row = 0; row < 9; ++row)
        {
            const auto& r = stepRows[row];
            // The step slot is base + 4 + 8 * row + (s - 1). For example, block 2, the velocity
            // row (row 4), step 5 gives 76 + 3 + 32 + 5 = 116, with the id "blk2_vel_stp5".
            for (int s = 1; s <= 8; ++s)
                set (base + 3 + 8 * row + s, blk + r.suffix + juce::String (s),
                     title + r.stem + juce::String (s), 0.0f, r.end, r.interval, r.def);
        }
    }

    set (228, "scaler_mode",    "Scale Mode",       0.0f, 1.0f,  1.0f, 0.0f);
    set (229, "scaler_n_root",  "Scale Norm Root",  0.0f, 11.0f, 1.0f, 0.0f);
    set (230, "scaler_n_shift", "Scale Norm Shift", 0.0f, 1.0f,  1.0f, 0.0f);
    set (231, "scaler_n_scale", "Scale Norm Scale", 0.0f, 25.0f, 1.0f, 0.0f);
    // The custom scale flags fill slots 232 to 243 and default to 1 (on).
    for (int n = 1; n <= 12; ++n)
        set (231 + n, "scaler_c_b" + juce::String (n), "Scaler Custom B" + juce::String (n), 0.0f, 1.0f, 1.0f, 1.0f);

    set (244, "global_oct",    "Global Octave",         0.0f, 4.0f,  1.0f, 2.0f);
    set (245, "global_swg",    "Global Swing",          0.0f, 2.0f,  0.0f, 1.0f);
    set (246, "transp_miditp", "Transposer Midi OnOff", 0.0f, 1.0f,  1.0f, 0.0f);
    set (247, "transp_tp",     "Transposer Transp",     0.0f, 24.0f, 1.0f, 12.0f);
    set (248, "transp_order",  "Transposer Order",      0.0f, 1.0f,  1.0f, 0.0f);
    set (249, "mtrig_onoff",   "Midi Trig OnOff",       0.0f, 1.0f,  1.0f, 0.0f);
    set (250, "mtrig_mode",    "Midi Trig Mode",        0.0f, 1.0f,  1.0f, 0.0f);

    set (251, "bc_onoff", "BC OnOff", 0.0f, 1.0f, 1.0f, 1.0f);
    // The defaults cycle 0, 1, 2. Step 1 gets 0, step 2 gets 1, step 3 gets 2 and step 4 gets 0
    // again.
    for (int s = 1; s <= 64; ++s)
        set (251 + s, "bc_stpblk" + juce::String (s), "BC Step Blk" + juce::String (s),
             0.0f, 10.0f, 1.0f, (float) ((s - 1) % 3));
    set (316, "bc_seqdir",  "BC SEQ Dir",   0.0f, 5.0f,  1.0f, 0.0f);
    set (317, "bc_seqsize", "BC SEQ Size",  0.0f, 63.0f, 1.0f, 7.0f);
    set (318, "bc_seqspd",  "BC SEQ Speed", 0.0f, 2.0f,  1.0f, 0.0f);
    set (319, "bc_seqsnap", "BC SEQ Snap",  0.0f, 7.0f,  1.0f, 0.0f);
}
