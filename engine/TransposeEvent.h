#pragma once

#include <cstdint>

// A MIDI-in transposition reported by the engine: the sample offset of the
// note within its audio block and the transposition step 0..24.
struct TransposeEvent
{
    int32_t sampleOffset = 0;
    int32_t transpose = 0;
};
