#pragma once

#include <array>
#include <utility>

// A phase accumulator with the 24-entry rate table shared by the chainer
// clock and the block clocks.
class StepPhasor
{
public:
    explicit StepPhasor (bool forChainer);

    // Advances the phase by increment per sample, writing each sample's
    // phase (modulo 1); returns whether the phase wrapped.
    bool render (double* output, int numSamples) noexcept;

    double phase = 0.0;
    double increment = 0.0;
    double lastSyncPosition = 0.0;
    double samplesPerBeat = 0.0;
    std::array<std::pair<double, double>, 24> notePairs;
    double rateDivisor = 1.0;
};
