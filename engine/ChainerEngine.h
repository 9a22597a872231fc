#pragma once

#include <juce_dsp/juce_dsp.h>
#include <atomic>
#include "engine/QoWendel.h"
#include "engine/SeedableRandom.h"

class ChainerData;

// The block chainer as the engine drives it: runs the chainer clock, reads
// the chainer data, chooses the block of each step and publishes the step.
class ChainerEngine
{
public:
    ChainerEngine (ChainerData* data, std::atomic<int>* publishedStep);

    void prepare (const juce::dsp::ProcessSpec& newSpec);
    // Takes a larger block size without moving the clock.
    void resize (const juce::dsp::ProcessSpec& newSpec);
    void reset();
    void setTempo (float bpm);
    void setFixedSeed (int64_t seed);

    ChainerResult processBlock (bool started, const ChainerClockInput& input, const TriggerState& trigger,
                                bool& releaseTies);

    juce::dsp::ProcessSpec spec { 10000.0, 10, 2 };
    std::atomic<int>* chainerStepValue;
    QoWendel sequencer;
    int currentBlock = -1;
    ChainerData* chainerData;
    SeedableRandom random;
    // After the MIDI trigger held the blocks, nothing plays until the next
    // chainer step, so a restarted trigger never joins a block off the grid.
    bool waitingForNextStep = false;
};
