#pragma once

#include "tests/support/EngineRenderer.h"

// A busy pattern for cost and allocation checks: blocks 1 to 3 at size 8 and
// multiplier 4 with ties, odd probabilities, swing and shifts; the chainer
// alternates the three blocks every quarter note.
inline void setUpBusySong (EngineRenderer& r)
{
    r.setParameter ("global_swg", 1.5f);
    r.setParameter ("transp_miditp", 1.0f);
    r.setParameter ("scaler_n_scale", 5);
    for (int b = 1; b <= 3; ++b)
    {
        const juce::String prefix = "blk" + juce::String (b) + "_";
        r.setParameter (prefix + "seqsize", 7);
        r.setParameter (prefix + "seqdiv", 3);
        r.setParameter (prefix + "seqdir", (float) (b - 1));
        for (int s = 1; s <= 8; ++s)
        {
            const juce::String step = juce::String (s);
            r.setParameter (prefix + "pitch_stp" + step, (float) ((s * 7 + b) % 12));
            r.setParameter (prefix + "tie_stp" + step, (s % 3 == 0) ? 1.0f : 0.0f);
            r.setParameter (prefix + "prob_stp" + step, s % 4 == 0 ? 0.6f : 1.0f);
            r.setParameter (prefix + "shift_stp" + step, (float) (s % 5) * 0.25f);
            r.setParameter (prefix + "gate_stp" + step, 0.9f);
        }
    }
}

// A song of varied blocks: three blocks of different sizes, multipliers,
// directions, shifts and gates, swing, a chainer of 6 steps with a rest that
// runs past its 64-step cycle, the scaler and the transposer. Nothing in it is
// random.
inline void setUpMixedSong (EngineRenderer& r)
{
    r.setParameter ("bc_seqsize", 5);
    r.setParameter ("bc_stpblk4", 1);
    r.setParameter ("bc_stpblk5", 9);
    r.setParameter ("bc_stpblk6", 2);
    r.setParameter ("global_swg", 1.6f);
    r.setParameter ("scaler_n_scale", 4);
    r.setParameter ("scaler_n_root", 3);
    r.setParameter ("transp_tp", 15);

    r.setParameter ("blk1_seqsize", 7);
    r.setParameter ("blk1_seqdiv", 3);
    r.setParameter ("blk2_seqsize", 4);
    r.setParameter ("blk2_seqdiv", 1);
    r.setParameter ("blk2_seqdir", 1);
    r.setParameter ("blk3_seqsize", 2);
    r.setParameter ("blk3_seqdiv", 0);
    for (int b = 1; b <= 3; ++b)
        for (int s = 1; s <= 8; ++s)
        {
            const juce::String prefix = "blk" + juce::String (b) + "_";
            const juce::String step = juce::String (s);
            r.setParameter (prefix + "pitch_stp" + step, (float) ((s * 5 + b) % 12));
            r.setParameter (prefix + "oct_stp" + step, (float) ((s + b) % 5));
            r.setParameter (prefix + "shift_stp" + step, (float) ((s * 3 + b) % 5) * 0.25f);
            r.setParameter (prefix + "gate_stp" + step, 0.3f + 0.1f * (float) ((s + b) % 7));
            r.setParameter (prefix + "vel_stp" + step, 0.2f + 0.1f * (float) s);
        }
}

// Incoming MIDI for block k: a transposition note and some unrelated notes.
inline juce::MidiBuffer busyInput (int k, int blockSize)
{
    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::noteOn (1, 60 + (k % 25), (juce::uint8) 90), (k * 7) % blockSize);
    in.addEvent (juce::MidiMessage::noteOff (1, 60 + ((k + 3) % 25)), (k * 13) % blockSize);
    in.addEvent (juce::MidiMessage::controllerEvent (1, 1, k % 128), blockSize / 2);
    return in;
}
