#pragma once

// One block step that begins in the current audio block.
struct StepEvent
{
    int sampleOffset = 0;  // sample of the audio block at which the step begins
    int step = 0;          // 0..size-1
};
