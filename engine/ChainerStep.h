#pragma once

// One chainer step that begins in the current audio block.
struct ChainerStep
{
    int sampleOffset = -1;          // sample of the audio block at which it begins
    int step = -1;                  // chainer step index 0..63
    int block = -1;                 // block to play from here: 0..7, or -1 for none
    int snapshot = -1;              // the step's stored block snapshot minus 1 (not applied)
    double quarterNotesIntoStep = 0.0;  // how far the host position already is into the step
    bool joinsMidStep = false;      // begins at a start or jump rather than at the step's boundary
    double startFraction = 0.0;     // where in its first sample the step's boundary lies, 0 to below 1
    double clockOrigin = 0.0;       // song position at which a block's clock that restarts here is at 0
    double stepEnd = 0.0;           // song position at which the step ends
};
