#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_dsp/juce_dsp.h>
#include <array>
#include <random>
#include <vector>
#include "engine/SeedableRandom.h"

// Base of the block clocks: the clock's common fields, the step-order tables
// for lengths 1..16 and the mapping from a clock position to a step by
// running direction.
class QoKTR2_SeqBlockEngineBase
{
public:
    static constexpr int maxLength = 16;
    static constexpr int orderSize = 8;

    QoKTR2_SeqBlockEngineBase();
    virtual ~QoKTR2_SeqBlockEngineBase();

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
