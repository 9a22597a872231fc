#pragma once

// Hosts that keep their timeline in ticks report every position rounded to
// one, and ticks are at most 1/1920 quarter note apart. A position within half
// a tick of a loop point, and a little more for the host's own conversions,
// may be that loop point; a step that begins this close before the end of its
// chainer step or of the loop belongs to what follows.
inline constexpr double roundingTolerance = 0.6 / 1920.0;

// The host transport of one audio block as the chainer clock follows it.
struct ChainerClockInput
{
    double ppq = 0.0;               // song position at the block's first sample, in quarter notes
    double quarterNotesPerSample = 0.0;
    int startOffset = 0;            // first sample at which the sequencer runs
    bool loopCounts = false;        // the block starts inside the host loop: nothing reaches its end
    int wrapSample = -1;            // sample at which a host loop jumps back, or -1
    double loopStart = 0.0;
    double loopEnd = 0.0;
    bool jumped = false;            // the host position jumped since the previous block
    double jumpPosition = 0.0;      // the position whose step plays after the jump
    int numSamples = 0;
};
