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

// Incoming MIDI for block k: a transposition note and some unrelated notes.
inline juce::MidiBuffer busyInput (int k, int blockSize)
{
    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::noteOn (1, 60 + (k % 25), (juce::uint8) 90), (k * 7) % blockSize);
    in.addEvent (juce::MidiMessage::noteOff (1, 60 + ((k + 3) % 25)), (k * 13) % blockSize);
    in.addEvent (juce::MidiMessage::controllerEvent (1, 1, k % 128), blockSize / 2);
    return in;
}
