#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <vector>
#include "engine/TransposeEvent.h"
#include "engine/TriggerState.h"

class MidiTriggerSettings;

// Scans each audio block's incoming MIDI for the trigger note 48 and, while
// MIDI-in transposition is on, for notes 60..84.
class MidiInputTracker
{
public:
    explicit MidiInputTracker (MidiTriggerSettings* settings);

    // Returns whether the buffer held any event. Transposition events are
    // appended to events without growing it past its capacity: when it is
    // full the oldest event makes room.
    bool scanMidi (const juce::MidiBuffer& midiIn, std::vector<TransposeEvent>& events, TriggerState& state);
    void clearTriggerState() noexcept { running = false; }

    bool running = false;
    MidiTriggerSettings* settings;
};
