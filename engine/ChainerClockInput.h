#pragma once

// The host transport of one audio block as the chainer clock follows it.
struct ChainerClockInput
{
    double ppq = 0.0;               // song position at the block's first sample, in quarter notes
    double quarterNotesPerSample = 0.0;
    int startOffset = 0;            // first sample at which the sequencer runs
    int wrapSample = -1;            // sample at which a host loop jumps back, or -1
    double loopStart = 0.0;
    double loopEnd = 0.0;
    bool jumped = false;            // the host position jumped since the previous block
    int numSamples = 0;
};
