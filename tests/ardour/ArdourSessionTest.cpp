// The built plug-in played in a real host: Debian's Ardour, headless through
// ardour7-lua with its Dummy backend. The MIDI it sends there must match what
// the same pattern gives through JUCE's hosting with an exact play head. Ardour
// hands the plug-in a song position rounded to 1/1920 quarter note at every
// audio block, so the onsets may differ by that rounding, and by nothing else;
// also in a loop, where Ardour splits its cycle at the loop end.
#include <gtest/gtest.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <future>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <functional>
#include <thread>
#include <vector>
#include "host/HostedPlugin.h"
#include "core/ParameterDefinitionTable.h"
#include "QoArdourScripts.h"

namespace
{
const char* const pluginName = "QO-KTR2 free";

struct Setting
{
    double sampleRate;
    double bpm;
    int bufferSize;
    double loopStart = 0.0, loopEnd = 0.0;   // quarter notes; a loop when the end is above the start

    bool loops() const { return loopEnd > loopStart; }
    double samplesPerQuarter() const { return sampleRate * 60.0 / bpm; }
    // Ardour puts a loop point on the sample at or before it.
    long long loopStartSample() const { return (long long) std::floor (loopStart * samplesPerQuarter()); }
    long long loopEndSample() const { return (long long) std::floor (loopEnd * samplesPerQuarter()); }
};

// Two tempi, sample rates and buffer sizes, 4 seconds each; and a control: at
// 93.75 bpm and 48 kHz a 1/1920 quarter note is exactly 16 samples, so every
// buffer of 512 starts on a whole tick and Ardour's positions are exact. There
// the notes must be the exact host's to the sample: a difference means the
// test's own setup (parameters, start, timing) is wrong, not the plug-in.
// Then a loop from quarter note 4 to 12, played from its start: the piece of
// Ardour's cycle before the second wrap is 2 samples long, so short that
// Ardour reports the loop end itself as its position.
const Setting settings[] = { { 48000.0, 93.75, 512 }, { 48000.0, 120.0, 512 }, { 44100.0, 137.0, 64 },
                             { 48000.0, 133.0, 32, 4.0, 12.0 } };
const double rollSeconds = 4.0;

// A roll runs 4 seconds; a loop two passes and two quarter notes.
long long rollSamples (const Setting& s)
{
    if (s.loops())
        return 2 * (s.loopEndSample() - s.loopStartSample()) + (long long) (2.0 * s.samplesPerQuarter());
    return (long long) std::llround (rollSeconds * s.sampleRate);
}

// Notes are compared up to just after a whole quarter note a quarter before
// the roll's end, away from every step onset.
long long comparedUpTo (const Setting& s)
{
    const double samplesPerQuarter = s.samplesPerQuarter();
    if (s.loops())
        return 2 * (s.loopEndSample() - s.loopStartSample()) + (long long) (1.04 * samplesPerQuarter);
    return (long long) ((std::floor (rollSeconds * s.sampleRate / samplesPerQuarter) - 1.0 + 0.04) * samplesPerQuarter);
}

bool positionsAreExact (const Setting& s)
{
    const double samplesPerTick = s.sampleRate * 60.0 / s.bpm / 1920.0;
    const double ticksPerBuffer = s.bufferSize / samplesPerTick;
    return ! s.loops() && samplesPerTick == std::floor (samplesPerTick) && ticksPerBuffer == std::floor (ticksPerBuffer);
}

// A pattern that uses all three blocks, each with its own pitches, size and
// clock multiplier, a shifted step and different gates and velocities; the
// chainer plays them in an order that is not the default one. Nothing random.
std::vector<std::pair<juce::String, float>> pattern()
{
    std::vector<std::pair<juce::String, float>> p;
    const int chain[] = { 1, 2, 3, 1, 3, 2, 2, 3 };
    for (int s = 0; s < 8; ++s)
        p.push_back ({ "bc_stpblk" + juce::String (s + 1), (float) (chain[s] - 1) });

    // Block 1: four 16ths.
    const int pitches1[] = { 0, 2, 4, 5 };
    for (int s = 0; s < 4; ++s)
        p.push_back ({ "blk1_pitch_stp" + juce::String (s + 1), (float) pitches1[s] });
    p.push_back ({ "blk1_gate_stp2", 0.25f });
    p.push_back ({ "blk1_vel_stp1", 0.5f });

    // Block 2: three steps at multiplier 2, six notes per chainer step.
    p.push_back ({ "blk2_seqsize", 2.0f });
    p.push_back ({ "blk2_seqdiv", 1.0f });
    const int pitches2[] = { 7, 9, 11 };
    for (int s = 0; s < 3; ++s)
        p.push_back ({ "blk2_pitch_stp" + juce::String (s + 1), (float) pitches2[s] });
    p.push_back ({ "blk2_oct_stp3", 3.0f });

    // Block 3: two 8ths an octave down, the second one shifted late.
    p.push_back ({ "blk3_seqsize", 1.0f });
    p.push_back ({ "blk3_pitch_stp2", 5.0f });
    p.push_back ({ "blk3_oct_stp1", 1.0f });
    p.push_back ({ "blk3_oct_stp2", 1.0f });
    p.push_back ({ "blk3_gate_stp1", 0.8f });
    p.push_back ({ "blk3_shift_stp2", 0.75f });
    return p;
}

struct IndexedValue
{
    int index;
    float normalised;
};

std::vector<IndexedValue> patternByIndex()
{
    ParameterDefinitionTable table;
    std::vector<IndexedValue> result;
    for (auto& [id, plain] : pattern())
    {
        int index = -1;
        for (int i = 0; i < 320 && index < 0; ++i)
            if (table.getId (i) == id)
                index = i;
        if (index < 0)
            ADD_FAILURE() << "no parameter " << id;
        else
            result.push_back ({ index, table.getRange (index).convertTo0to1 (plain) });
    }
    return result;
}

// One note as a receiving synth sees it.
struct Note
{
    long long on = 0;
    long long off = -1;   // -1 while it still sounds
    int pitch = 0;
    int velocity = 0;
    int channel = 0;
};

struct RawEvent
{
    long long sample;
    int status, data1, data2;
};

// Pairs note-ons with their note-offs in time order. A note-on of a pitch that
// still sounds is recorded as a fault: a synth cannot tell the two apart.
std::vector<Note> notesFrom (std::vector<RawEvent> events, juce::StringArray& overlaps)
{
    std::stable_sort (events.begin(), events.end(), [] (const RawEvent& a, const RawEvent& b) { return a.sample < b.sample; });
    std::vector<Note> notes;
    std::map<std::pair<int, int>, size_t> sounding;
    for (auto& e : events)
    {
        const int type = e.status & 0xf0;
        const int channel = (e.status & 0x0f) + 1;
        const bool isOn = type == 0x90 && e.data2 > 0;
        const bool isOff = type == 0x80 || (type == 0x90 && e.data2 == 0);
        const auto key = std::make_pair (channel, e.data1);
        if (isOff)
        {
            if (auto it = sounding.find (key); it != sounding.end())
            {
                notes[it->second].off = e.sample;
                sounding.erase (it);
            }
        }
        else if (isOn)
        {
            if (auto it = sounding.find (key); it != sounding.end())
            {
                overlaps.add ("note-on " + juce::String (e.data1) + " at " + juce::String (e.sample)
                              + " while the one from " + juce::String (notes[it->second].on) + " sounds");
                notes[it->second].off = e.sample;
                sounding.erase (it);
            }
            sounding[key] = notes.size();
            notes.push_back ({ e.sample, -1, e.data1, e.data2, channel });
        }
    }
    return notes;
}

//==============================================================================
// The reference: the same built plug-in through JUCE's hosting, with a play
// head that gives the exact position of every block's first sample.
class ExactPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override { return info; }
    PositionInfo info;
};

juce::AudioProcessorParameter* hostedParameter (juce::AudioPluginInstance& instance, const juce::String& format, int index)
{
    ParameterDefinitionTable table;
    // JUCE's VST3 client derives a parameter's id from the hash of its string
    // id; a VST2 parameter is known by its index.
    const auto wanted = format == "VST3" ? juce::String ((juce::uint32) table.getId (index).hashCode() & 0x7fffffffu)
                                         : juce::String (index);
    for (auto* p : instance.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (hosted->getParameterID() == wanted)
                return p;
    return nullptr;
}

std::vector<RawEvent> renderReference (const juce::String& format, const juce::File& file, const Setting& s,
                                       long long samples, juce::String& error)
{
    auto instance = qohost::load (format, file, s.sampleRate, s.bufferSize);
    if (instance == nullptr)
    {
        error = "JUCE could not load the " + format;
        return {};
    }
    ExactPlayHead head;
    instance->setPlayHead (&head);
    instance->setPlayConfigDetails (0, 2, s.sampleRate, s.bufferSize);
    instance->prepareToPlay (s.sampleRate, s.bufferSize);

    for (auto& v : patternByIndex())
    {
        auto* p = hostedParameter (*instance, format, v.index);
        if (p == nullptr)
        {
            error = "no hosted parameter " + juce::String (v.index);
            return {};
        }
        p->setValueNotifyingHost (v.normalised);
    }

    juce::AudioBuffer<float> buffer (2, s.bufferSize);
    juce::MidiBuffer midi;
    std::vector<RawEvent> events;
    const double samplesPerQuarter = s.samplesPerQuarter();
    head.info.setBpm (s.bpm);
    head.info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    head.info.setIsLooping (s.loops());
    if (s.loops())
        head.info.setLoopPoints (juce::AudioPlayHead::LoopPoints { s.loopStart, s.loopEnd });

    // A few stopped blocks take the parameter values in, as the idle engine
    // does before a roll; then play from the start (of the loop), in cycles
    // of the buffer size. Like Ardour, a loop splits the cycle that reaches
    // its end there and goes on with the rest of the cycle from its start.
    long long position = s.loops() ? s.loopStartSample() : 0;
    for (long long cycle = -4LL * s.bufferSize; cycle < samples; cycle += s.bufferSize)
    {
        const bool rolling = cycle >= 0;
        for (int done = 0; done < s.bufferSize;)
        {
            int piece = s.bufferSize - done;
            if (rolling && s.loops())
                piece = (int) juce::jmin ((long long) piece, s.loopEndSample() - position);

            head.info.setIsPlaying (rolling);
            head.info.setTimeInSamples (position);
            const double ppq = (double) position / samplesPerQuarter;
            head.info.setPpqPosition (ppq);
            head.info.setPpqPositionOfLastBarStart (std::floor (ppq / 4.0) * 4.0);
            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, piece);
            view.clear();
            midi.clear();
            instance->processBlock (view, midi);
            for (const auto meta : midi)
            {
                const auto* d = meta.data;
                if (rolling && meta.numBytes >= 3)
                    events.push_back ({ cycle + done + meta.samplePosition, d[0], d[1], d[2] });
            }

            done += piece;
            if (rolling)
            {
                position += piece;
                if (s.loops() && position == s.loopEndSample())
                    position = s.loopStartSample();
            }
        }
    }
    instance->releaseResources();
    return events;
}

//==============================================================================
// The Ardour side.
juce::File findArdourLua()
{
    for (auto dir : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin"), ":", ""))
    {
        juce::File f = juce::File (dir).getChildFile ("ardour7-lua");
        if (dir.isNotEmpty() && f.existsAsFile())
            return f;
    }
    return {};
}

// Runs a child process to its end or until the deadline; returns its output.
juce::String runChild (const juce::StringArray& command, int timeoutMs, bool& finished)
{
    juce::ChildProcess child;
    finished = false;
    if (! child.start (command))
        return "cannot start " + command[0];
    // The output is read to its end on another thread, so that a child that
    // hangs can be killed here; killing it ends the reading.
    auto reading = std::async (std::launch::async, [&child] { return child.readAllProcessOutput(); });
    const bool inTime = reading.wait_for (std::chrono::milliseconds (timeoutMs)) == std::future_status::ready;
    if (! inTime)
        child.kill();
    const auto output = reading.get();
    finished = inTime && child.waitForProcessToFinish (5000);
    return output;
}

// Where the logs of Ardour's runs are kept when a run fails (the test's HOME
// is removed when the test program ends).
juce::File keptLogFolder()
{
    return juce::File (QO_ARDOUR_LOG_DIR);
}

// What one ardour7-lua run gave: the stage it reached (scan, instantiate,
// roll, capture), and on failure what went wrong there.
struct ArdourRun
{
    juce::String stage = "start";
    juce::String error;
    // Ardour itself did not get going (no engine, no session, no roll): such
    // a run may be tried again. A run that played is never repeated.
    bool startUpFailed = false;
    juce::File log;
    std::vector<RawEvent> events;
    juce::StringArray params;
    long long reached = 0;   // the samples the roll ran
    long long loopStart = -1, loopEnd = -1;   // the loop range in session samples, in a loop
};

// A home folder for Ardour with the built plug-in copied into it, scanned, and
// the logger script in Ardour's script folder.
struct ArdourHome
{
    juce::File home;
    juce::String format;   // "VST3" or "VST"
    juce::String problem;

    juce::StringArray environment() const
    {
        return { "env", "-u", "XDG_CONFIG_HOME", "-u", "XDG_CACHE_HOME", "-u", "XDG_DATA_HOME",
                 "HOME=" + home.getFullPathName(),
                 "LXVST_PATH=" + home.getChildFile (".vst").getFullPathName(),
                 "VST3_PATH=" + home.getChildFile (".vst3").getFullPathName() };
    }

    ArdourHome (const juce::File& folder, const juce::String& formatName) : home (folder), format (formatName)
    {
        home.getChildFile (".config/ardour7/scripts").createDirectory();
        juce::File (QO_ARDOUR_LOGGER_SCRIPT).copyFileTo (home.getChildFile (".config/ardour7/scripts/qo_midi_logger.lua"));

        juce::File copied;
        juce::String scanner;
        if (format == "VST3")
        {
            copied = home.getChildFile (".vst3").getChildFile (qohost::builtVst3Bundle().getFileName());
            copied.getParentDirectory().createDirectory();
            qohost::builtVst3Bundle().copyDirectoryTo (copied);
            scanner = "/usr/lib/ardour7/ardour-vst3-scanner";
        }
        else
        {
            copied = home.getChildFile (".vst").getChildFile (qohost::builtVst2File().getFileName());
            copied.getParentDirectory().createDirectory();
            qohost::builtVst2File().copyFileTo (copied);
            scanner = "/usr/lib/ardour7/ardour-vst-scanner";
        }

        // Ardour takes a cache entry as valid only when the plug-in file is
        // older than it in whole seconds: date the copy back.
        const auto past = juce::Time::getCurrentTime() - juce::RelativeTime::hours (1);
        if (format == "VST3")
            for (auto& f : copied.findChildFiles (juce::File::findFilesAndDirectories, true))
                f.setLastModificationTime (past);
        copied.setLastModificationTime (past);

        // Headless Ardour only reads its plug-in cache: scan the copy by its absolute path.
        auto command = environment();
        command.addArray ({ "LD_LIBRARY_PATH=/usr/lib/ardour7", scanner, "-q", copied.getFullPathName() });
        bool finished = false;
        const auto output = runChild (command, 180000, finished);
        if (! finished)
        {
            const auto log = keptLogFolder().getChildFile (format + "-scan.log");
            log.getParentDirectory().createDirectory();
            log.replaceWithText (command.joinIntoString (" ") + "\n\n" + output);
            problem = "stage scan failed: the scanner did not finish in 180 s; log kept in "
                      + log.getFullPathName() + "; its output ends with:\n" + output.getLastCharacters (2000);
        }
    }

    // Plays the pattern in a new session (mode "roll"), saves a new session
    // without playing ("save"), or plays the loop of a saved one ("loop").
    ArdourRun play (const Setting& s, long long samples, const juce::String& name, const juce::String& mode = "roll",
                    const juce::String& sessionName = {}) const
    {
        ArdourRun run;
        juce::StringArray params;
        for (auto& v : patternByIndex())
            params.add (juce::String (v.index) + "=" + juce::String (v.normalised, 6));

        const auto sessionDir = home.getChildFile ("sessions").getChildFile (sessionName.isEmpty() ? name : sessionName);
        const auto resultFile = home.getChildFile (name + ".txt");
        auto command = environment();
        command.addArray ({ findArdourLua().getFullPathName(), QO_ARDOUR_PLAY_SCRIPT,
                            format == "VST3" ? "VST3" : "LXVST", pluginName, sessionDir.getFullPathName(),
                            juce::String ((int) s.sampleRate), juce::String (s.bpm), juce::String (s.bufferSize),
                            juce::String (samples), resultFile.getFullPathName(), params.joinIntoString (","), mode });
        bool finished = false;
        // The script's own waits end well before this deadline.
        const auto output = runChild (command, 300000, finished);
        const auto result = resultFile.loadFileAsString();

        bool done = false;
        const auto lines = juce::StringArray::fromLines (result);
        for (auto& line : lines)
        {
            auto t = juce::StringArray::fromTokens (line, " ", "");
            if (t[0] == "STAGE")
                run.stage = t[1];
            else if (t[0] == "EVENT" && t.size() == 5)
                run.events.push_back ({ t[1].getLargeIntValue(), t[2].getIntValue(), t[3].getIntValue(), t[4].getIntValue() });
            else if (t[0] == "PARAM")
                run.params.add (line);
            else if (t[0] == "LOOP")
            {
                run.loopStart = t[1].getLargeIntValue();
                run.loopEnd = t[2].getLargeIntValue();
            }
            else if (t[0] == "DONE")
            {
                done = true;
                run.reached = t[4].getLargeIntValue();
                if (t[1].getIntValue() != (int) s.sampleRate || t[2].getIntValue() != s.bufferSize)
                    run.error = "Ardour ran at " + t[1] + " Hz with blocks of " + t[2] + " samples";
                else if (mode != "save" && run.reached < samples)
                    run.error = "the roll ran " + t[4] + " of " + juce::String (samples) + " samples";
            }
            else if (t[0] == "ERROR")
            {
                run.stage = t[1];
                run.error = t.joinIntoString (" ", 2);
                // Ardour did not get going, or never began to roll: the
                // plug-in played nothing yet.
                run.startUpFailed = run.stage == "start" || run.error.startsWith ("the roll did not start")
                                    || run.error.startsWith ("the engine ran");
            }
        }
        if (lines[0].startsWith ("RUN ") && lines[0] != "RUN " + mode + " " + resultFile.getFullPathName())
        {
            // Another process wrote over this run's result file: the run's own
            // result is lost, whatever it played; it is tried again.
            run = {};
            run.error = "the result file holds another run's output (" + lines[0] + ")";
            run.startUpFailed = true;
        }
        else if (run.error.isEmpty() && ! done)
        {
            run.error = finished ? "ardour7-lua ended without a result" : "ardour7-lua did not finish in 300 s";
            // A crash or hang before the plug-in was in the session is
            // Ardour's start-up; later, it may be the plug-in's doing.
            run.startUpFailed = run.stage == "start";
        }

        // Every run's log is written; the test removes them when it passes.
        {
            run.log = keptLogFolder().getChildFile (format + "-" + name + ".log");
            run.log.getParentDirectory().createDirectory();
            run.log.replaceWithText (command.joinIntoString (" ") + "\n\n--- ardour7-lua output"
                                     + (finished ? juce::String() : juce::String (" (killed)")) + " ---\n" + output
                                     + "\n--- result file ---\n" + result);
        }
        return run;
    }

    // Plays the pattern; a run in which Ardour did not start up is tried again.
    ArdourRun playWithRetries (const Setting& s, long long samples, const juce::String& name) const
    {
        if (s.loops())
            return playLoop (s, samples, name);

        ArdourRun run;
        for (int attempt = 1; attempt <= 3; ++attempt)
        {
            run = play (s, samples, name + "-try" + juce::String (attempt));
            if (! run.startUpFailed)
                break;
        }
        return run;
    }

    // Lua cannot make a loop range: a saved session gets one in its file and
    // is played in a second ardour7-lua (one session per process). The events
    // come at session samples, which every pass repeats: they are put on the
    // time line of the samples the roll ran.
    ArdourRun playLoop (const Setting& s, long long samples, const juce::String& name) const
    {
        ArdourRun run;
        for (int attempt = 1; attempt <= 3; ++attempt)
        {
            const auto session = name + "-try" + juce::String (attempt);
            run = play (s, samples, session + "-save", "save", session);
            if (run.startUpFailed)
                continue;
            if (run.error.isNotEmpty())
                return run;
            run.log.deleteFile();   // the loop run's log tells the rest

            const auto file = home.getChildFile ("sessions").getChildFile (session).getChildFile ("run.ardour");
            auto text = file.loadFileAsString();
            const auto ticks = [] (double quarters) { return "b" + juce::String (juce::roundToInt (quarters * 1920.0)); };
            const juce::String locations = "<Locations><Location id=\"900001\" name=\"Loop\" start=\"" + ticks (s.loopStart)
                                           + "\" end=\"" + ticks (s.loopEnd)
                                           + "\" flags=\"IsAutoLoop,IsHidden\" locked=\"0\" timestamp=\"0\" cue=\"0\"/></Locations>";
            if (! text.contains ("<Locations/>") || ! file.replaceWithText (text.replace ("<Locations/>", locations)))
            {
                run.stage = "loop";
                run.error = "cannot add a loop range to " + file.getFullPathName();
                return run;
            }

            for (int loopAttempt = 1; loopAttempt <= 3; ++loopAttempt)
            {
                run = play (s, samples, session + "-loop" + juce::String (loopAttempt), "loop", session);
                if (! run.startUpFailed)
                    break;
            }
            break;
        }
        if (run.error.isNotEmpty())
            return run;

        if (run.loopStart != s.loopStartSample() || run.loopEnd != s.loopEndSample())
        {
            run.error = "Ardour loops from sample " + juce::String (run.loopStart) + " to " + juce::String (run.loopEnd)
                        + ", the reference from " + juce::String (s.loopStartSample()) + " to "
                        + juce::String (s.loopEndSample());
            return run;
        }
        long long passes = 0, previous = -1;
        for (auto& e : run.events)
        {
            if (e.sample < previous)
                ++passes;
            previous = e.sample;
            e.sample += passes * (run.loopEnd - run.loopStart) - run.loopStart;
        }
        return run;
    }
};

juce::String describeFailure (const ArdourRun& run)
{
    return "stage " + run.stage + " failed: " + run.error + "; Ardour's log is kept in " + run.log.getFullPathName()
           + "; it ends with:\n" + run.log.loadFileAsString().getLastCharacters (3000);
}

//==============================================================================
class ArdourSession : public ::testing::TestWithParam<const char*> {};

TEST_P (ArdourSession, PlaysTheSameNotesAsAnExactHost)
{
    const auto ardourLua = findArdourLua();
    if (! ardourLua.existsAsFile())
        GTEST_SKIP() << "ardour7-lua is not installed (Debian package ardour)";

    const juce::String format = GetParam();
    const auto pluginFile = format == "VST3" ? qohost::builtVst3Bundle() : qohost::builtVst2File();

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("ardour-" + format);
    for (auto& old : keptLogFolder().findChildFiles (juce::File::findFiles, false, format + "-*.log"))
        old.deleteFile();
    ArdourHome ardour (home, format);
    ASSERT_TRUE (ardour.problem.isEmpty()) << ardour.problem;

    // Both sessions play at once, each in its own ardour7-lua, while the
    // reference renders here.
    std::vector<ArdourRun> outcomes (std::size (settings));
    std::vector<std::thread> players;
    for (size_t i = 0; i < std::size (settings); ++i)
        players.emplace_back ([&, i] {
            const auto& s = settings[i];
            outcomes[i] = ardour.playWithRetries (s, rollSamples (s), "run" + juce::String ((int) i));
        });

    std::vector<std::vector<RawEvent>> references;
    for (auto& s : settings)
    {
        juce::String error;
        references.push_back (renderReference (format, pluginFile, s, rollSamples (s), error));
        EXPECT_TRUE (error.isEmpty()) << error;
    }
    for (auto& t : players)
        t.join();

    ParameterDefinitionTable table;
    const auto expectedParams = patternByIndex();
    for (size_t i = 0; i < std::size (settings); ++i)
    {
        const auto& s = settings[i];
        SCOPED_TRACE (format + " at " + juce::String (s.sampleRate) + " Hz, " + juce::String (s.bpm) + " bpm, buffer "
                      + juce::String (s.bufferSize)
                      + (s.loops() ? ", loop " + juce::String (s.loopStart) + " to " + juce::String (s.loopEnd) : juce::String())
                      + (positionsAreExact (s) ? " (exact positions: a difference here is a fault of the test's setup)" : ""));
        ASSERT_TRUE (outcomes[i].error.isEmpty()) << describeFailure (outcomes[i]);
        SCOPED_TRACE ("comparing what Ardour captured (stage capture); Ardour's log is kept in "
                      + outcomes[i].log.getFullPathName());

        // Ardour addressed the parameters meant and the plug-in took the values.
        ASSERT_EQ (outcomes[i].params.size(), (int) expectedParams.size());
        for (size_t k = 0; k < expectedParams.size(); ++k)
        {
            auto t = juce::StringArray::fromTokens (outcomes[i].params[(int) k], " ", "");
            EXPECT_EQ (t[1].getIntValue(), expectedParams[k].index);
            EXPECT_NEAR (t[2].getDoubleValue(), expectedParams[k].normalised, 1.0e-3) << outcomes[i].params[(int) k];
            const auto label = t.joinIntoString (" ", 3);
            const auto name = table.getName (expectedParams[k].index);
            EXPECT_TRUE (name.startsWith (label) && label.isNotEmpty()) << "Ardour's parameter " << t[1] << " is \"" << label
                                                                        << "\", expected \"" << name << "\"";
        }

        const double samplesPerQuarter = s.samplesPerQuarter();
        // Ardour's song position is rounded to 1/1920 quarter note.
        const long long tolerance = positionsAreExact (s) ? 0 : (long long) std::ceil (samplesPerQuarter / 1920.0);
        const long long cutoff = comparedUpTo (s);

        juce::StringArray refOverlaps, ardourOverlaps;
        auto expected = notesFrom (references[i], refOverlaps);
        auto played = notesFrom (outcomes[i].events, ardourOverlaps);
        EXPECT_TRUE (refOverlaps.isEmpty()) << refOverlaps.joinIntoString ("\n");
        EXPECT_TRUE (ardourOverlaps.isEmpty()) << ardourOverlaps.size() << " same-pitch overlaps in Ardour, first ones:\n"
                                               << juce::StringArray (ardourOverlaps.begin(), juce::jmin (5, ardourOverlaps.size())).joinIntoString ("\n");

        auto before = [cutoff] (std::vector<Note>& notes) {
            notes.erase (std::remove_if (notes.begin(), notes.end(), [cutoff] (const Note& n) { return n.on >= cutoff; }), notes.end());
        };
        before (expected);
        before (played);
        ASSERT_GT (expected.size(), 15u) << "the reference must play the pattern";

        juce::String firstDifference;
        int differences = 0;
        for (size_t k = 0; k < juce::jmax (expected.size(), played.size()); ++k)
        {
            juce::String problem;
            if (k >= played.size())
                problem = "missing: pitch " + juce::String (expected[k].pitch) + " at " + juce::String (expected[k].on);
            else if (k >= expected.size())
                problem = "extra: pitch " + juce::String (played[k].pitch) + " at " + juce::String (played[k].on);
            else
            {
                const auto& e = expected[k];
                const auto& p = played[k];
                const bool offComparable = e.off >= 0 && e.off < cutoff;
                if (p.pitch != e.pitch || p.channel != e.channel || std::abs (p.velocity - e.velocity) > 1
                    || std::abs (p.on - e.on) > tolerance
                    || (offComparable && (p.off < 0 || std::abs (p.off - e.off) > tolerance)))
                    problem = "expected pitch " + juce::String (e.pitch) + " vel " + juce::String (e.velocity) + " ch "
                              + juce::String (e.channel) + " " + juce::String (e.on) + ".." + juce::String (e.off)
                              + ", Ardour played pitch " + juce::String (p.pitch) + " vel " + juce::String (p.velocity) + " ch "
                              + juce::String (p.channel) + " " + juce::String (p.on) + ".." + juce::String (p.off);
            }
            if (problem.isNotEmpty())
            {
                if (differences++ == 0)
                    firstDifference = "note " + juce::String ((int) k) + ": " + problem;
            }
        }
        EXPECT_EQ (played.size(), expected.size()) << "notes before sample " << cutoff;
        EXPECT_EQ (differences, 0) << "tolerance " << tolerance << " samples; first difference at " << firstDifference;
    }

    if (! HasFailure())
        for (auto& run : outcomes)
            run.log.deleteFile();
}

//==============================================================================
// A saved session's view of the plug-in, in plain values of block 1's
// parameters 0..75: the plug-in's own values (its saved state: the current
// snapshot's values, as the plug-in holds them), Ardour's controls (the value
// each of its automation controls holds) and, for a VST3, Ardour's ports (its
// copy of the plug-in's values, which a reload hands back to the plug-in).
struct SavedPlugin
{
    std::map<int, double> state, controls, ports;
};

constexpr int blockOneParameters = 76;

std::optional<SavedPlugin> savedPlugin (const juce::File& sessionFile, juce::String& problem)
{
    const auto session = juce::parseXML (sessionFile);
    if (session == nullptr)
    {
        problem = "cannot read " + sessionFile.getFullPathName();
        return {};
    }
    std::function<const juce::XmlElement* (const juce::XmlElement&)> findProcessor = [&] (const juce::XmlElement& e) -> const juce::XmlElement*
    {
        if (e.hasTagName ("Processor") && (e.getStringAttribute ("type") == "vst3" || e.getStringAttribute ("type") == "lxvst"))
            return &e;
        for (auto* child : e.getChildIterator())
            if (auto* found = findProcessor (*child))
                return found;
        return nullptr;
    };
    std::function<const juce::XmlElement* (const juce::XmlElement&, const juce::String&)> findTag =
        [&] (const juce::XmlElement& e, const juce::String& tag) -> const juce::XmlElement*
    {
        for (auto* child : e.getChildIterator())
            if (child->hasTagName (tag))
                return child;
            else if (auto* found = findTag (*child, tag))
                return found;
        return nullptr;
    };

    const auto* processor = findProcessor (*session);
    const auto* chunk = processor != nullptr ? findTag (*processor, "chunk") : nullptr;
    if (chunk == nullptr)
    {
        problem = "no plug-in with a saved state in " + sessionFile.getFullPathName();
        return {};
    }
    juce::MemoryOutputStream decoded;
    if (! juce::Base64::convertFromBase64 (decoded, chunk->getAllSubText().trim()))
    {
        problem = "the plug-in's saved state is not base64 in " + sessionFile.getFullPathName();
        return {};
    }
    // The JUCE state sits inside the format's own wrapping.
    const auto data = decoded.getMemoryBlock();
    std::unique_ptr<juce::XmlElement> state;
    const auto* bytes = static_cast<const char*> (data.getData());
    for (size_t i = 0; i + 8 < data.getSize() && state == nullptr; ++i)
        if (juce::ByteOrder::littleEndianInt (bytes + i) == 0x21324356)
            state = juce::AudioProcessor::getXmlFromBinary (bytes + i, (int) (data.getSize() - i));
    if (state == nullptr)
    {
        problem = "no plug-in state in the saved chunk of " + sessionFile.getFullPathName();
        return {};
    }

    const ParameterDefinitionTable table;
    SavedPlugin saved;
    std::map<juce::uint32, int> byPortId;
    for (int index = 0; index < blockOneParameters; ++index)
    {
        const auto id = table.getId (index);
        if (state->hasAttribute (id))
            saved.state[index] = state->getDoubleAttribute (id);
        byPortId[(juce::uint32) id.hashCode() & 0x7fffffffu] = index;
    }
    const auto plain = [&table] (int index, double normalised) { return (double) table.getRange (index).convertFrom0to1 ((float) normalised); };
    for (auto* c : processor->getChildWithTagNameIterator ("Controllable"))
        if (const int index = c->getIntAttribute ("parameter", -1); juce::isPositiveAndBelow (index, blockOneParameters))
            saved.controls[index] = plain (index, c->getDoubleAttribute ("value"));
    std::function<void (const juce::XmlElement&)> collectPorts = [&] (const juce::XmlElement& e)
    {
        for (auto* child : e.getChildIterator())
        {
            if (child->hasTagName ("Port"))
            {
                const auto found = byPortId.find ((juce::uint32) child->getStringAttribute ("id").getLargeIntValue());
                if (found != byPortId.end())
                    saved.ports[found->second] = plain (found->second, child->getDoubleAttribute ("value"));
            }
            collectPorts (*child);
        }
    };
    collectPorts (*processor);
    return saved;
}

// Where Ardour's saved values differ from the plug-in's own in the same
// saved session: its ports (a VST3's) or its controls; empty when they agree.
juce::StringArray savedValuesDifferingFromState (const SavedPlugin& saved, bool ports)
{
    const ParameterDefinitionTable table;
    juce::StringArray differences;
    for (int index = 0; index < blockOneParameters; ++index)
    {
        const auto own = saved.state.find (index);
        if (own == saved.state.end())
        {
            differences.add (table.getId (index) + ": not in the plug-in's state");
            continue;
        }
        const auto compare = [&] (const std::map<int, double>& ardour, const char* what)
        {
            const auto found = ardour.find (index);
            if (found == ardour.end())
                differences.add (table.getId (index) + ": no " + what + " saved");
            else if (std::abs (found->second - own->second) > 1.0e-3)
                differences.add (table.getId (index) + ": Ardour's " + what + " " + juce::String (found->second, 4)
                                 + ", the plug-in's " + juce::String (own->second, 4));
        };
        if (ports)
            compare (saved.ports, "port");
        else
            compare (saved.controls, "control");
    }
    return differences;
}

//==============================================================================
// Ardour saves a VST3 plug-in's ports (its own copy of each value) before it
// asks the plug-in for its state, and takes a process call's output
// parameter changes into that copy only after the call. A save right after a
// switch can come while a process call has made the switch but not yet
// returned, or before the plug-in has had the switch at all: the ports then
// hold the new selector with pitch and velocity from before the switch, and
// the state either the switch or nothing of it. No call reaches the plug-in
// in between. On reload Ardour queues the saved ports and then sets the
// state; the plug-in then asks it to read every value, and the state's
// values replace the queued ports. Answers the block 1 snapshot in use in the
// saved state and whether the saved ports differ from the state; empty when
// the session holds no such plug-in.
struct SavedVst3
{
    int selector = -1;
    bool portsDiffer = false;
};

std::optional<SavedVst3> savedVst3 (const juce::File& sessionFile)
{
    const auto session = juce::parseXML (sessionFile);
    const ParameterDefinitionTable table;
    std::function<std::optional<SavedVst3> (const juce::XmlElement&)> find = [&] (const juce::XmlElement& e) -> std::optional<SavedVst3>
    {
        if (auto* chunk = e.getChildByName ("chunk"))
        {
            juce::MemoryOutputStream decoded;
            if (! juce::Base64::convertFromBase64 (decoded, chunk->getAllSubText().trim()))
                return {};
            const auto data = decoded.getMemoryBlock();
            std::unique_ptr<juce::XmlElement> state;
            const auto* bytes = static_cast<const char*> (data.getData());
            for (size_t i = 0; i + 8 < data.getSize() && state == nullptr; ++i)
                if (juce::ByteOrder::littleEndianInt (bytes + i) == 0x21324356)
                    state = juce::AudioProcessor::getXmlFromBinary (bytes + i, (int) (data.getSize() - i));
            if (state == nullptr)
                return {};

            SavedVst3 result;
            result.selector = state->getIntAttribute ("blk1_snap", -1);
            for (int index : { 3, 4, 5, 6, 7, 8, 9, 10, 11, 36 })
            {
                const auto id = (juce::uint32) table.getId (index).hashCode() & 0x7fffffffu;
                double port = -1.0;
                for (auto* child : e.getChildWithTagNameIterator ("Port"))
                    if ((juce::uint32) child->getStringAttribute ("id").getLargeIntValue() == id)
                        port = table.getRange (index).convertFrom0to1 ((float) child->getDoubleAttribute ("value"));
                if (port < 0.0)
                    return {};
                result.portsDiffer |= std::abs (port - state->getDoubleAttribute (table.getId (index))) > 1.0e-3;
            }
            return result;
        }
        for (auto* child : e.getChildIterator())
            if (auto found = find (*child))
                return found;
        return {};
    };
    return session != nullptr ? find (*session) : std::nullopt;
}

// What the host reads and what a reloaded session holds after the host
// switches block 1's snapshot and saves at once, and after an edit and its
// undo, with several DSP threads running the plug-in.
TEST_P (ArdourSession, KeepsTheStoredPatternsThroughASwitchASaveAtOnceAndAnUndo)
{
    const auto ardourLua = findArdourLua();
    if (! ardourLua.existsAsFile())
        GTEST_SKIP() << "ardour7-lua is not installed (Debian package ardour)";

    const juce::String format = GetParam();
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("ardour-sync-" + format);
    ArdourHome ardour (home, format);
    ASSERT_TRUE (ardour.problem.isEmpty()) << ardour.problem;

    const auto sessionDir = home.getChildFile ("sessions").getChildFile ("sync");
    // Each run is one ardour7-lua process: a second session in one process hangs.
    auto run = [&] (const juce::String& mode, const juce::String& snapshot, juce::StringArray& reads, juce::String& failure)
    {
        for (int attempt = 1; attempt <= 3; ++attempt)
        {
            const auto resultFile = home.getChildFile (mode + "-" + snapshot + ".txt");
            resultFile.deleteFile();
            auto command = ardour.environment();
            command.addArray ({ ardourLua.getFullPathName(), QO_ARDOUR_SYNC_SCRIPT, format == "VST3" ? "VST3" : "LXVST",
                                pluginName, sessionDir.getFullPathName(), mode, resultFile.getFullPathName(), snapshot, "4" });
            bool finished = false;
            const auto output = runChild (command, 240000, finished);
            const auto result = resultFile.loadFileAsString();
            reads.clear();
            failure.clear();
            juce::String stage = "start";
            bool done = false;
            for (auto& line : juce::StringArray::fromLines (result))
            {
                auto t = juce::StringArray::fromTokens (line, " ", "");
                if (t[0] == "STAGE")
                    stage = t[1];
                else if (t[0] == "READ")
                    reads.add (t.joinIntoString (" ", 1));
                else if (t[0] == "DONE")
                    done = true;
                else if (t[0] == "ERROR")
                    failure = line;
            }
            if (done && failure.isEmpty())
                return;
            if (failure.isEmpty())
                failure = finished ? "ardour7-lua ended without a result" : "ardour7-lua did not finish";
            const auto log = keptLogFolder().getChildFile (format + "-sync-" + mode + "-" + snapshot + ".log");
            log.getParentDirectory().createDirectory();
            log.replaceWithText (command.joinIntoString (" ") + "\n\n" + output + "\n--- result file ---\n" + result);
            failure << " (stage " << stage << "; log kept in " << log.getFullPathName() << "; a later run removes it)\n--- result file ---\n"
                    << result << "\n--- ardour7-lua output ends with ---\n" << output.getLastCharacters (3000);
            // Only a run in which Ardour did not get going is tried again.
            if (stage != "start")
                return;
            if (mode == "create")
                sessionDir.deleteRecursively();
        }
    };

    const juce::String inSnapshot0 = "1 1 1 1 1 1 1 1 VEL 0.750";
    const juce::String inSnapshot1 = "2 3 4 5 6 7 8 9 VEL 0.250";

    juce::StringArray reads;
    juce::String failure;
    run ("create", "sync", reads, failure);
    ASSERT_TRUE (failure.isEmpty()) << failure;
    EXPECT_EQ (reads.joinIntoString ("\n"), "after-switch " + inSnapshot1 + "\nafter-undo " + inSnapshot1);

    // The session saved at once after the switch comes back as its plug-in
    // state holds it: the switch, or (where the save came before the plug-in
    // had it, a window of the host; see above) snapshot 0 still in use. Both
    // snapshots keep their values either way.
    juce::String savedAtOnce = inSnapshot1;
    if (format == "VST3")
    {
        const auto saved = savedVst3 (sessionDir.getChildFile ("sync.ardour"));
        ASSERT_TRUE (saved.has_value()) << "no VST3 ports and state in the saved session";
        ASSERT_TRUE (saved->selector == 0 || saved->selector == 1) << saved->selector;
        if (saved->selector == 0)
            savedAtOnce = inSnapshot0;
        RecordProperty ("SavedPortsDifferFromTheState", saved->portsDiffer ? 1 : 0);
    }

    for (const juce::String snapshot : { "sync", "undo" })
    {
        SCOPED_TRACE ("the session as saved " + juce::String (snapshot == "sync" ? "at once after the switch" : "after the undo"));
        run ("reload", snapshot, reads, failure);
        ASSERT_TRUE (failure.isEmpty()) << failure;
        const auto reloaded = snapshot == "sync" ? savedAtOnce : inSnapshot1;
        EXPECT_EQ (reads.joinIntoString ("\n"), "reloaded " + reloaded + "\nsnapshot0 " + inSnapshot0 + "\nsnapshot1 " + inSnapshot1);

        // Saved again right after the reload: Ardour's controls (and a
        // VST3's ports, which a later reload hands back to the plug-in)
        // hold the plug-in's values, not those from before the switch.
        juce::String problem;
        const auto again = savedPlugin (sessionDir.getChildFile (juce::String (snapshot) + "-again.ardour"), problem);
        ASSERT_TRUE (again.has_value()) << problem;
        for (const bool ports : { true, false })
            if (! ports || format == "VST3")
            {
                const auto differences = savedValuesDifferingFromState (*again, ports);
                EXPECT_TRUE (differences.isEmpty()) << differences.size() << " of Ardour's saved " << (ports ? "ports" : "controls")
                                                    << " differ from the plug-in's values:\n" << differences.joinIntoString ("\n");
            }
    }
}

//==============================================================================
// Block 1's snapshot selector played from an automation lane while a user
// moves step controls, whose own lanes are in one of Ardour's automation
// modes. Snapshots 0..3 are set up with distinct values; every write of the
// roll goes to a step control of its own with a value no snapshot holds
// otherwise, so that the snapshots read back afterwards show where each write
// went.
namespace lanes
{
constexpr long long rate = 48000;
constexpr int numSnapshots = 4;
constexpr int blockSize = 256;

long long ms (double milliseconds) { return (long long) std::llround (milliseconds * (double) rate / 1000.0); }

// The step controls written, in this order: pitch, octave, velocity, gate,
// probability and shift of step 1, then of step 2, and so on (48).
std::vector<int> writtenIndices()
{
    std::vector<int> indices;
    for (int step = 0; step < 8; ++step)
        for (int rowStart : { 4, 28, 36, 44, 52, 60 })
            indices.push_back (rowStart + step);
    return indices;
}

bool isWholeNumberRow (int index) { return (index >= 4 && index < 12) || (index >= 28 && index < 36); }

// Snapshot k before the roll: pitch and octave k, the others 0.1..0.27.
double setupValue (int index, int k)
{
    return isWholeNumberRow (index) ? (double) k : 0.1 + 0.05 * k + 0.002 * ((index - 4) % 8);
}

// A write's value: a pitch of 5..11, octave 4, or 0.5..0.88, one of its own
// for each step control.
double writtenValue (int index)
{
    const auto indices = writtenIndices();
    const auto n = (int) (std::find (indices.begin(), indices.end(), index) - indices.begin());
    if (index < 12)
        return 5.0 + n % 7;
    return index < 36 ? 4.0 : 0.5 + 0.008 * n;
}

struct StepWrite
{
    long long at;        // the user grabs the control and sets the value once the transport passes this sample
    int index;
    double plain;
    long long release;   // and lets go here
};

struct LanePlan
{
    juce::String lanes = "Off";                    // the written steps' lanes
    bool ramps = false;                            // the selector lane: linear between its points, or stepped
    std::vector<std::pair<long long, int>> points; // the selector lane: sample, snapshot
    std::vector<StepWrite> writes;
    long long roll = 0;

    // The selector lane's plain value at a sample, as Ardour plays it.
    double laneValueAt (long long sample) const
    {
        if (sample <= points.front().first)
            return points.front().second;
        for (size_t i = 1; i < points.size(); ++i)
            if (sample < points[i].first)
            {
                const auto& [t0, v0] = points[i - 1];
                const auto& [t1, v1] = points[i];
                return ramps ? v0 + (double) (v1 - v0) * (double) (sample - t0) / (double) (t1 - t0) : (double) v0;
            }
        return points.back().second;
    }

    // The snapshots in use between two samples (the plug-in takes the
    // nearest step of a value between two).
    std::set<int> snapshotsBetween (long long from, long long to) const
    {
        std::set<int> result;
        for (long long t = from; t < to + 16; t += 16)
            result.insert ((int) std::floor (laneValueAt (juce::jmin (t, to)) + 0.5));
        return result;
    }

    juce::String text() const
    {
        juce::StringArray lines { "LANES " + lanes, juce::String ("INTERPOLATION ") + (ramps ? "Linear" : "Discrete") };
        std::set<int> written;
        for (auto& w : writes)
            written.insert (w.index);
        for (int k = 0; k < numSnapshots; ++k)
        {
            juce::StringArray values;
            for (int index : written)
                values.add (juce::String (index) + "=" + juce::String (setupValue (index, k), 4));
            lines.add ("SETUP " + juce::String (k) + " " + values.joinIntoString (","));
            // Direction and size: never written, they tell the snapshots apart.
            lines.add ("MARKER " + juce::String (k) + " 0=" + juce::String (k) + ",2=" + juce::String (7 - k));
        }
        for (auto& [sample, snapshot] : points)
            lines.add ("POINT " + juce::String (sample) + " " + juce::String (snapshot));
        for (auto& w : writes)
            lines.add ("WRITE " + juce::String (w.at) + " " + juce::String (w.index) + " " + juce::String (w.plain, 4) + " "
                       + juce::String (w.release));
        lines.add ("ROLL " + juce::String (roll));
        // The user moves controls in Ardour's generic editor, which, open,
        // reads every value it shows at each redraw.
        lines.add ("REDRAW " + juce::String (ms (40)));
        return lines.joinIntoString ("\n") + "\n";
    }
};

// Ten switches 300 ms apart, stepped. After each, one write 2 to 120 ms later;
// its control is held until just after the next switch, so that the held
// control's value changes with a recall while its lane records (Touch, Latch,
// Write). `first` picks which of the 48 step controls come first.
// The lane ends in snapshot 4, which no write touches and nothing reads:
// when the roll stops, Ardour plays the step lanes at that position (headless,
// Latch and Touch lanes then hold what they had when the roll began) into the
// snapshot in use there.
LanePlan steppedPlan (const juce::String& laneMode, int first)
{
    LanePlan plan;
    plan.lanes = laneMode;
    const int sequence[] = { 1, 2, 3, 0, 2, 1, 3, 0, 1, 2, 4 };
    const double offsets[] = { 2, 5, 10, 20, 35, 50, 70, 90, 105, 120 };
    const auto indices = writtenIndices();
    plan.points.push_back ({ 0, 0 });
    for (size_t i = 0; i < std::size (sequence); ++i)
        plan.points.push_back ({ ms (500.0 + 300.0 * (double) i), sequence[i] });
    for (size_t i = 0; i < std::size (offsets); ++i)
    {
        const int index = indices[(size_t) (first + (int) i) % indices.size()];
        const auto switchAt = plan.points[i + 1].first;
        plan.writes.push_back ({ switchAt + ms (offsets[i]), index, writtenValue (index), plan.points[i + 2].first + ms (30) });
    }
    plan.roll = plan.points.back().first + ms (300);
    return plan;
}

// A selector lane that ramps from point to point, 200 ms apart, so that it
// passes the values between two snapshots all the time; now and then it
// jumps two snapshots and passes the one between. After the lane crosses
// into each point's snapshot, a write 2 to 120 ms later; 48 writes in all,
// the step lanes Off. `backwards` writes the step controls in reverse order.
LanePlan rampPlan (bool backwards)
{
    LanePlan plan;
    plan.ramps = true;
    auto indices = writtenIndices();
    if (backwards)
        std::reverse (indices.begin(), indices.end());
    const int moves[] = { 1, 1, 1, -1, -1, 2, -1, -1, -1, 2, -1, -1 };   // from 0, within 0..3, back to 0
    int snapshot = 0;
    plan.points.push_back ({ ms (300), 0 });
    for (size_t i = 0; i < indices.size(); ++i)
    {
        const int from = snapshot;
        snapshot += moves[i % std::size (moves)];
        const auto start = plan.points.back().first, end = start + ms (200);
        plan.points.push_back ({ end, snapshot });
        // The lane reaches the half-way value to the new snapshot here.
        const double towards = snapshot > from ? snapshot - 0.5 : snapshot + 0.5;
        const auto crossing = start + (long long) ((double) (end - start) * (towards - from) / (double) (snapshot - from));
        const double offset = 2.0 + 118.0 * (double) ((i * 7) % 48) / 47.0;
        plan.writes.push_back ({ crossing + ms (offset), indices[i], writtenValue (indices[i]), crossing + ms (offset) });
    }
    plan.roll = plan.points.back().first + ms (400);
    return plan;
}

// What one create or reload run gave.
struct Run
{
    juce::String stage = "start", error, output;
    juce::File log;
    bool done = false;
    int exitStatus = -1;   // -1: not known
    struct Wrote { int n, index; double plain; long long before, after; };
    std::vector<Wrote> wrote;
    // Each READ: per parameter, the value Ardour shows (a VST2: the
    // plug-in's own; a VST3: Ardour's copy).
    std::map<juce::String, std::map<int, double>> reads;
    std::map<int, int> laneStates;
    juce::StringArray saved;

    bool crashed() const { return exitStatus > 128; }
    juce::String describe() const
    {
        return "stage " + stage + ": " + error + "; log kept in " + log.getFullPathName() + "; Ardour's output ends with:\n"
               + output.getLastCharacters (2500);
    }
};

Run runScript (const ArdourHome& ardour, const juce::File& sessionDir, const juce::String& mode, const juce::File& planFile,
                const juce::String& name)
{
    Run run;
    for (int attempt = 1; attempt <= 3; ++attempt)
    {
        run = {};
        const auto resultFile = ardour.home.getChildFile (name + "-" + mode + ".txt");
        resultFile.deleteFile();
        auto command = ardour.environment();
        // Through a shell, which reports how the interpreter ended (a crash
        // as 128 plus the signal); `timeout` ends a hung one before the
        // deadline below, as killing the shell would not.
        command.addArray ({ "sh", "-c", "timeout -s KILL 230 \"$0\" \"$@\"; echo \"qo-exit-status $?\"", findArdourLua().getFullPathName(),
                            QO_ARDOUR_AUTOMATE_SCRIPT, ardour.format == "VST3" ? "VST3" : "LXVST", pluginName,
                            sessionDir.getFullPathName(), mode, resultFile.getFullPathName(), "4", planFile.getFullPathName() });
        bool finished = false;
        run.output = runChild (command, 240000, finished);
        if (const auto at = run.output.lastIndexOf ("qo-exit-status "); at >= 0)
            run.exitStatus = run.output.substring (at + 15).getIntValue();
        const auto result = resultFile.loadFileAsString();
        const auto lines = juce::StringArray::fromLines (result);
        for (auto& line : lines)
        {
            auto t = juce::StringArray::fromTokens (line, " ", "");
            if (t[0] == "STAGE")
                run.stage = t[1];
            else if (t[0] == "WROTE")
                run.wrote.push_back ({ t[1].getIntValue(), t[2].getIntValue(), t[3].getDoubleValue(), t[4].getLargeIntValue(),
                                       t[5].getLargeIntValue() });
            else if (t[0] == "STATE")
                run.laneStates[t[1].getIntValue()] = t[2].getIntValue();
            else if (t[0] == "READ")
            {
                auto& read = run.reads[t[1]];
                for (int i = 2; i < t.size(); ++i)
                    read[t[i].upToFirstOccurrenceOf ("=", false, false).getIntValue()] = t[i].fromFirstOccurrenceOf ("=", false, false).getDoubleValue();
            }
            else if (t[0] == "SAVED")
                run.saved.add (t[1]);
            else if (t[0] == "DONE")
                run.done = true;
            else if (t[0] == "ERROR")
                run.error = t.joinIntoString (" ", 2);
        }
        if (lines[0] != "RUN " + mode + " " + resultFile.getFullPathName())
            run.error = "the result file holds another run's output, or none (" + lines[0] + ")";
        else if (! run.done && run.error.isEmpty())
            run.error = ! finished ? "ardour7-lua did not finish in 240 s"
                                   : run.crashed() ? "Ardour crashed (exit status " + juce::String (run.exitStatus) + ", signal "
                                                         + juce::String (run.exitStatus - 128) + ")"
                                                   : "ardour7-lua ended without a result (exit status " + juce::String (run.exitStatus) + ")";
        run.log = keptLogFolder().getChildFile (ardour.format + "-" + name + "-" + mode + ".log");
        run.log.getParentDirectory().createDirectory();
        run.log.replaceWithText (command.joinIntoString (" ") + "\n\n--- plan ---\n" + planFile.loadFileAsString()
                                 + "\n--- ardour7-lua output ---\n" + run.output + "\n--- result file ---\n" + result);
        // Only a run in which Ardour did not get going is tried again.
        if (run.done || run.stage != "start")
            break;
        if (mode == "create")
            sessionDir.deleteRecursively();
    }
    return run;
}

// One session: created, set up and played with the plan, saved, reloaded
// and read back snapshot by snapshot.
struct Outcome
{
    juce::String name;
    LanePlan plan;
    Run create, reload;
    std::map<juce::String, SavedPlugin> saved;   // by session snapshot name
    juce::StringArray problems;                  // reading the saved sessions
};

Outcome playAndReadBack (const ArdourHome& ardour, const juce::String& name, const LanePlan& plan)
{
    Outcome outcome { name, plan, {}, {}, {}, {} };
    const auto sessionDir = ardour.home.getChildFile ("sessions").getChildFile (name);
    sessionDir.deleteRecursively();
    const auto planFile = ardour.home.getChildFile (name + "-plan.txt");
    planFile.replaceWithText (plan.text());
    outcome.create = runScript (ardour, sessionDir, "create", planFile, name);
    if (! outcome.create.done)
        return outcome;
    outcome.reload = runScript (ardour, sessionDir, "reload", planFile, name);
    for (auto& runs : { &outcome.create, &outcome.reload })
        for (auto& snapshot : runs->saved)
        {
            juce::String problem;
            if (auto s = savedPlugin (sessionDir.getChildFile (snapshot + ".ardour"), problem))
                outcome.saved[snapshot] = *s;
            else
                outcome.problems.add (problem);
        }
    return outcome;
}

// Runs every plan, a few sessions at a time.
std::vector<Outcome> playAll (const ArdourHome& ardour, const std::vector<std::pair<juce::String, LanePlan>>& plans)
{
    std::vector<Outcome> outcomes (plans.size());
    std::atomic<size_t> next { 0 };
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back ([&] {
            for (size_t i; (i = next++) < plans.size();)
                outcomes[i] = playAndReadBack (ardour, plans[i].first, plans[i].second);
        });
    for (auto& t : workers)
        t.join();
    return outcomes;
}

// The checks every session gets. storedOnce: each write must be in exactly
// one snapshot, one the lane was in around the write; otherwise in at most
// one, and there in one the lane was in: a Play lane makes Ardour drop the
// user's write, and a Touch lane, let go, plays its earlier value again into
// every snapshot it meets. Answers the faults found, one line each.
juce::StringArray faultsOf (const Outcome& o, const juce::String& format, bool storedOnce)
{
    juce::StringArray faults;
    if (! o.create.done)
        return { "create: " + o.create.describe() };
    if (! o.reload.done)
        faults.add ("reload: " + o.reload.describe());
    faults.addArray (o.problems);

    // Ardour's controls (and a VST3's ports) as saved against the plug-in's
    // own values in the same save, and what Ardour read just before it.
    const std::pair<const char*, const char*> readBeforeSave[] = { { "auto", "played" }, { "reloaded", "reloaded" },
                                                                   { "snapshot0", "snapshot0" }, { "snapshot1", "snapshot1" },
                                                                   { "snapshot2", "snapshot2" }, { "snapshot3", "snapshot3" } };
    const ParameterDefinitionTable table;
    for (auto& [snapshot, label] : readBeforeSave)
    {
        const auto saved = o.saved.find (snapshot);
        if (saved == o.saved.end())
            continue;
        for (const bool ports : { true, false })
        {
            if (ports && format != "VST3")
                continue;
            const auto differences = savedValuesDifferingFromState (saved->second, ports);
            if (! differences.isEmpty())
                faults.add ("saved session \"" + juce::String (snapshot) + "\": " + juce::String (differences.size()) + " of Ardour's saved "
                            + (ports ? "ports" : "controls") + " differ from the plug-in's values: " + differences.joinIntoString ("; ", 0, 6));
        }
        for (auto* run : { &o.create, &o.reload })
            if (const auto read = run->reads.find (label); read != run->reads.end())
            {
                juce::StringArray readDifferences;
                for (auto& [index, value] : read->second)
                {
                    const auto own = saved->second.state.find (index);
                    if (own != saved->second.state.end() && std::abs (value - own->second) > 1.0e-3)
                        readDifferences.add (table.getId (index) + ": Ardour shows " + juce::String (value, 4) + ", the plug-in's state "
                                             + juce::String (own->second, 4));
                }
                if (! readDifferences.isEmpty())
                    faults.add ("read \"" + juce::String (label) + "\": " + juce::String (readDifferences.size())
                                + " of Ardour's values differ from the plug-in's: " + readDifferences.joinIntoString ("; ", 0, 6));
            }
    }

    // The roll ran with the step lanes in the mode meant (Ardour's AutoState).
    const std::map<juce::String, int> autoStates { { "Off", 0 }, { "Write", 1 }, { "Touch", 2 }, { "Play", 4 }, { "Latch", 8 } };
    for (auto& [index, state] : o.create.laneStates)
        if (state != autoStates.at (o.plan.lanes))
            faults.add (table.getId (index) + "'s lane was in state " + juce::String (state) + " for the roll, not " + o.plan.lanes);

    // Each snapshot as read back after the reload: its markers, which no
    // write touches, tell it from the others.
    std::vector<const std::map<int, double>*> snapshots;
    for (int k = 0; k < numSnapshots; ++k)
    {
        const auto saved = o.saved.find ("snapshot" + juce::String (k));
        if (saved == o.saved.end() || saved->second.state.count (0) == 0 || saved->second.state.count (2) == 0)
            continue;
        const auto& state = saved->second.state;
        snapshots.push_back (&state);
        if (std::abs (state.at (0) - k) > 1.0e-3 || std::abs (state.at (2) - (7 - k)) > 1.0e-3)
            faults.add ("snapshot " + juce::String (k) + " holds direction " + juce::String (state.at (0)) + " and size "
                        + juce::String (state.at (2)) + ", set up as " + juce::String (k) + " and " + juce::String (7 - k));
    }

    // Where each write went.
    if ((int) o.create.wrote.size() != (int) o.plan.writes.size())
        faults.add ("the roll made " + juce::String ((int) o.create.wrote.size()) + " of " + juce::String ((int) o.plan.writes.size())
                    + " writes");
    if ((int) snapshots.size() != numSnapshots)
        return faults;
    for (auto& w : o.create.wrote)
    {
        juce::StringArray holders;
        std::set<int> holding;
        for (int k = 0; k < numSnapshots; ++k)
            if (const auto found = snapshots[(size_t) k]->find (w.index);
                found != snapshots[(size_t) k]->end() && std::abs (found->second - w.plain) < 1.0e-3)
            {
                holders.add (juce::String (k));
                holding.insert (k);
            }
        // The plug-in may still be a block or two behind the transport
        // position Ardour reports; a VST3 write arrives with the next block.
        const auto around = o.plan.snapshotsBetween (w.before - 3 * blockSize, w.after + 2 * blockSize);
        juce::StringArray aroundText;
        for (int k : around)
            aroundText.add (juce::String (k));
        const auto what = "write " + juce::String (w.n) + " (" + table.getId (w.index) + " := " + juce::String (w.plain, 3)
                          + " at sample " + juce::String (w.before) + ", lane in snapshot " + aroundText.joinIntoString (" or ") + ")";
        if (holding.size() > 1)
            faults.add (what + " is stored in snapshots " + holders.joinIntoString (" and "));
        else if (storedOnce && holding.empty())
            faults.add (what + " is stored in no snapshot");
        else if (holding.size() == 1 && around.count (*holding.begin()) == 0)
            faults.add (what + " is stored in snapshot " + holders[0]);
    }
    return faults;
}
} // namespace lanes

// The selector's lane plays (stepped) while the user moves step controls
// whose lanes are in Off, Play, Write, Touch and Latch. The modes that
// record (Write, Touch, Latch) run twice more: whether a recall meets
// a recording lane at a bad moment depends on timing. No crash; the session
// saves and reloads; each write is in exactly one snapshot, the one the
// lane was in (Play and Touch: in none or that one, see faultsOf); and what
// Ardour shows and saves agrees with the plug-in's own values.
TEST_P (ArdourSession, KeepsEachStepWriteInOneSnapshotUnderEveryAutomationMode)
{
    if (! findArdourLua().existsAsFile())
        GTEST_SKIP() << "ardour7-lua is not installed (Debian package ardour)";

    const juce::String format = GetParam();
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("ardour-lanes-" + format);
    ArdourHome ardour (home, format);
    ASSERT_TRUE (ardour.problem.isEmpty()) << ardour.problem;

    std::vector<std::pair<juce::String, lanes::LanePlan>> plans;
    int first = 0;
    for (const juce::String mode : { "Off", "Play", "Write", "Touch", "Latch" })
        for (int repeat = 0; repeat < (mode == "Off" || mode == "Play" ? 1 : 3); ++repeat, first += 10)
            plans.push_back ({ mode + juce::String (repeat + 1), lanes::steppedPlan (mode, first) });

    const auto outcomes = lanes::playAll (ardour, plans);
    int crashes = 0, failed = 0;
    std::map<juce::String, juce::String> tally;
    for (auto& o : outcomes)
    {
        const auto faults = lanes::faultsOf (o, format, o.plan.lanes != "Play" && o.plan.lanes != "Touch");
        crashes += o.create.crashed() || o.reload.crashed() ? 1 : 0;
        failed += faults.isEmpty() ? 0 : 1;
        tally[o.plan.lanes] << (faults.isEmpty() ? "." : o.create.crashed() ? "C" : "F");
        EXPECT_TRUE (faults.isEmpty()) << format << ", step lanes in " << o.plan.lanes << " (session " << o.name << "):\n"
                                       << faults.joinIntoString ("\n");
        if (faults.isEmpty())
        {
            o.create.log.deleteFile();
            o.reload.log.deleteFile();
        }
    }
    juce::StringArray summary;
    for (auto& [mode, marks] : tally)
        summary.add (mode + " " + marks);
    RecordProperty ("Crashes", crashes);
    RecordProperty ("SessionsWithFaults", failed);
    RecordProperty ("ByMode", summary.joinIntoString (", ").toStdString());
    std::cout << format << " sessions by step-lane mode (. right, C crashed, F faulty): " << summary.joinIntoString (", ") << std::endl;
}

// The selector's lane ramps between its points: the plug-in gets values
// between two snapshots all the time, and now and then passes a snapshot
// on the way to the next. Each of 48 writes, 2 to 120 ms after the lane
// crosses into a snapshot, is in exactly one snapshot, one the lane was in.
TEST_P (ArdourSession, KeepsEachStepWriteInOneSnapshotWhileTheSelectorLaneRamps)
{
    if (! findArdourLua().existsAsFile())
        GTEST_SKIP() << "ardour7-lua is not installed (Debian package ardour)";

    const juce::String format = GetParam();
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("ardour-ramp-" + format);
    ArdourHome ardour (home, format);
    ASSERT_TRUE (ardour.problem.isEmpty()) << ardour.problem;

    // Two sessions at once, the step controls written in opposite orders:
    // what goes wrong here depends on timing.
    for (auto& o : lanes::playAll (ardour, { { "ramp1", lanes::rampPlan (false) }, { "ramp2", lanes::rampPlan (true) } }))
    {
        const auto faults = lanes::faultsOf (o, format, true);
        EXPECT_TRUE (faults.isEmpty()) << format << ", a ramping selector lane (session " << o.name << "):\n"
                                       << faults.joinIntoString ("\n");
        if (faults.isEmpty())
        {
            o.create.log.deleteFile();
            o.reload.log.deleteFile();
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, ArdourSession, ::testing::Values ("VST3", "VST"),
                          [] (const auto& info) { return std::string (info.param); });
} // namespace
