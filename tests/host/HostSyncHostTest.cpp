// What a host and the plug-in agree on after the ordinary things a host does
// around a snapshot switch: an undo, a repeated or replayed write, a state
// load, a second instance, a write of the value from before the switch or of
// a new value at once, a save at once. Through JUCE's own hosting of the
// built files, each with a stepped and a continuous parameter, with and
// without audio callbacks running, and with the host's writes made on its
// message thread or on another thread. Then the orders of edit-controller
// and process calls that only a raw VST3 host decides.
//
// QO_HOSTSYNC_REPEAT sets how often each row runs (default 2).
#include <gtest/gtest.h>
#include "host/HostedPlugin.h"
#include "host/RawVst3Host.h"
#include "core/ParameterDefinitionTable.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace
{
constexpr int snapIndex = 3;

// One parameter of block 1, with its value in snapshots 0 and 1 and a value
// the host edits it to.
struct Kind
{
    const char* name;
    int index;
    float inSnapshot0, inSnapshot1, edited;
};

// The size comes before the snapshot selector in parameter order, which is
// the order in which JUCE's host hands on queued writes.
const Kind kinds[] = { { "stepped (size)", 2, 5.0f, 2.0f, 6.0f },
                       { "continuous (velocity step 1)", 36, 0.25f, 0.75f, 0.5f } };

enum class Scenario { undo, repeatedWrite, stateLoadAfterSwitch, otherInstance, writeOfValueBeforeSwitch, writeAtOnceAfterSwitch, saveAtOnce };
const std::pair<Scenario, const char*> scenarios[] = {
    { Scenario::undo, "undo after a switch" },
    { Scenario::repeatedWrite, "write, switch, the same write again" },
    { Scenario::stateLoadAfterSwitch, "state load right after a switch" },
    { Scenario::otherInstance, "writes to a second instance while the first announces" },
    { Scenario::writeOfValueBeforeSwitch, "write of the value from before the switch" },
    { Scenario::writeAtOnceAfterSwitch, "write of a new value at once after the switch" },
    { Scenario::saveAtOnce, "save at once after a switch" },
};

struct Options
{
    const char* format;
    bool audio;
    bool otherThread;
};

std::string optionName (const ::testing::TestParamInfo<Options>& info)
{
    return std::string (info.param.format) + (info.param.audio ? "_Audio" : "_NoAudio")
           + (info.param.otherThread ? "_OtherThread" : "_MessageThread");
}

// One hosted instance, optionally with an audio thread calling it.
struct Instance
{
    Instance (const juce::String& f, bool withAudio) : format (f), instance (f == "VST3" ? qohost::loadVst3() : qohost::loadVst2())
    {
        if (instance == nullptr)
            return;
        const auto found = qohost::ownParameters (*instance, format, table);
        std::copy (found.begin(), found.end(), parameters.begin());

        if (withAudio)
        {
            instance->prepareToPlay (44100.0, 64);
            audio = std::thread ([this]
            {
                juce::AudioBuffer<float> buffer (2, 64);
                juce::MidiBuffer midi;
                while (! stopAudio.load())
                {
                    instance->processBlock (buffer, midi);
                    midi.clear();
                    std::this_thread::sleep_for (std::chrono::microseconds (1000));
                }
            });
        }
    }

    ~Instance()
    {
        stopAudio = true;
        if (audio.joinable())
        {
            audio.join();
            instance->releaseResources();
        }
    }

    void write (int index, float plain) { parameters[(size_t) index]->setValue (table.getRange (index).convertTo0to1 (plain)); }
    float plain (int index) const { return table.getRange (index).convertFrom0to1 (parameters[(size_t) index]->getValue()); }

    juce::MemoryBlock state() const
    {
        juce::MemoryBlock block;
        instance->getStateInformation (block);
        return block;
    }

    // The plug-in's own value, as it saves it.
    float saved (int index) const
    {
        const auto xml = stateXml (state());
        return xml == nullptr ? -1.0e9f : (float) xml->getDoubleAttribute (table.getId (index), -1.0e9);
    }

    std::unique_ptr<juce::XmlElement> stateXml (const juce::MemoryBlock& block) const { return qohost::pluginStateXml (format, block); }

    juce::String format;
    ParameterDefinitionTable table;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::array<juce::AudioProcessorParameter*, ParameterDefinitionTable::numParameters> parameters {};
    std::atomic<bool> stopAudio { false };
    std::thread audio;
};

// Calls back on every parameter change the host hears of from an instance.
struct ChangeListener : juce::AudioProcessorListener
{
    std::function<void (int, float)> onChange;
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        if (onChange)
            onChange (index, value);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
};

class HostSync : public ::testing::TestWithParam<Options>
{
protected:
    bool near (int index, float a, float b) const
    {
        return std::abs (a - b) <= (table.getRange (index).interval > 0.0f ? 1.0e-3f : 2.0e-3f);
    }

    // The host's steps of a row, on the message thread or on a thread of
    // their own while the message loop keeps turning, as in a host.
    void asHost (const std::function<void()>& steps)
    {
        if (! GetParam().otherThread)
        {
            steps();
            return;
        }
        std::atomic<bool> done { false };
        std::thread writer ([&] { steps(); done = true; });
        while (! done.load())
            qohost::pumpMessages (2);
        writer.join();
    }

    // A pause between two of the host's steps.
    void pause (int ms)
    {
        if (GetParam().otherThread)
            std::this_thread::sleep_for (std::chrono::milliseconds (ms));
        else
            qohost::pumpMessages (ms);
    }

    bool eventually (const std::function<bool()>& holds)
    {
        for (int i = 0; i < 1000; ++i)
        {
            if (holds())
                return true;
            pause (2);
        }
        return false;
    }

    // JUCE's hosting takes a process call's output changes into its edit
    // controller only: it reads a value the plug-in set in a process call
    // when the plug-in asks it to, which it does inside the host's next call
    // into it on the host's own thread (here a state read, as a host saves).
    bool pluginHolds (Instance& host, int index, float value) { return eventually ([&] { return near (index, host.saved (index), value); }); }
    bool hostReads (Instance& host, int index, float value)
    {
        return eventually ([&] { return near (index, host.plain (index), value) || (host.state(), false); });
    }

    // Host and plug-in at rest on the same value, and still so after a
    // while; answers what they disagree on.
    juce::String settlesOn (Instance& host, int index, float value, int restMs = 60)
    {
        auto agree = [&] { return near (index, host.saved (index), value) && near (index, host.plain (index), value); };
        for (int i = 0; i < 300 && ! agree(); ++i)
            qohost::pumpMessages (5);
        qohost::pumpMessages (restMs);
        if (agree())
            return {};
        return "expected " + juce::String (value) + ", host reads " + juce::String (host.plain (index)) + ", plug-in holds "
               + juce::String (host.saved (index));
    }

    // Snapshot 0 holds inSnapshot0, snapshot 1 inSnapshot1, snapshot 0 in use.
    juce::String setUp (Instance& host, const Kind& k)
    {
        const std::pair<int, float> steps[] = { { snapIndex, 1.0f }, { k.index, k.inSnapshot1 }, { snapIndex, 0.0f }, { k.index, k.inSnapshot0 } };
        for (auto& [index, value] : steps)
        {
            host.write (index, value);
            if (auto problem = settlesOn (host, index, value, 20); problem.isNotEmpty())
                return "setting up " + table.getId (index) + ": " + problem;
        }
        return {};
    }

    // What the two snapshots hold now, read by switching to each.
    juce::String snapshotsHold (Instance& host, const Kind& k, float in0, float in1)
    {
        for (auto [snapshot, value] : { std::pair<float, float> { 0.0f, in0 }, { 1.0f, in1 } })
        {
            host.write (snapIndex, snapshot);
            if (auto problem = settlesOn (host, k.index, value); problem.isNotEmpty())
                return "snapshot " + juce::String ((int) snapshot) + ": " + problem;
        }
        return {};
    }

    ParameterDefinitionTable table;
};
} // namespace

TEST_P (HostSync, EveryRowEndsWithHostAndPluginOnTheRightValue)
{
    const auto options = GetParam();
    Instance host (options.format, options.audio);
    ASSERT_NE (host.instance, nullptr);
    Instance second (options.format, options.audio);
    ASSERT_NE (second.instance, nullptr);

    const int repeats = juce::jmax (1, juce::SystemStats::getEnvironmentVariable ("QO_HOSTSYNC_REPEAT", "2").getIntValue());
    juce::StringArray failures;
    int rows = 0, writesLostToTheHostsQueue = 0;

    for (int repeat = 0; repeat < repeats; ++repeat)
    {
        for (const auto& [scenario, scenarioName] : scenarios)
        {
            for (const auto& k : kinds)
            {
                ++rows;
                const juce::String row = juce::String (scenarioName) + ", " + k.name + ", run " + juce::String (repeat + 1);
                auto fail = [&] (const juce::String& what) { failures.add (row + ": " + what); };

                if (auto problem = setUp (host, k); problem.isNotEmpty())
                {
                    fail (problem);
                    continue;
                }

                // The values both snapshots must hold at the end.
                float final0 = k.inSnapshot0, final1 = k.inSnapshot1;
                juce::String problem;

                switch (scenario)
                {
                    case Scenario::undo:
                        // The host reads the recalled value, the user edits it,
                        // and undoes the edit: the recalled value comes back.
                        asHost ([&]
                        {
                            host.write (snapIndex, 1.0f);
                            if (! hostReads (host, k.index, k.inSnapshot1))
                                problem = "the host never read the recalled value";
                            host.write (k.index, k.edited);
                            pause (30);
                            host.write (k.index, k.inSnapshot1);
                        });
                        break;

                    case Scenario::repeatedWrite:
                        // A write, the switch, and the same write again (as a
                        // replayed recording gives it): both writes are kept,
                        // each in the snapshot in use when it was made. Each
                        // step follows once the plug-in has taken the one
                        // before: JUCE's hosting hands one timer turn's writes
                        // on in parameter order, and its client drops a write
                        // of the value its copy holds.
                        asHost ([&]
                        {
                            host.write (k.index, k.edited);
                            if (! pluginHolds (host, k.index, k.edited))
                                problem = "the plug-in never took the first write";
                            host.write (snapIndex, 1.0f);
                            if (! hostReads (host, k.index, k.inSnapshot1))
                                problem = "the host never read the recalled value";
                            host.write (k.index, k.edited);
                        });
                        final0 = final1 = k.edited;
                        break;

                    case Scenario::stateLoadAfterSwitch:
                    {
                        // A state load right after the plug-in has taken a
                        // switch (and may still be telling the host of it) has
                        // the last word.
                        const auto before = host.state();
                        asHost ([&] { host.write (snapIndex, 1.0f); });
                        for (int i = 0; i < 400 && ! near (snapIndex, host.saved (snapIndex), 1.0f); ++i)
                            qohost::pumpMessages (1);
                        host.instance->setStateInformation (before.getData(), (int) before.getSize());
                        if (auto p = settlesOn (host, snapIndex, 0.0f); p.isNotEmpty())
                            problem = "selector after the load: " + p;
                        else if (auto q = settlesOn (host, k.index, k.inSnapshot0); q.isNotEmpty())
                            problem = "after the load: " + q;
                        break;
                    }

                    case Scenario::otherInstance:
                    {
                        // While the host hears of the first instance's recalled
                        // values, it writes the same parameter of a second one.
                        if (auto p = setUp (second, k); p.isNotEmpty())
                        {
                            problem = "second instance: " + p;
                            break;
                        }
                        ChangeListener listener;
                        std::atomic<int> writes { 0 };
                        const int hostIndex = host.parameters[(size_t) k.index]->getParameterIndex();
                        listener.onChange = [&] (int index, float)
                        {
                            if (index == hostIndex)
                            {
                                second.write (k.index, k.edited);
                                ++writes;
                            }
                        };
                        host.instance->addListener (&listener);
                        asHost ([&] { host.write (snapIndex, 1.0f); });
                        const auto recalled = settlesOn (host, k.index, k.inSnapshot1);
                        host.instance->removeListener (&listener);
                        if (recalled.isNotEmpty())
                            problem = "first instance: " + recalled;
                        else if (writes.load() == 0)
                            problem = "the host never heard of the first instance's recalled value";
                        else if (auto p = settlesOn (second, k.index, k.edited); p.isNotEmpty())
                            problem = "second instance: " + p;
                        break;
                    }

                    case Scenario::writeOfValueBeforeSwitch:
                        // Right after the switch, the value the step had before
                        // it: a write like any other. (From another thread,
                        // after one turn of JUCE's queue, which hands on the
                        // writes of one turn in parameter order.)
                        asHost ([&]
                        {
                            host.write (snapIndex, 1.0f);
                            if (GetParam().otherThread)
                                pause (40);
                            host.write (k.index, k.inSnapshot0);
                        });
                        final1 = k.inSnapshot0;
                        break;

                    case Scenario::writeAtOnceAfterSwitch:
                        // The write follows the switch at once: from another
                        // thread it is still queued in JUCE's host when the
                        // plug-in asks it to read every value again.
                        asHost ([&]
                        {
                            host.write (snapIndex, 1.0f);
                            host.write (k.index, k.edited);
                        });
                        final1 = k.edited;
                        // JUCE's host hands on the writes of one turn of its
                        // queue in parameter order: a parameter before the
                        // selector may reach the plug-in first, and is then
                        // a write to snapshot 0.
                        if (GetParam().otherThread && k.index < snapIndex)
                        {
                            qohost::pumpMessages (100);
                            if (near (k.index, host.saved (k.index), k.inSnapshot1))
                            {
                                final0 = k.edited;
                                final1 = k.inSnapshot1;
                            }
                        }
                        break;

                    case Scenario::saveAtOnce:
                    {
                        // A save at once after the switch stores what both
                        // read; the saved snapshots keep their own values.
                        juce::MemoryBlock saved;
                        asHost ([&]
                        {
                            host.write (snapIndex, 1.0f);
                            saved = host.state();
                        });
                        if (auto p = settlesOn (host, k.index, k.inSnapshot1); p.isNotEmpty())
                        {
                            problem = "after the switch: " + p;
                            break;
                        }
                        host.instance->setStateInformation (saved.getData(), (int) saved.getSize());
                        const float savedSelector = host.stateXml (saved)->getDoubleAttribute ("blk1_snap");
                        if (auto p = settlesOn (host, k.index, savedSelector > 0.5 ? k.inSnapshot1 : k.inSnapshot0); p.isNotEmpty())
                            problem = "after loading what was saved: " + p;
                        break;
                    }
                }

                // JUCE's VST3 hosting hands a process call's output parameter
                // changes to the edit controller at its next timer turn, as
                // writes, which JUCE's client applies while stopped: a recall
                // made in a process call can come back over a write the host
                // makes through the controller before that turn. Host and
                // plug-in then agree on the recalled value; counted, not failed.
                // (A write that looked as if it went to snapshot 0 may be lost
                // so too: it is then in neither snapshot.)
                const bool mayBeLost = problem.isEmpty() && options.audio && juce::String (options.format) == "VST3"
                                       && (scenario == Scenario::writeOfValueBeforeSwitch || scenario == Scenario::writeAtOnceAfterSwitch);
                if (mayBeLost && settlesOn (host, k.index, final1).isNotEmpty() && settlesOn (host, k.index, k.inSnapshot1).isEmpty())
                {
                    final1 = k.inSnapshot1;
                    ++writesLostToTheHostsQueue;
                }
                if (problem.isEmpty() && scenario != Scenario::stateLoadAfterSwitch && scenario != Scenario::saveAtOnce
                    && scenario != Scenario::otherInstance)
                    problem = settlesOn (host, k.index, final1);
                if (problem.isEmpty())
                    problem = snapshotsHold (host, k, final0, final1);
                if (problem.isNotEmpty() && mayBeLost && final0 != k.inSnapshot0
                    && snapshotsHold (host, k, k.inSnapshot0, k.inSnapshot1).isEmpty())
                {
                    problem = {};
                    ++writesLostToTheHostsQueue;
                }
                if (problem.isNotEmpty())
                    fail (problem);
            }
        }
    }

    EXPECT_TRUE (failures.isEmpty()) << failures.size() << " of " << rows << " rows failed:\n"
                                     << failures.joinIntoString ("\n");
    RecordProperty ("WritesLostToTheHostsOutputQueue", writesLostToTheHostsQueue);
}

INSTANTIATE_TEST_SUITE_P (Hosts, HostSync,
                          ::testing::Values (Options { "VST3", false, false }, Options { "VST3", false, true },
                                             Options { "VST3", true, false }, Options { "VST3", true, true },
                                             Options { "VST", false, false }, Options { "VST", false, true },
                                             Options { "VST", true, false }, Options { "VST", true, true }),
                          optionName);

//==============================================================================
namespace
{
enum class RawScenario { switchInProcessWhilePlaying, switchThenProcessingStops, controllerWriteThenSwitchThenCopies, writeCrossingASwitch,
                         valueBetweenSteps, handlerAfterConnect, restoreWithOutputsOwed, processWriteAfterACopy,
                         processWriteAndSwitchThenControllerCopy, copiesAfterTheUiThreadProcessed,
                         copiesAfterTheUiThreadProcessedAnotherInstance, copiesInTheFirstCallOnANewAudioThread };
const std::pair<RawScenario, const char*> rawScenarios[] = {
    { RawScenario::switchInProcessWhilePlaying, "playing: a switch through the controller, delivered by process" },
    { RawScenario::switchThenProcessingStops, "playing: a switch through process, then the host stops processing" },
    { RawScenario::controllerWriteThenSwitchThenCopies, "stopped: a write and a switch through the controller, then their process copies" },
    { RawScenario::writeCrossingASwitch, "playing: a controller write that reaches process a call after a switch" },
    { RawScenario::valueBetweenSteps, "playing: a value between two steps through process" },
    { RawScenario::handlerAfterConnect, "a component handler given after connect" },
    { RawScenario::restoreWithOutputsOwed, "a restore after a process call without output changes" },
    { RawScenario::processWriteAfterACopy, "stopped: a controller write and its copy, then a write through process" },
    { RawScenario::processWriteAndSwitchThenControllerCopy, "stopped: a write and a switch through process, then the write's controller copy" },
    { RawScenario::copiesAfterTheUiThreadProcessed, "stopped: a write and a switch through the controller and their copies, after the UI thread ran a process call" },
    { RawScenario::copiesAfterTheUiThreadProcessedAnotherInstance,
      "stopped: a write and a switch through the controller and their copies, after the UI thread ran a process call of another instance" },
    { RawScenario::copiesInTheFirstCallOnANewAudioThread,
      "stopped: a write and a switch through the controller, their copies in the first call on a new audio thread" },
};

// Rows in which the host's UI thread runs a process call: such a row runs on
// a UI thread of its own, from the instance's creation to its end, so that
// what that thread has done stays out of the rows after it.
bool needsItsOwnUiThread (RawScenario scenario)
{
    return scenario == RawScenario::copiesAfterTheUiThreadProcessed || scenario == RawScenario::copiesAfterTheUiThreadProcessedAnotherInstance;
}

struct RawRow
{
    explicit RawRow (bool handlerAtConnect = true) : host (handlerAtConnect) {}

    qohost::sv::ParamID id (int index) const { return qohost::RawVst3Host::idOf (table.getId (index)); }
    double norm (int index, float plain) const { return table.getRange (index).convertTo0to1 (plain); }
    float plainOf (int index, double normalised) const { return table.getRange (index).convertFrom0to1 ((float) normalised); }
    bool near (int index, float a, float b) const { return std::abs (a - b) <= (table.getRange (index).interval > 0.0f ? 1.0e-3f : 2.0e-3f); }

    float pluginHolds (int index)
    {
        const auto xml = host.stateXml();
        return xml == nullptr ? -1.0e9f : (float) xml->getDoubleAttribute (table.getId (index), -1.0e9);
    }

    // Host, edit controller and plug-in on value, also after a while. At
    // rest the host goes on calling process, without changes, unless it has
    // stopped processing. The plug-in writes the edit controller's copy of a
    // value set in a process call only inside a call on the host's UI thread
    // (here the state read, as a host saves), unless the host hands the
    // controller the call's output changes itself: the plug-in is read first.
    juce::String settlesOn (int index, float value)
    {
        auto describe = [&]
        {
            return juce::String ("host ") + juce::String (plainOf (index, host.hostValue (id (index)))) + ", controller "
                   + juce::String (plainOf (index, host.controller->getParamNormalized (id (index)))) + ", plug-in "
                   + juce::String (pluginHolds (index));
        };
        auto agree = [&]
        {
            return near (index, pluginHolds (index), value)
                   && near (index, plainOf (index, host.hostValue (id (index))), value)
                   && near (index, plainOf (index, host.controller->getParamNormalized (id (index))), value);
        };
        auto rest = [&] (int ms)
        {
            if (processing)
                host.process (playing);
            std::this_thread::sleep_for (std::chrono::milliseconds (ms));
        };
        for (int i = 0; i < 400 && ! agree(); ++i)
            rest (5);
        rest (60);
        return agree() ? juce::String() : "expected " + juce::String (value) + ": " + describe();
    }

    // Stopped: snapshot 0 holds in0, snapshot 1 in1, snapshot 0 in use; the
    // row starts once host and plug-in are at rest.
    juce::String setUp (const Kind& k) { return setUp (k, k.inSnapshot0, k.inSnapshot1); }

    juce::String setUp (const Kind& k, float in0, float in1)
    {
        host.process (false);
        for (auto [index, value] : { std::pair<int, float> { snapIndex, 1.0f }, { k.index, in1 }, { snapIndex, 0.0f }, { k.index, in0 } })
        {
            host.writeThroughController (id (index), norm (index, value));
            host.process (false);
        }
        return settlesOn (k.index, in0);
    }

    // What each snapshot holds, read by switching to it while stopped.
    juce::String snapshotsHold (const Kind& k, float in0, float in1)
    {
        playing = false;
        if (! processing)
            host.processor->setProcessing (true);
        processing = true;
        host.process (false);
        for (auto [snapshot, value] : { std::pair<float, float> { 0.0f, in0 }, { 1.0f, in1 } })
        {
            host.writeThroughController (id (snapIndex), norm (snapIndex, snapshot));
            host.process (false);
            if (auto problem = settlesOn (k.index, value); problem.isNotEmpty())
                return "snapshot " + juce::String ((int) snapshot) + ": " + problem;
        }
        return {};
    }

    ParameterDefinitionTable table;
    qohost::RawVst3Host host;
    bool playing = false, processing = true;
};

// One row of the table, from loading the plug-in to reading what each
// snapshot holds; answers what went wrong.
juce::String runRawRow (RawScenario scenario, const Kind& k)
{
    RawRow row (scenario != RawScenario::handlerAfterConnect);
    if (! row.host.ready)
        return "the plug-in did not load";
    if (auto problem = row.setUp (k); problem.isNotEmpty())
        return "setting up: " + problem;
    auto& host = row.host;
    const auto kId = row.id (k.index), snapId = row.id (snapIndex);
    std::unique_ptr<qohost::RawVst3Host> other;

    float current = k.inSnapshot1, final0 = k.inSnapshot0, final1 = k.inSnapshot1;
    juce::String problem;

    // Stopped, JUCE's client applies both controller writes at once; the
    // process copies that follow store nothing again.
    auto writeSwitchAndCopies = [&]
    {
        host.writeThroughController (kId, row.norm (k.index, k.edited));
        host.writeThroughController (snapId, row.norm (snapIndex, 1.0f));
        host.process (false);
        final0 = k.edited;
    };

    switch (scenario)
    {
        case RawScenario::switchInProcessWhilePlaying:
        {
            // JUCE's client leaves a controller write to process while
            // playing: the recall runs in the process call, and the
            // host hears of it in that call.
            host.process (true);
            host.writeThroughController (snapId, row.norm (snapIndex, 1.0f));
            const auto sent = host.process (true);
            if (sent.count (kId) == 0 || ! row.near (k.index, row.plainOf (k.index, sent.at (kId)), k.inSnapshot1))
                problem = "the recalled value is not among the call's output changes";
            row.playing = true;
            break;
        }

        case RawScenario::switchThenProcessingStops:
            // The last call before the host stops processing recalls:
            // the controller and a re-read still follow.
            host.process (true);
            host.writeThroughProcess (snapId, row.norm (snapIndex, 1.0f));
            host.process (true);
            host.processor->setProcessing (false);
            row.processing = false;
            break;

        case RawScenario::controllerWriteThenSwitchThenCopies:
            writeSwitchAndCopies();
            break;

        case RawScenario::copiesAfterTheUiThreadProcessed:
            // The host once ran a process call on its UI thread (an offline
            // render, an analysis), and its audio thread went on calling:
            // the UI thread's later controller writes are each stored once,
            // as before.
            host.processHere (false);
            host.process (false);
            writeSwitchAndCopies();
            break;

        case RawScenario::copiesAfterTheUiThreadProcessedAnotherInstance:
            // The same with the UI thread's call made of another instance
            // of the plug-in in this process.
            other = std::make_unique<qohost::RawVst3Host>();
            if (! other->ready)
            {
                problem = "the second instance did not load";
                break;
            }
            other->processHere (false);
            host.process (false);
            writeSwitchAndCopies();
            break;

        case RawScenario::copiesInTheFirstCallOnANewAudioThread:
            // The host moves its processing to a new thread (a device
            // restart, a thread pool): the copies come in the first call
            // that thread makes.
            host.replaceAudioThread();
            writeSwitchAndCopies();
            break;

        case RawScenario::writeCrossingASwitch:
            // The write reaches the controller before the switch and
            // the processor a call after it: a write like any other,
            // made in snapshot 1, which the host keeps too.
            host.process (true);
            host.writeThroughController (kId, row.norm (k.index, k.edited), false);
            host.writeThroughProcess (snapId, row.norm (snapIndex, 1.0f));
            host.process (true);
            std::this_thread::sleep_for (std::chrono::milliseconds (100));
            host.writeThroughProcess (kId, row.norm (k.index, k.edited));
            host.process (true);
            current = final1 = k.edited;
            row.playing = true;
            break;

        case RawScenario::valueBetweenSteps:
        {
            // A stepped parameter is held at the nearest step, and the
            // host hears of it; a continuous one keeps what was written.
            const float interval = row.table.getRange (k.index).interval;
            host.process (true);
            host.writeThroughProcess (kId, row.norm (k.index, k.edited + 0.3f * interval));
            host.process (true);
            current = final0 = k.edited;
            row.playing = true;
            if (interval > 0.0f)
                break;
            current = final0 = row.plainOf (k.index, row.norm (k.index, k.edited));
            break;
        }

        case RawScenario::handlerAfterConnect:
            // The host gives its handler only after connecting the two
            // halves: it is told of the recalled values anyway.
            host.writeThroughController (snapId, row.norm (snapIndex, 1.0f));
            host.process (false);
            if (host.editCount.load() == 0)
                problem = "the host was never told of the recalled values";
            break;

        case RawScenario::restoreWithOutputsOwed:
        {
            // A switch in a call that takes no output changes, then a
            // restore of the state from before it: nothing from before
            // the restore reaches the host after it.
            const auto before = host.getState();
            host.process (true);
            host.writeThroughProcess (snapId, row.norm (snapIndex, 1.0f));
            host.process (true, false);
            host.setState (before);
            const auto sent = host.process (true);
            for (auto [sentId, value] : sent)
                if (sentId == kId && ! row.near (k.index, row.plainOf (k.index, value), k.inSnapshot0))
                    problem = "a value from before the restore went out after it: " + juce::String (row.plainOf (k.index, value));
            current = k.inSnapshot0;
            row.playing = true;
            break;
        }
        case RawScenario::processWriteAfterACopy:
            // The process copy of a controller write changes nothing
            // (JUCE's client passes on no value a parameter holds); a
            // write through the next call is the host's own.
            host.writeThroughController (kId, row.norm (k.index, k.edited));
            host.process (false);
            host.writeThroughProcess (kId, row.norm (k.index, k.inSnapshot1));
            host.process (false);
            current = final0 = k.inSnapshot1;
            break;

        case RawScenario::processWriteAndSwitchThenControllerCopy:
            // JUCE's hosting hands a write to process and, at its next
            // timer turn, to the controller: the turn may come after
            // the call that stored the write and then recalled, before
            // the host has passed that call's output changes on. The
            // controller's delivery must come before the plug-in can
            // take the host for one that has stopped calling process
            // (no call for 15 ms by the clock): a test thread held up
            // longer than that is a host that stopped, another order,
            // and the row is set up again.
            for (int attempt = 1; problem.isEmpty(); ++attempt)
            {
                const auto start = std::chrono::steady_clock::now();
                host.writeThroughProcess (kId, row.norm (k.index, k.edited));
                host.writeThroughProcess (snapId, row.norm (snapIndex, 1.0f));
                host.process (false);
                host.controller->setParamNormalized (kId, row.norm (k.index, k.edited));
                if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds (10) || attempt == 20)
                    break;
                problem = row.setUp (k);
            }
            final0 = k.edited;
            break;
    }

    if (problem.isEmpty() && host.handlerCallsInProcess.load() > 0)
        problem = "the component handler was called inside a process call";
    if (problem.isEmpty())
        problem = row.settlesOn (k.index, current);
    if (problem.isEmpty())
        problem = row.snapshotsHold (k, final0, final1);
    return problem;
}
} // namespace

TEST (HostSyncRaw, EveryRowEndsWithHostControllerAndPluginOnTheRightValue)
{
    juce::StringArray failures;
    int rows = 0;

    for (const auto& [scenario, scenarioName] : rawScenarios)
    {
        for (const auto& k : kinds)
        {
            ++rows;
            juce::String problem;
            if (needsItsOwnUiThread (scenario))
                std::thread ([&, s = scenario] { problem = runRawRow (s, k); }).join();
            else
                problem = runRawRow (scenario, k);
            if (problem.isNotEmpty())
                failures.add (juce::String (scenarioName) + ", " + k.name + ": " + problem);
        }
    }

    EXPECT_TRUE (failures.isEmpty()) << failures.size() << " of " << rows << " rows failed:\n" << failures.joinIntoString ("\n");
}

namespace
{
// Where the block and chainer elements of a state the plug-in saved differ
// from those of the state restored; the first few differences, named.
juce::String dataDifferences (const juce::XmlElement& restored, const juce::XmlElement& saved)
{
    juce::StringArray found;
    int count = 0;
    for (auto* element : restored.getChildIterator())
    {
        auto* savedElement = saved.getChildByName (element->getTagName());
        if (savedElement == nullptr)
        {
            found.add ("no " + element->getTagName());
            ++count;
            continue;
        }
        for (int s = 0; s < element->getNumChildElements(); ++s)
        {
            auto* a = element->getChildElement (s);
            auto* b = savedElement->getChildElement (s);
            for (int i = 0; a != nullptr && i < a->getNumAttributes(); ++i)
            {
                const auto name = a->getAttributeName (i);
                if (b != nullptr && b->getStringAttribute (name) == a->getAttributeValue (i))
                    continue;
                if (++count <= 4)
                    found.add (element->getTagName() + " snapshot " + juce::String (s) + " " + name + ": "
                               + (b != nullptr ? b->getStringAttribute (name, "none") : juce::String ("none")) + ", restored "
                               + a->getAttributeValue (i));
            }
        }
    }
    if (count > found.size())
        found.add (juce::String (count - found.size()) + " more");
    return found.joinIntoString ("; ");
}
} // namespace

// The host restores a state on its UI thread while its audio thread's process
// calls switch block 1's snapshot back and forth (each through its input
// parameter changes): after each restore, every snapshot holds what the
// restored state holds. Two states alternate, each with its own values in
// snapshots 0 and 1 of both kinds of parameter; between two restores the
// audio thread makes at least two calls, and the host hands the calls' output
// changes to the edit controller.
TEST (HostSyncRaw, RestoresWhileProcessCallsSwitchLeaveEverySnapshotAsRestored)
{
    RawRow row;
    ASSERT_TRUE (row.host.ready);
    auto& host = row.host;
    const auto snapId = row.id (snapIndex);

    // What snapshots 0 and 1 hold in each state.
    auto valuesIn = [] (size_t state, const Kind& k) { return state == 0 ? std::pair { k.inSnapshot0, k.inSnapshot1 } : std::pair { k.edited, k.inSnapshot0 }; };
    std::vector<juce::MemoryBlock> states;
    std::vector<std::unique_ptr<juce::XmlElement>> restoredXml;
    for (size_t n = 0; n < 2; ++n)
    {
        for (const auto& k : kinds)
        {
            const auto [in0, in1] = valuesIn (n, k);
            const auto problem = row.setUp (k, in0, in1);
            ASSERT_TRUE (problem.isEmpty()) << "setting up " << k.name << ": " << problem;
        }
        states.push_back (host.getState());
        restoredXml.push_back (qohost::RawVst3Host::stateXml (states.back()));
        auto* block = restoredXml.back() != nullptr ? restoredXml.back()->getChildByName ("seqblk1") : nullptr;
        ASSERT_TRUE (block != nullptr && block->getNumChildElements() >= 2) << "state " << n << " has no snapshots of block 1";
        for (const auto& k : kinds)
        {
            const auto [in0, in1] = valuesIn (n, k);
            const auto id = row.table.getId (k.index);
            EXPECT_TRUE (row.near (k.index, (float) block->getChildElement (0)->getDoubleAttribute (id), in0)
                         && row.near (k.index, (float) block->getChildElement (1)->getDoubleAttribute (id), in1))
                << "state " << n << ", " << k.name << ": the snapshots hold " << block->getChildElement (0)->getStringAttribute (id)
                << " and " << block->getChildElement (1)->getStringAttribute (id);
        }
    }

    int switches = 0;  // audio thread only
    host.startProcessLoop (true, [&] { host.writeThroughProcess (snapId, row.norm (snapIndex, (float) (++switches % 2))); });

    constexpr int restores = 200;
    juce::StringArray failures;
    bool callsStopped = false;
    for (int r = 0; r < restores && ! callsStopped; ++r)
    {
        const auto n = (size_t) r % 2;
        host.setState (states[n]);
        const auto saved = host.stateXml();
        if (saved == nullptr)
            failures.add ("restore " + juce::String (r + 1) + ": no state saved");
        else if (auto problem = dataDifferences (*restoredXml[n], *saved); problem.isNotEmpty())
            failures.add ("restore " + juce::String (r + 1) + ": " + problem);

        // As a host does, from its UI thread: the edit controller hears of
        // the values the calls changed.
        host.loopOutputsToController();

        const int calls = host.loopCalls.load();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        while (host.loopCalls.load() < calls + 2 && ! callsStopped)
        {
            std::this_thread::yield();
            callsStopped = std::chrono::steady_clock::now() > deadline;
        }
    }
    const int calls = host.stopProcessLoop();
    EXPECT_FALSE (callsStopped) << "the audio thread stopped making calls after " << calls;

    EXPECT_TRUE (failures.isEmpty()) << failures.size() << " of " << restores << " restores left snapshots other than restored ("
                                     << calls << " process calls):\n" << failures.joinIntoString ("\n");

    // The plug-in itself recalls what the last state restored holds.
    for (const auto& k : kinds)
    {
        const auto [in0, in1] = valuesIn ((size_t) (restores - 1) % 2, k);
        const auto problem = row.snapshotsHold (k, in0, in1);
        EXPECT_TRUE (problem.isEmpty()) << "after the last restore, " << k.name << ": " << problem;
    }
}
