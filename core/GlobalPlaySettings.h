#pragma once

#include <atomic>
#include <cstdint>

// Four single words written by parameter changes and read by the engine once
// per audio block: global octave (0..4), swing (0..2), transposition (0..24)
// and transposer order.
struct GlobalPlaySettings
{
    std::atomic<int32_t> globalOctave { 2 };
    std::atomic<float> swing { 1.0f };
    std::atomic<int32_t> transposition { 12 };
    std::atomic<int32_t> transposerOrder { 0 };
};
