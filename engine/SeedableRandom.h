#pragma once

#include <juce_core/juce_core.h>
#include <cstdint>

// The sequencer's random source. It reseeds from the system before draws, as
// the plug-in needs; a test can fix its seed, after which reseeding is skipped
// and the stream of draws is reproducible.
class SeedableRandom
{
public:
    SeedableRandom();

    void reseed() noexcept;
    void setFixedSeed (int64_t seed) noexcept;
    bool isFixed() const noexcept { return fixed; }

    int nextInt (int maxValue) noexcept;
    float nextFloat() noexcept;
    bool nextBool() noexcept;
    uint32_t nextSeed() noexcept;

private:
    juce::Random random;
    bool fixed = false;
};
