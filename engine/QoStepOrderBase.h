#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>
#include <array>
#include <random>
#include <vector>
#include "engine/SeedableRandom.h"

// Common base of the chainer and block clocks: the clock's common fields, the
// step-order tables for lengths 1..MaxLength and the mapping from a clock
// position to a step by running direction.
template <int MaxLength, int OrderSize>
class QoStepOrderBase
{
public:
    static constexpr int maxLength = MaxLength;
    static constexpr int orderSize = OrderSize;

    QoStepOrderBase();
    virtual ~QoStepOrderBase() = default;

    virtual void setTempo (float newBpm) = 0;
    virtual void prepare (const juce::dsp::ProcessSpec&) {}
    virtual int queryState() { return 0; }
    virtual void idle() {}
    virtual juce::Value getStepPositionValue() { return juce::Value (positionValue); }
    virtual void reset() {}
    virtual void shuffleStepOrder (int count);
    virtual void syncToPosition (double) {}
    virtual int computeStepIndex (int position, int mode, int offset, int length, int cycle, const int* values);
    virtual int randomWalkStep (int position, int count, int& walkIndex);

    // Fixes the seeds of the direction and shuffle random sources.
    void setFixedSeed (int64_t seed);

    double sampleRate = 1000.0;
    double inverseSampleRate = 0.001;
    double samplesPerBeat = 0.0;
    double bpm = 10.0;
    int currentPosition = -1;
    int cycleCount = 0;
    bool reshufflePending = true;
    juce::Value positionValue;
    SeedableRandom random;
    std::array<int, 256> stepValues {};
    std::vector<std::vector<int>> pingPongTable;
    std::vector<std::vector<int>> pingPongEndsTable;
    std::array<int, orderSize> stepOrder {};
    std::array<int, orderSize> identityOrder {};

private:
    SeedableRandom shuffleSeedSource;
    std::array<int, orderSize> shuffleScratch {};
};

template <int MaxLength, int OrderSize>
QoStepOrderBase<MaxLength, OrderSize>::QoStepOrderBase()
{
    for (int i = 0; i < (int) stepValues.size(); ++i)
        stepValues[(size_t) i] = i % 64;

    pingPongTable.resize ((size_t) maxLength + 1);
    pingPongEndsTable.resize ((size_t) maxLength + 1);
    for (int length = 1; length <= maxLength; ++length)
    {
        auto& pingPong = pingPongTable[(size_t) length];
        auto& pingPongEnds = pingPongEndsTable[(size_t) length];
        for (int i = 0; i < length; ++i)
        {
            pingPong.push_back (i);
            pingPongEnds.push_back (i);
        }
        for (int i = length - 2; i >= 1; --i)
            pingPong.push_back (i);
        for (int i = length - 1; i >= 0; --i)
            pingPongEnds.push_back (i);
    }

    for (int i = 0; i < orderSize; ++i)
    {
        stepOrder[(size_t) i] = i;
        identityOrder[(size_t) i] = i;
    }
}

template <int MaxLength, int OrderSize>
void QoStepOrderBase<MaxLength, OrderSize>::setFixedSeed (int64_t seed)
{
    random.setFixedSeed (seed);
    shuffleSeedSource.setFixedSeed (seed ^ 0x5a5a5a5a);
}

template <int MaxLength, int OrderSize>
void QoStepOrderBase<MaxLength, OrderSize>::shuffleStepOrder (int count)
{
    count = juce::jlimit (0, orderSize, count);
    for (int i = 0; i < count; ++i)
        shuffleScratch[(size_t) i] = i;

    std::mt19937 twister (shuffleSeedSource.nextSeed());
    for (int i = count - 1; i > 0; --i)
    {
        std::uniform_int_distribution<int> pick (0, i);
        std::swap (shuffleScratch[(size_t) i], shuffleScratch[(size_t) pick (twister)]);
    }

    stepOrder = identityOrder;
    for (int i = 0; i < count; ++i)
        stepOrder[(size_t) i] = shuffleScratch[(size_t) i];
}

template <int MaxLength, int OrderSize>
int QoStepOrderBase<MaxLength, OrderSize>::computeStepIndex (int position, int mode, int offset, int length, int cycle, const int* values)
{
    const int L = juce::jlimit (1, maxLength, length);
    const int q = juce::jmax (0, position + 16 * cycle);

    random.reseed();

    int index;
    switch (mode)
    {
        case 1:  index = L - 1 + offset - (q % L); break;
        case 2:  index = offset + pingPongTable[(size_t) L][(size_t) (q % juce::jmax (2 * L - 2, 1))]; break;
        case 3:  index = offset + pingPongEndsTable[(size_t) L][(size_t) (q % (2 * L))]; break;
        case 4:  index = offset + random.nextInt (L); break;
        case 5:  index = stepOrder[(size_t) juce::jmin (q % L, orderSize - 1)]; break;
        default: index = q % L + offset; break;
    }

    return values[juce::jlimit (0, (int) stepValues.size() - 1, index)];
}

template <int MaxLength, int OrderSize>
int QoStepOrderBase<MaxLength, OrderSize>::randomWalkStep (int position, int count, int& walkIndex)
{
    if (count < 1)
        return position;

    if (walkIndex == -1)
    {
        walkIndex = 0;
        return position;
    }

    int k = walkIndex + (random.nextBool() ? 1 : -1);
    if (k < 0)
        k = count < 2 ? 0 : 1;
    else if (k > count - 1)
        k = count < 2 ? 0 : count - 2;

    walkIndex = k;
    return (position + k) % 16;
}
