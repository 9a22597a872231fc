#include <gtest/gtest.h>
#include "engine/MidiInputTracker.h"
#include "engine/MidiTriggerSettings.h"

namespace
{
struct Fixture
{
    Fixture()
    {
        settings.initIds();
        events.reserve (16);
    }

    void set (const char* id, float v) { settings.setValueByName (id, v); }

    bool scan (std::initializer_list<juce::MidiMessage> messages)
    {
        juce::MidiBuffer in;
        int sample = 20;
        for (const auto& m : messages)
            in.addEvent (m, sample++);
        return tracker.scanMidi (in, events, state);
    }

    MidiTriggerSettings settings;
    MidiInputTracker tracker { &settings };
    std::vector<TransposeEvent> events;
    TriggerState state;
};

juce::MidiMessage noteOn (int note, int velocity = 100) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity); }
juce::MidiMessage noteOff (int note) { return juce::MidiMessage::noteOff (1, note); }
} // namespace

TEST (EngineMidiInput, ToggleModeCountsTriggerNotes)
{
    struct Case { int notes; bool running; };
    for (const auto& c : { Case { 1, true }, Case { 2, false }, Case { 3, true } })
    {
        Fixture f;
        f.set ("mtrig_onoff", 1.0f);
        f.set ("mtrig_mode", 0.0f);
        std::vector<juce::MidiMessage> msgs ((size_t) c.notes, noteOn (48));
        juce::MidiBuffer in;
        for (size_t i = 0; i < msgs.size(); ++i)
            in.addEvent (msgs[i], (int) i * 30);
        f.tracker.scanMidi (in, f.events, f.state);
        EXPECT_EQ (f.state.running, c.running) << c.notes;
        EXPECT_EQ (f.state.mode, 0);
        EXPECT_EQ (f.state.sampleOffset, (c.notes - 1) * 30 - 10 < 0 ? 0 : (c.notes - 1) * 30 - 10);
    }
}

TEST (EngineMidiInput, HoldModeRunsWhileTheNoteIsHeld)
{
    Fixture f;
    f.set ("mtrig_onoff", 1.0f);
    f.set ("mtrig_mode", 1.0f);
    f.scan ({ noteOn (48) });
    EXPECT_TRUE (f.state.running);
    f.scan ({});
    EXPECT_TRUE (f.state.running) << "stays running across blocks";
    f.scan ({ noteOff (48) });
    EXPECT_FALSE (f.state.running);
    f.scan ({ noteOn (48) });
    f.scan ({ noteOn (48, 0) });
    EXPECT_FALSE (f.state.running) << "velocity 0 stops";
    f.scan ({ noteOn (47), noteOn (49) });
    EXPECT_FALSE (f.state.running) << "other notes do nothing";
}

TEST (EngineMidiInput, TriggerOffReportsModeMinusOneButHoldReleaseStillClears)
{
    Fixture f;
    f.set ("mtrig_onoff", 1.0f);
    f.set ("mtrig_mode", 1.0f);
    f.scan ({ noteOn (48) });
    ASSERT_TRUE (f.tracker.running);

    f.set ("mtrig_onoff", 0.0f);
    f.scan ({ noteOn (48) });
    EXPECT_EQ (f.state.mode, -1);
    EXPECT_FALSE (f.state.running);
    EXPECT_TRUE (f.tracker.running) << "a note-on does nothing while the trigger is off";

    f.scan ({ noteOff (48) });
    EXPECT_FALSE (f.tracker.running);
    f.set ("mtrig_onoff", 1.0f);
    f.scan ({});
    EXPECT_FALSE (f.state.running) << "switched on later, it starts stopped";
}

TEST (EngineMidiInput, TranspositionNotes)
{
    Fixture f;
    EXPECT_TRUE (f.scan ({ noteOn (72) }));
    EXPECT_TRUE (f.events.empty()) << "off by default";

    f.set ("transp_miditp", 1.0f);
    f.scan ({ noteOn (59), noteOn (60), noteOn (72), noteOn (84), noteOn (85), noteOff (70), noteOn (66, 0) });
    ASSERT_EQ (f.events.size(), 3u);
    EXPECT_EQ (f.events[0].transpose, 0);
    EXPECT_EQ (f.events[1].transpose, 12);
    EXPECT_EQ (f.events[1].sampleOffset, 22);
    EXPECT_EQ (f.events[2].transpose, 24);

    EXPECT_FALSE (f.scan ({})) << "an empty buffer reports no event";
}

TEST (EngineMidiInput, AFullEventListKeepsTheLatestWithoutGrowing)
{
    Fixture f;
    f.set ("transp_miditp", 1.0f);
    f.events.clear();
    f.events.shrink_to_fit();
    f.events.reserve (4);
    const auto capacity = f.events.capacity();
    juce::MidiBuffer in;
    for (int i = 0; i < 10; ++i)
        in.addEvent (noteOn (60 + i), i);
    f.tracker.scanMidi (in, f.events, f.state);
    EXPECT_EQ (f.events.capacity(), capacity);
    ASSERT_EQ (f.events.size(), capacity);
    EXPECT_EQ (f.events.back().transpose, 9);
}

TEST (EngineMidiInput, SettingsById)
{
    MidiTriggerSettings s;
    s.initIds();
    EXPECT_TRUE (s.trySetValueByName ("mtrig_mode", 1.7f));
    EXPECT_EQ (s.triggerMode.load(), 1);
    EXPECT_TRUE (s.trySetValueByName ("mtrig_onoff", 0.2f));
    EXPECT_TRUE (s.triggerOn.load());
    EXPECT_TRUE (s.trySetValueByName ("transp_miditp", 1.0f));
    EXPECT_TRUE (s.midiTransposeOn.load());
    EXPECT_FALSE (s.trySetValueByName ("transp_tp", 1.0f));
    s.setValueByName ("mtrig_mode", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (s.triggerMode.load(), 0);
}
