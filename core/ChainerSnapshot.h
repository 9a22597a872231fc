#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// One pattern of the block chainer: direction, size, speed and the 64 steps.
// Every field is a whole atomic word: parameter changes write them while the
// audio thread reads them.
struct ChainerSnapshot
{
    static constexpr int numSteps = 64;

    ChainerSnapshot()
    {
        for (int i = 0; i < numSteps; ++i)
        {
            stepBlock[(size_t) i].store (i % 3, std::memory_order_relaxed);
            stepSnapshot[(size_t) i].store (0, std::memory_order_relaxed);
        }
    }

    // Copies every field of another snapshot, word by word.
    void copyFrom (const ChainerSnapshot& other)
    {
        direction.store (other.direction.load (std::memory_order_relaxed), std::memory_order_relaxed);
        size.store (other.size.load (std::memory_order_relaxed), std::memory_order_relaxed);
        speed.store (other.speed.load (std::memory_order_relaxed), std::memory_order_relaxed);
        for (size_t i = 0; i < (size_t) numSteps; ++i)
        {
            stepBlock[i].store (other.stepBlock[i].load (std::memory_order_relaxed), std::memory_order_relaxed);
            stepSnapshot[i].store (other.stepSnapshot[i].load (std::memory_order_relaxed), std::memory_order_relaxed);
        }
    }

    std::atomic<int32_t> direction { 0 };   // 0..5
    std::atomic<int32_t> size { 7 };        // 0..63, plays size + 1 steps
    std::atomic<int32_t> speed { 0 };       // 0..2
    std::array<std::atomic<int32_t>, numSteps> stepBlock;     // 0..7 block, 8 random, 9 rest, 10 nothing
    std::array<std::atomic<int32_t>, numSteps> stepSnapshot;  // 0..8, 0 keeps the block's own
};
