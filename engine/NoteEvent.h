#pragma once

// One generated or sounding note.
struct NoteEvent
{
    int note = -1;              // MIDI note number 0..127
    float velocity = 0.0f;      // 0..1
    int remainingSamples = 0;   // samples left after the end of the current audio block
    bool tie = false;           // the note continues into the next step
    int channel = 1;            // 1 at creation; the output channel once its note-on is sent
    int sampleOffset = 0;       // sample of the audio block at which its step begins
};
