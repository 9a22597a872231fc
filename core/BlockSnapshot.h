#pragma once

#include <array>
#include <atomic>
#include <cstdint>

// One pattern of a sequencer block. Every field is a whole atomic word (or
// byte): parameter changes write them while the audio thread reads them.
struct BlockSnapshot
{
    static constexpr int numSteps = 8;

    static constexpr float defaultVelocity = 0.945f;
    static constexpr float defaultGate = 0.5f;
    static constexpr float defaultProbability = 1.0f;
    static constexpr float defaultShift = 0.5f;

    BlockSnapshot()
    {
        for (size_t i = 0; i < (size_t) numSteps; ++i)
        {
            pitch[i].store (0, std::memory_order_relaxed);
            onOff[i].store (true, std::memory_order_relaxed);
            tie[i].store (false, std::memory_order_relaxed);
            octave[i].store (2, std::memory_order_relaxed);
            velocity[i].store (defaultVelocity, std::memory_order_relaxed);
            gate[i].store (defaultGate, std::memory_order_relaxed);
            probability[i].store (defaultProbability, std::memory_order_relaxed);
            shift[i].store (defaultShift, std::memory_order_relaxed);
        }
    }

    // Copies every field of another snapshot, word by word.
    void copyFrom (const BlockSnapshot& other)
    {
        constexpr auto r = std::memory_order_relaxed;
        direction.store (other.direction.load (r), r);
        size.store (other.size.load (r), r);
        clockMultiplier.store (other.clockMultiplier.load (r), r);
        for (size_t i = 0; i < (size_t) numSteps; ++i)
        {
            pitch[i].store (other.pitch[i].load (r), r);
            onOff[i].store (other.onOff[i].load (r), r);
            tie[i].store (other.tie[i].load (r), r);
            octave[i].store (other.octave[i].load (r), r);
            velocity[i].store (other.velocity[i].load (r), r);
            gate[i].store (other.gate[i].load (r), r);
            probability[i].store (other.probability[i].load (r), r);
            shift[i].store (other.shift[i].load (r), r);
        }
    }

    std::atomic<int32_t> direction { 0 };        // 0..3
    std::atomic<int32_t> size { 3 };             // 0..7, plays size + 1 steps
    std::atomic<int32_t> clockMultiplier { 0 };  // 0..3
    std::array<std::atomic<int32_t>, numSteps> pitch;    // 0..11
    std::array<std::atomic<bool>, numSteps> onOff;
    std::array<std::atomic<bool>, numSteps> tie;
    std::array<std::atomic<int32_t>, numSteps> octave;   // 0..4
    std::array<std::atomic<float>, numSteps> velocity;   // 0..1
    std::array<std::atomic<float>, numSteps> gate;       // 0..1
    std::array<std::atomic<float>, numSteps> probability; // 0..1
    std::array<std::atomic<float>, numSteps> shift;      // 0..1, 0.5 on time
};
