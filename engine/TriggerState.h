#pragma once

// What the MIDI input tracker reports for one audio block.
struct TriggerState
{
    int block = 0;
    int sampleOffset = 0;
    bool running = false;
    int mode = 0;  // -1 while the MIDI trigger is off
};
