#pragma once

#include <limits>
#include <vector>
#include "engine/QoKTR2_SeqBlockEngineBase.h"
#include "engine/StepPhasor.h"
#include "engine/StepEvent.h"

// The clock of one sequencer block. It restarts at every chainer step and
// plays size x multiplier steps within it; per-step shift and global swing
// move each step's start.
class QoBlkWendel : public QoKTR2_SeqBlockEngineBase
{
public:
    QoBlkWendel();
    ~QoBlkWendel() override;

    void setTempo (float newBpm) override;
    void prepare (const juce::dsp::ProcessSpec& spec) override;
    void reset() override;
    void syncToPosition (double ppq) override;

    void updateRate();
    // Takes a larger block size without moving the clock.
    void resize (int maximumBlockSize);

    // Queues every step that begins within n samples from audio-block sample m
    // and before the phase limit: a step that begins at the limit or later is
    // not queued.
    void advanceClock (double increment, int startOffset, int directionIndex, int size, double multiplier,
                       float swing, const float* shifts, std::vector<StepEvent>& queue, int numSamples,
                       double phaseLimit = std::numeric_limits<double>::infinity());

    // Timing offset, in block-phase units, of the step at pattern position k.
    double stepOffset (int k, int size, double multiplier, float swing, const float* shifts) const noexcept;

    StepPhasor phasor { false };
    std::vector<double> phaseBuffer;
    int stepCounter = 0;
    int currentPair = 0;
    static constexpr int speedPairs[7] = { 9, 12, 15, 18, 21, 22, 23 };
    static constexpr double stepWindow[9] = { 0.0, 0.25, 0.125, 0.0833333333, 0.0625, 0.05, 0.041666666,
                                              0.03571428571, 0.03125 };
    static constexpr int directionModes[4] = { 0, 1, 4, 5 };
    static constexpr double swingFactors[2] = { 0.0, 0.5 };
};
