#pragma once

#include <juce_core/juce_core.h>
#include <atomic>
#include <cstdint>

// MIDI-in transposition switch, MIDI trigger switch and trigger mode, written
// by parameter changes and read by the engine's MIDI input tracker.
class MidiTriggerSettings
{
public:
    MidiTriggerSettings();

    void initIds();
    void fillIds() { initIds(); }
    bool trySetValueByName (const juce::String& id, float value);
    void setValueByName (const juce::String& id, float value);

    std::atomic<bool> midiTransposeOn { false };
    std::atomic<bool> triggerOn { false };
    std::atomic<int32_t> triggerMode { 0 };
    juce::StringArray ids;
};
