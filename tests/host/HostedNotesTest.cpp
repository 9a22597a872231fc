// The notes the hosted VST3 sends under an exact transport (sample position
// and the quarter-note position computed from it without rounding).
//
// The same test program is built for Windows and run there against the
// Windows build of the plug-in: when QO_NOTE_LIST_OUT names a folder, the
// lists are written into it as text; when QO_NOTE_LIST_REFERENCE names one,
// the lists must equal the ones found there. Builds that define
// QO_NOTE_LIST_REFERENCE_REQUIRED fail when a reference list is missing.
#include <gtest/gtest.h>
#include <cstdlib>
#include <map>
#include "host/HostedPlugin.h"
#include "core/ParameterDefinitionTable.h"

namespace
{
class ExactTransport : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
        info.setTimeInSamples (sample);
        info.setPpqPosition ((double) sample * bpm / (60.0 * sampleRate));
        return info;
    }

    double sampleRate = 44100.0;
    double bpm = 120.0;
    juce::int64 sample = 0;
    bool playing = true;
};

using Settings = std::vector<std::pair<juce::String, float>>;

// Three blocks of different sizes, multipliers and directions with ties, rests,
// shifts, gates and velocities; swing, scaler, transposer and a chainer of six
// steps with a rest. Nothing random: forward and backward directions only,
// every probability at 1.
Settings busyPattern()
{
    Settings s = {
        { "bc_seqsize", 5.0f }, { "bc_stpblk4", 1.0f }, { "bc_stpblk5", 9.0f }, { "bc_stpblk6", 2.0f },
        { "global_swg", 1.6f }, { "scaler_n_scale", 4.0f }, { "scaler_n_root", 3.0f }, { "transp_tp", 15.0f },
        { "blk1_seqsize", 7.0f }, { "blk1_seqdiv", 3.0f },
        { "blk2_seqsize", 4.0f }, { "blk2_seqdiv", 1.0f }, { "blk2_seqdir", 1.0f },
        { "blk3_seqsize", 5.0f }, { "blk3_seqdiv", 0.0f }, { "blk3_seqdir", 1.0f },
    };
    for (int b = 1; b <= 3; ++b)
        for (int step = 1; step <= 8; ++step)
        {
            const juce::String prefix = "blk" + juce::String (b) + "_";
            const juce::String n (step);
            s.push_back ({ prefix + "pitch_stp" + n, (float) ((step * 5 + b) % 12) });
            s.push_back ({ prefix + "oct_stp" + n, (float) ((step + b) % 5) });
            s.push_back ({ prefix + "tie_stp" + n, (step + b) % 4 == 0 ? 1.0f : 0.0f });
            s.push_back ({ prefix + "onoff_stp" + n, (step * b) % 7 == 3 ? 0.0f : 1.0f });
            s.push_back ({ prefix + "shift_stp" + n, (float) ((step * 3 + b) % 5) * 0.25f });
            s.push_back ({ prefix + "gate_stp" + n, 0.3f + 0.1f * (float) ((step + b) % 7) });
            s.push_back ({ prefix + "vel_stp" + n, 0.2f + 0.1f * (float) step });
        }
    return s;
}

struct Pattern
{
    const char* name;
    Settings settings;
    double seconds;
    double sampleRate = 44100.0;
};

std::vector<Pattern> patterns()
{
    // The busy one runs past the chainer's 64-step cycle.
    return { { "default", {}, 8.0 }, { "busy", busyPattern(), 36.0 } };
}

bool applySettings (juce::AudioPluginInstance& instance, const Settings& settings)
{
    ParameterDefinitionTable table;
    for (const auto& [id, value] : settings)
    {
        const int index = table.ids.indexOf (id);
        const auto key = juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu);
        juce::AudioProcessorParameter* target = nullptr;
        for (auto* p : instance.getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
                if (hosted->getParameterID() == key)
                    target = p;
        if (index < 0 || target == nullptr)
        {
            ADD_FAILURE() << "no parameter " << id;
            return false;
        }
        target->setValueNotifyingHost (table.getRange (index).convertTo0to1 (value));
    }
    return true;
}

// Every step of the three blocks at full gate: each note ends in the sample
// where the next begins, inside a block and where the chainer hands one block
// over to the next (to another pitch, and from block 2 to 3 to the same one).
// Step 3 of block 3 is too quiet to send a note.
Settings legatoPattern()
{
    Settings s;
    const int pitches[3][4] = { { 0, 2, 4, 5 }, { 7, 9, 11, 2 }, { 2, 4, 0, 9 } };
    for (int b = 1; b <= 3; ++b)
        for (int step = 1; step <= 4; ++step)
        {
            const juce::String prefix = "blk" + juce::String (b) + "_";
            s.push_back ({ prefix + "gate_stp" + juce::String (step), 1.0f });
            s.push_back ({ prefix + "pitch_stp" + juce::String (step), (float) pitches[b - 1][step - 1] });
        }
    s.push_back ({ "blk3_vel_stp3", 0.002f });
    return s;
}

// One line per note event: absolute sample, on/off, channel, note, velocity.
juce::String renderNotes (const Pattern& pattern, int blockSize)
{
    auto instance = qohost::loadVst3();
    if (instance == nullptr)
    {
        ADD_FAILURE() << "the VST3 did not load";
        return {};
    }

    ExactTransport transport;
    transport.sampleRate = pattern.sampleRate;
    instance->setPlayHead (&transport);
    instance->setPlayConfigDetails (0, 2, transport.sampleRate, blockSize);
    instance->prepareToPlay (transport.sampleRate, blockSize);
    if (! applySettings (*instance, pattern.settings))
        return {};

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    // The settings reach the plug-in with the next blocks and its message
    // thread: let both happen, with the transport stopped, before playing.
    transport.playing = false;
    for (int i = 0; i < 4; ++i)
    {
        buffer.clear();
        midi.clear();
        instance->processBlock (buffer, midi);
        qohost::pumpMessages (20);
    }
    transport.playing = true;

    juce::String lines;
    const auto total = (juce::int64) (pattern.seconds * transport.sampleRate);
    while (transport.sample < total)
    {
        buffer.clear();
        midi.clear();
        instance->processBlock (buffer, midi);
        for (const auto m : midi)
        {
            const auto msg = m.getMessage();
            const auto sample = transport.sample + m.samplePosition;
            if (msg.isNoteOnOrOff() && sample < total)
                lines << juce::String (sample) << (msg.isNoteOn() ? " on " : " off ")
                      << msg.getChannel() << " " << msg.getNoteNumber() << " " << (int) msg.getVelocity() << "\n";
        }
        transport.sample += blockSize;
    }
    instance->releaseResources();
    return lines;
}

juce::File folderFromEnvironment (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr && *value != 0 ? juce::File (juce::String::fromUTF8 (value)) : juce::File();
}

// The first line where two lists part, for the failure message.
juce::String firstDifference (const juce::String& expected, const juce::String& actual)
{
    juce::StringArray a, b;
    a.addLines (expected);
    b.addLines (actual);
    for (int i = 0; i < juce::jmax (a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return "line " + juce::String (i + 1) + ": expected \"" + a[i] + "\", got \"" + b[i] + "\"";
    return {};
}
} // namespace

TEST (HostedNotes, DefaultPatternStartsOnEverySixteenth)
{
    // At 120 BPM and 44.1 kHz a sixteenth is 5512.5 samples; the default
    // pattern plays middle C on the first steps of block 1.
    const auto lines = renderNotes (patterns()[0], 512);
    juce::StringArray ons;
    for (const auto& line : juce::StringArray::fromLines (lines))
        if (line.contains (" on "))
            ons.add (line.upToLastOccurrenceOf (" ", false, false)); // without the velocity
    ASSERT_GE (ons.size(), 3) << lines;
    EXPECT_EQ (ons[0], "0 on 1 60");
    EXPECT_EQ (ons[1], "5512 on 1 60");
    EXPECT_EQ (ons[2], "11025 on 1 60");
}

TEST (HostedNotes, SameNotesAsTheReference)
{
    const auto out = folderFromEnvironment ("QO_NOTE_LIST_OUT");
    const auto reference = folderFromEnvironment ("QO_NOTE_LIST_REFERENCE");

    for (const auto& pattern : patterns())
    {
        const auto lines = renderNotes (pattern, 512);
        ASSERT_TRUE (lines.isNotEmpty()) << pattern.name;

        const auto fileName = juce::String ("notes-") + pattern.name + ".txt";
        if (out != juce::File())
        {
            ASSERT_TRUE (out.createDirectory());
            ASSERT_TRUE (out.getChildFile (fileName).replaceWithText (lines, false, false, "\n"));
        }

        const auto expectedFile = reference.getChildFile (fileName);
        if (reference != juce::File() && expectedFile.existsAsFile())
            EXPECT_EQ (firstDifference (expectedFile.loadFileAsString(), lines), juce::String())
                << pattern.name << " differs from " << expectedFile.getFullPathName();
       #ifdef QO_NOTE_LIST_REFERENCE_REQUIRED
        else
            ADD_FAILURE() << "no reference list " << expectedFile.getFullPathName();
       #endif
    }
}

// Whatever the host's buffer size: every note-on at the same sample with the
// same pitch and velocity, in the same order; in every sample the note-offs
// before the note-ons; a note-on only of a silent pitch, a note-off only of a
// sounding one.
// Where a short or tied note ends follows the buffer boundaries (a note lasts
// at least 50 samples past its own audio block, and a tied note's remaining
// length is kept from the block in which it began), so only the default
// pattern, whose notes are all long and untied, must match to the last event.
TEST (HostedNotes, SameNoteOnsForEveryHostBufferSize)
{
    struct Event
    {
        juce::String sample, on, rest;   // rest: channel, note, velocity
    };
    auto eventsOf = [] (const juce::String& lines)
    {
        std::vector<Event> events;
        for (const auto& line : juce::StringArray::fromLines (lines.trimEnd()))
        {
            const auto t = juce::StringArray::fromTokens (line, " ", "");
            events.push_back ({ t[0], t[1], t.joinIntoString (" ", 2) });
        }
        return events;
    };
    auto noteOns = [] (const std::vector<Event>& events)
    {
        juce::String ons;
        for (const auto& e : events)
            if (e.on == "on")
                ons << e.sample << " " << e.rest << "\n";
        return ons;
    };

    for (const auto& pattern : patterns())
    {
        const auto reference = renderNotes (pattern, 512);
        const auto referenceOns = noteOns (eventsOf (reference));
        ASSERT_GT (referenceOns.length(), 0) << pattern.name;

        for (int blockSize : { 100, 441, 1024 })
        {
            SCOPED_TRACE (juce::String (pattern.name) + " at " + juce::String (blockSize) + " samples a block");
            const auto lines = renderNotes (pattern, blockSize);
            const auto events = eventsOf (lines);
            EXPECT_EQ (firstDifference (referenceOns, noteOns (events)), juce::String());
            if (juce::String (pattern.name) == "default")
                EXPECT_EQ (firstDifference (reference, lines), juce::String());

            std::map<juce::String, int> sounding;
            juce::String problem;
            for (size_t i = 0; i < events.size() && problem.isEmpty(); ++i)
            {
                const auto& e = events[i];
                const auto pitch = e.rest.upToLastOccurrenceOf (" ", false, false);
                auto& count = sounding[pitch];
                if (e.on == "off" && i > 0 && events[i - 1].sample == e.sample && events[i - 1].on == "on")
                    problem = "note-off after a note-on in sample " + e.sample;
                else if (e.on == "on" && count > 0)
                    problem = "note-on of a sounding pitch in sample " + e.sample;
                else if (e.on == "off" && count == 0)
                    problem = "note-off of a silent pitch in sample " + e.sample;
                count += e.on == "on" ? 1 : -1;
            }
            EXPECT_EQ (problem, juce::String());
        }
    }
}

TEST (HostedNotes, NoteOffsComeBeforeNoteOnsInEverySample)
{
    // 44.1 kHz: notes meet inside block 1 (5512); 48 kHz: every step is 6000
    // samples, so notes meet at every step and hand-over, and with buffers of
    // 500 and 1000 also on buffer boundaries.
    struct Case
    {
        double sampleRate;
        std::vector<int> blockSizes;
    };
    const Case cases[] = { { 44100.0, { 64, 512 } }, { 48000.0, { 64, 441, 500, 512, 1000, 2048 } } };

    for (const auto& c : cases)
    {
        const Pattern pattern { "legato", legatoPattern(), 7.0, c.sampleRate };
        juce::String reference;
        for (int blockSize : c.blockSizes)
        {
            SCOPED_TRACE (juce::String (c.sampleRate) + " Hz, buffer " + juce::String (blockSize));
            const auto lines = renderNotes (pattern, blockSize);
            ASSERT_TRUE (lines.isNotEmpty());

            // Per sample: no note-off after a note-on, no note-on of a pitch
            // that sounds, no note-off of a pitch that does not, no velocity 0.
            std::map<int, int> sounding;
            juce::String previousSample, problem;
            bool onSeen = false;
            int meetings = 0;
            for (const auto& line : juce::StringArray::fromLines (lines.trimEnd()))
            {
                const auto t = juce::StringArray::fromTokens (line, " ", "");
                const bool on = t[1] == "on";
                const int note = t[3].getIntValue();
                if (t[0] != previousSample)
                    onSeen = false;
                else if (! on && onSeen && problem.isEmpty())
                    problem = "note-off after a note-on: " + line;
                else if (on && ! onSeen)
                    ++meetings;
                previousSample = t[0];
                onSeen = onSeen || on;

                auto& count = sounding[note];
                if (problem.isEmpty() && on && count > 0)
                    problem = "note-on of a sounding pitch: " + line;
                if (problem.isEmpty() && ! on && count == 0)
                    problem = "note-off of a silent pitch: " + line;
                if (problem.isEmpty() && on && t[4].getIntValue() == 0)
                    problem = "note-on of velocity 0: " + line;
                count += on ? 1 : -1;
            }
            EXPECT_EQ (problem, juce::String());
            if (c.sampleRate == 48000.0)
            {
                EXPECT_GE (meetings, 20) << "notes that end where the next begins";
                EXPECT_TRUE (lines.contains ("24000 off 1 65 0\n24000 on 1 67 ")) << "block 1 to block 2";
                EXPECT_TRUE (lines.contains ("48000 off 1 62 0\n48000 on 1 62 ")) << "block 2 to block 3";
            }
            else
            {
                EXPECT_TRUE (lines.contains ("5512 off 1 60 0\n5512 on 1 62 ")) << lines.substring (0, 200);
            }

            // The same notes whatever the buffer size.
            if (reference.isEmpty())
                reference = lines;
            else
                EXPECT_EQ (firstDifference (reference, lines), juce::String());
        }
    }
}
