#include "engine/MidiInputTracker.h"
#include "engine/MidiTriggerSettings.h"

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
constexpr int triggerNote = 48;
}

MidiInputTracker::MidiInputTracker (MidiTriggerSettings* s) : settings (s) {}

bool MidiInputTracker::scanMidi (const juce::MidiBuffer& midiIn, std::vector<TransposeEvent>& events,
                                 TriggerState& state)
{
    const bool triggerOn = settings->triggerOn.load (relaxed);
    const int mode = settings->triggerMode.load (relaxed);
    const bool transposeOn = settings->midiTransposeOn.load (relaxed);

    if (triggerOn)
    {
        state.mode = mode;
        state.running = running;
    }
    else
    {
        state.mode = -1;
        state.sampleOffset = -1;
        state.running = false;
    }

    bool any = false;
    for (const auto metadata : midiIn)
    {
        any = true;
        const auto* data = metadata.data;
        if (metadata.numBytes < 3 || data == nullptr)
            continue;

        const int status = data[0] & 0xf0;
        const int note = data[1] & 0x7f;
        const int velocity = data[2] & 0x7f;
        const int e = metadata.samplePosition;

        if (status == 0x90 && velocity > 0)
        {
            if (transposeOn && note >= 60 && note <= 84)
            {
                if (events.capacity() > 0 && events.size() >= events.capacity())
                    events.erase (events.begin());
                if (events.size() < events.capacity() || events.capacity() == 0)
                    events.push_back ({ e, note - 60 });
            }

            if (triggerOn && note == triggerNote)
            {
                if (mode == 0)
                    running = ! running;
                else if (mode == 1)
                    running = true;
                state.running = running;
                state.sampleOffset = juce::jmax (e - 10, 0);
            }
        }
        else if ((status == 0x80 || (status == 0x90 && velocity == 0)) && note == triggerNote && mode == 1)
        {
            running = false;
            state.running = false;
            state.sampleOffset = e;
        }
    }

    return any;
}
