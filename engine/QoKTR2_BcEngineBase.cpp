#include "engine/QoKTR2_BcEngineBase.h"

QoKTR2_BcEngineBase::QoKTR2_BcEngineBase()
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

QoKTR2_BcEngineBase::~QoKTR2_BcEngineBase() = default;

void QoKTR2_BcEngineBase::setFixedSeed (int64_t seed)
{
    random.setFixedSeed (seed);
    shuffleSeedSource.setFixedSeed (seed ^ 0x5a5a5a5a);
}

void QoKTR2_BcEngineBase::shuffleStepOrder (int count)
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

int QoKTR2_BcEngineBase::computeStepIndex (int position, int mode, int offset, int length, int cycle,
                                           const int* values)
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

int QoKTR2_BcEngineBase::randomWalkStep (int position, int count, int& walkIndex)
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
