#include <gtest/gtest.h>
#include "host/HostedPlugin.h"
#include "core/ParameterDefinitionTable.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace
{
juce::AudioProcessorParameter* hostParameter (juce::AudioPluginInstance& instance, const juce::String& id)
{
    return qohost::findParameter (instance, juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu));
}

// A hosted VST3 with its parameters by our index. The host writes its
// parameters from a writer thread of its own while its main thread turns
// the message loop; an audio callback now and then runs on an audio thread
// of its own; the plug-in's own message thread runs beside them.
struct RacingHost
{
    RacingHost()
        : instance (qohost::loadVst3())
    {
        if (instance == nullptr)
            return;
        instance->setPlayConfigDetails (0, 2, 44100.0, 128);
        instance->prepareToPlay (44100.0, 128);
        for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
            parameters[(size_t) i] = hostParameter (*instance, table.getId (i));

        audio = std::thread ([this]
        {
            juce::AudioBuffer<float> buffer (2, 128);
            juce::MidiBuffer midi;
            while (! stopAudio.load())
            {
                if (blocksDone.load() < blocksAsked.load())
                {
                    instance->processBlock (buffer, midi);
                    midi.clear();
                    ++blocksDone;
                }
                else
                {
                    std::this_thread::sleep_for (std::chrono::microseconds (100));
                }
            }
        });
    }

    ~RacingHost()
    {
        stopAudio = true;
        if (audio.joinable())
            audio.join();
        if (instance != nullptr)
            instance->releaseResources();
    }

    // Makes the host's writes on its writer thread and returns once they are made.
    void write (const std::function<void()>& writes)
    {
        std::thread writer (writes);
        qohost::pumpMessages (5);  // the message loop keeps turning meanwhile
        writer.join();
    }

    // One host block, on the host's audio thread.
    void processOnce()
    {
        const int wanted = ++blocksAsked;
        while (blocksDone.load() < wanted)
            std::this_thread::sleep_for (std::chrono::microseconds (100));
    }

    // Lets every queued write and announcement arrive on both sides.
    void settle()
    {
        for (int i = 0; i < 4; ++i)
        {
            qohost::pumpMessages (25);
            processOnce();
        }
    }

    float normalised (int index, float plain) const { return table.getRange (index).convertTo0to1 (plain); }
    float plain (int index) const { return table.getRange (index).convertFrom0to1 (parameters[(size_t) index]->getValue()); }

    ParameterDefinitionTable table;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::thread audio;
    std::atomic<bool> stopAudio { false };
    std::atomic<int> blocksAsked { 0 }, blocksDone { 0 };
    std::array<juce::AudioProcessorParameter*, ParameterDefinitionTable::numParameters> parameters {};
};

// A legal plain value for parameter index, drawn at random.
float randomLegalValue (const ParameterDefinitionTable& table, int index, juce::Random& random)
{
    const auto range = table.getRange (index);
    if (range.interval > 0.0f)
        return range.start + (float) random.nextInt ((int) std::lround ((range.end - range.start) / range.interval) + 1) * range.interval;
    return (float) random.nextInt (1000) / 999.0f;
}

// The plug-in's own view of its parameters, as it would save them.
std::unique_ptr<juce::XmlElement> pluginStateXml (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock block;
    instance.getStateInformation (block);
    return qohost::pluginStateXml ("VST3", block);
}

} // namespace

TEST (HostWrites, ASnapshotSwitchFollowedAtOnceByStepWritesKeepsEveryWrite)
{
    // Each trial switches block 1 to another snapshot and writes its 64 step
    // values at once behind it, without waiting: the host and the plug-in
    // must end with every value written, and the host with the recalled
    // values it did not write. The writes are still queued in JUCE's host
    // when the plug-in asks it to read every value again.
    //
    // JUCE's host hands writes made on another thread to the edit controller
    // on its message thread, in parameter order. A hand-over that passed the
    // selector before it was written and reaches later steps after they were
    // written hands those steps to the plug-in before the switch: they are
    // kept in the snapshot in use before it, where they first arrived, and
    // host and plug-in read the recalled values. The test finds them there.
    RacingHost host;
    ASSERT_NE (host.instance, nullptr);

    juce::Random random (1234);
    const int block = 0;
    const int base = 76 * block;
    const int snapIndex = base + 3;
    int lost = 0, total = 0, handedOnBeforeTheSwitch = 0;
    juce::String firstLoss;

    for (int trial = 0; trial < 24; ++trial)
    {
        const float snapshotBefore = host.plain (snapIndex);
        std::vector<std::pair<int, float>> writes;
        for (int o = 4; o < 68; ++o)
            writes.emplace_back (base + o, randomLegalValue (host.table, base + o, random));
        const float snapshot = (float) (1 + trial % 7);

        host.write ([&]
        {
            host.parameters[(size_t) snapIndex]->setValue (host.normalised (snapIndex, snapshot));
            for (auto& [index, value] : writes)
                host.parameters[(size_t) index]->setValue (host.normalised (index, value));
        });
        host.settle();

        const auto xml = pluginStateXml (*host.instance);
        ASSERT_NE (xml, nullptr);

        // What the switch recalled and the host did not write reaches the host.
        for (int o : { 0, 1, 2 })
        {
            const float held = (float) xml->getDoubleAttribute (host.table.getId (base + o));
            EXPECT_NEAR (host.plain (base + o), held, 1.0e-3f) << host.table.getId (base + o) << ", trial " << trial;
        }

        // Host and plug-in on a value, as the plug-in saves it now.
        auto bothHold = [&] (const juce::XmlElement& state, int index, float value)
        {
            const float tolerance = host.table.getRange (index).interval > 0.0f ? 1.0e-3f : 2.0e-3f;
            return std::abs (host.plain (index) - value) <= tolerance
                   && std::abs ((float) state.getDoubleAttribute (host.table.getId (index)) - value) <= tolerance;
        };
        std::vector<std::pair<int, float>> notInTheNewSnapshot;
        for (const auto& write : writes)
        {
            ++total;
            if (! bothHold (*xml, write.first, write.second))
                notInTheNewSnapshot.push_back (write);
        }
        if (notInTheNewSnapshot.empty())
            continue;

        // Back to the snapshot in use before the switch (the next trial
        // switches on from there).
        host.write ([&] { host.parameters[(size_t) snapIndex]->setValue (host.normalised (snapIndex, snapshotBefore)); });
        host.settle();
        const auto before = pluginStateXml (*host.instance);
        ASSERT_NE (before, nullptr);
        for (const auto& [index, value] : notInTheNewSnapshot)
        {
            if (bothHold (*before, index, value))
                ++handedOnBeforeTheSwitch;
            else if (lost++ == 0)
                firstLoss << host.table.getId (index) << " written " << value << ", host reads " << host.plain (index)
                          << ", plug-in holds " << before->getDoubleAttribute (host.table.getId (index))
                          << " in the snapshot before the switch (trial " << trial << ")";
        }
    }

    RecordProperty ("WritesHandedOnBeforeTheSwitch", handedOnBeforeTheSwitch);
    EXPECT_EQ (lost, 0) << lost << " of " << total << " writes lost; first: " << firstLoss;
}

TEST (HostWrites, AllWrittenAndSavedAtOnceRestoresWhatTheHostReads)
{
    // The host writes all 320 parameters from its own thread and saves at
    // once. Once everything has arrived, the host reads some values; the
    // saved state must bring back exactly those.
    for (int trial = 0; trial < 4; ++trial)
    {
        RacingHost host;
        ASSERT_NE (host.instance, nullptr);

        juce::Random random (77 + trial);
        std::vector<float> written;
        for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
            written.push_back (randomLegalValue (host.table, i, random));

        std::thread writer ([&]
        {
            for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
                host.parameters[(size_t) i]->setValue (host.normalised (i, written[(size_t) i]));
        });
        writer.join();

        juce::MemoryBlock saved;
        host.instance->getStateInformation (saved);
        host.settle();

        RacingHost restored;
        ASSERT_NE (restored.instance, nullptr);
        restored.instance->setStateInformation (saved.getData(), (int) saved.getSize());
        restored.settle();

        int differing = 0;
        juce::String first;
        for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
        {
            const float reads = host.plain (i);
            const float back = restored.plain (i);
            if (std::abs (reads - back) > 1.0e-3f && differing++ == 0)
                first << host.table.getId (i) << ": host reads " << reads << ", restored " << back;
        }
        EXPECT_EQ (differing, 0) << "trial " << trial << ", first: " << first;
    }
}
