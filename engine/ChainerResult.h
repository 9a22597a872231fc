#pragma once

#include <array>
#include "engine/ChainerStep.h"

// What the chainer reports for one audio block.
struct ChainerResult
{
    static constexpr int maxStepsPerBlock = 16;

    bool chainerOn = false;
    double increment = 0.0;     // the chainer phase advance per sample
    int blockBefore = -1;       // block playing from the audio block's start up to the first new step
    bool stopped = false;       // the MIDI trigger holds the blocks
    int numSteps = 0;
    std::array<ChainerStep, maxStepsPerBlock> steps {};
};
