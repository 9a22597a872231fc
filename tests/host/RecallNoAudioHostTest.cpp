#include <gtest/gtest.h>
#include "host/HostedPlugin.h"
#include "core/ParameterDefinitionTable.h"

#include <algorithm>
#include <array>
#include <functional>
#include <thread>

namespace
{
// A host whose engine is stopped: it never prepares the plug-in and runs no
// audio callbacks, so every write reaches the plug-in through the format's
// own parameter call (the VST3 edit controller, the VST2 setParameter).
struct StoppedHost
{
    explicit StoppedHost (const juce::String& formatIn)
        : format (formatIn),
          instance (format == "VST3" ? qohost::loadVst3() : qohost::loadVst2())
    {
        if (instance == nullptr)
            return;
        const auto found = qohost::ownParameters (*instance, format, table);
        std::copy (found.begin(), found.end(), parameters.begin());
    }

    void write (int index, float plain)
    {
        parameters[(size_t) index]->setValue (table.getRange (index).convertTo0to1 (plain));
    }
    float plain (int index) const { return table.getRange (index).convertFrom0to1 (parameters[(size_t) index]->getValue()); }

    // The plug-in's own view of a parameter, as it saves it.
    float saved (int index)
    {
        juce::MemoryBlock block;
        instance->getStateInformation (block);
        const auto xml = stateXml (block);
        return xml == nullptr ? -1.0e9f : (float) xml->getDoubleAttribute (table.getId (index), -1.0e9);
    }

    std::unique_ptr<juce::XmlElement> stateXml (const juce::MemoryBlock& block) const { return qohost::pluginStateXml (format, block); }

    // Turns the host's message loop until pred holds or about 2 s have passed.
    static bool pumpUntil (const std::function<bool()>& pred)
    {
        for (int i = 0; i < 200; ++i)
        {
            if (pred())
                return true;
            qohost::pumpMessages (10);
        }
        return pred();
    }

    juce::String format;
    ParameterDefinitionTable table;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::array<juce::AudioProcessorParameter*, ParameterDefinitionTable::numParameters> parameters {};
};

// A legal plain value for parameter index, drawn at random, other than avoid.
float randomLegalValueOtherThan (const ParameterDefinitionTable& table, int index, float avoid, juce::Random& random)
{
    const auto range = table.getRange (index);
    for (;;)
    {
        float v = 0.0f;
        if (range.interval > 0.0f)
            v = range.start + (float) random.nextInt ((int) std::lround ((range.end - range.start) / range.interval) + 1) * range.interval;
        else
            v = (float) random.nextInt (1000) / 999.0f;
        if (std::abs (v - avoid) > 1.0e-3f)
            return v;
    }
}

float tolerance (const ParameterDefinitionTable& table, int index)
{
    return table.getRange (index).interval > 0.0f ? 1.0e-3f : 2.0e-3f;
}

class RecallNoAudio : public ::testing::TestWithParam<const char*> {};
} // namespace

TEST_P (RecallNoAudio, EveryWriteAfterASwitchIsKeptFromTheHostsThreadAndFromAnother)
{
    // A host with its engine stopped switches block 1's snapshot and writes
    // that block's 64 steps at once behind it, from its UI thread and from
    // a thread of its own. Half the writes (alternating) are of the value the
    // step had before the switch, the others of another value. Every write
    // is kept, by the host and by the plug-in, and the recalled values the
    // host did not write reach the host.
    StoppedHost host (GetParam());
    ASSERT_NE (host.instance, nullptr);

    // Before, the host's UI thread rendered a block of another instance (an
    // offline analysis): that thread's writes stay writes of its UI thread.
    {
        StoppedHost other (GetParam());
        ASSERT_NE (other.instance, nullptr);
        other.instance->prepareToPlay (44100.0, 64);
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        other.instance->processBlock (buffer, midi);
        other.instance->releaseResources();
    }

    juce::Random random (5150);
    const int snapIndex = 3;
    int lost = 0, total = 0, lostFromOtherThread = 0;
    juce::String firstLoss;

    for (int trial = 0; trial < 40; ++trial)
    {
        const bool fromOtherThread = trial % 2 == 1;
        std::vector<std::pair<int, float>> writes;
        for (int i = 4; i < 68; ++i)
            writes.emplace_back (i, (i + trial / 2) % 2 == 0 ? host.plain (i) : randomLegalValueOtherThan (host.table, i, host.plain (i), random));
        const float snapshot = (float) (1 + trial % 7);

        auto writeAll = [&]
        {
            host.write (snapIndex, snapshot);
            for (auto& [index, value] : writes)
                host.write (index, value);
        };
        if (fromOtherThread)
        {
            std::thread writer (writeAll);
            writer.join();
        }
        else
        {
            writeAll();
        }

        auto settled = [&]
        {
            for (auto& [index, value] : writes)
                if (std::abs (host.plain (index) - value) > tolerance (host.table, index))
                    return false;
            return true;
        };
        StoppedHost::pumpUntil (settled);
        qohost::pumpMessages (60);  // room for any late announcement to undo a write

        juce::MemoryBlock block;
        host.instance->getStateInformation (block);
        const auto xml = host.stateXml (block);
        ASSERT_NE (xml, nullptr);
        // A re-read the plug-in's own message thread asked for reaches this
        // host at its loop's next turn: the save may come first.
        StoppedHost::pumpUntil (settled);

        for (int o : { 0, 1, 2 })
            EXPECT_NEAR (host.plain (o), (float) xml->getDoubleAttribute (host.table.getId (o)), 1.0e-3f)
                << host.table.getId (o) << ", trial " << trial;

        for (auto& [index, value] : writes)
        {
            ++total;
            const float seen = host.plain (index);
            const float held = (float) xml->getDoubleAttribute (host.table.getId (index));
            if (std::abs (seen - value) > tolerance (host.table, index) || std::abs (held - value) > tolerance (host.table, index))
                if (lostFromOtherThread += fromOtherThread ? 1 : 0; lost++ == 0)
                    firstLoss << host.table.getId (index) << " written " << value << ", host reads " << seen
                              << ", plug-in holds " << held << " (trial " << trial << (fromOtherThread ? ", other thread)" : ", UI thread)");
        }
    }

    EXPECT_EQ (lost, 0) << lost << " of " << total << " writes lost (" << lostFromOtherThread << " from the other thread); first: " << firstLoss;
}

TEST_P (RecallNoAudio, AWriteRightAfterTheHostHearsOfARecallIsNotUndoneByTheHostsQueuedCopy)
{
    // A host that hears of a recalled value and writes that step at once
    // keeps its write: nothing the plug-in announced comes back over it. A
    // stepped step and a continuous one.
    StoppedHost host (GetParam());
    ASSERT_NE (host.instance, nullptr);

    const int snapIndex = 3;
    struct Case { int index; float inSnapshot2, inSnapshot0, written; };
    const Case cases[] = { { 4, 9.0f, 4.0f, 5.0f },          // pitch, step 1
                           { 36, 0.25f, 0.75f, 0.5f } };     // velocity, step 1

    for (const auto& c : cases)
    {
        const auto id = host.table.getId (c.index);
        host.write (snapIndex, 2.0f);
        host.write (c.index, c.inSnapshot2);
        host.write (snapIndex, 0.0f);
        host.write (c.index, c.inSnapshot0);
        ASSERT_TRUE (StoppedHost::pumpUntil ([&] { return std::abs (host.saved (c.index) - c.inSnapshot0) < 1.0e-3f; })) << id;
        qohost::pumpMessages (100);

        host.write (snapIndex, 2.0f);

        // Waits for the announcement, turning the host's loop in short steps.
        bool heard = false;
        for (int i = 0; i < 2000 && ! heard; ++i)
        {
            heard = std::abs (host.plain (c.index) - c.inSnapshot2) < 1.0e-3f;
            if (! heard)
                qohost::pumpMessages (1);
        }
        ASSERT_TRUE (heard) << id << ": the host never heard of the recalled value";

        host.write (c.index, c.written);
        qohost::pumpMessages (100);
        ASSERT_TRUE (StoppedHost::pumpUntil ([&] { return std::abs (host.plain (c.index) - host.saved (c.index)) < 1.0e-3f; }))
            << id << ": host reads " << host.plain (c.index) << ", plug-in holds " << host.saved (c.index);
        EXPECT_NEAR (host.saved (c.index), c.written, 1.0e-3f) << id;
        EXPECT_NEAR (host.plain (c.index), c.written, 1.0e-3f) << id;
    }
}

TEST_P (RecallNoAudio, ASaveAtOnceAfterASwitchHoldsTheRecalledValuesAndTheHostReadsThem)
{
    // A save right after a switch (before the host's message loop turns)
    // comes back with the recalled values, and the host reads the same.
    StoppedHost host (GetParam());
    ASSERT_NE (host.instance, nullptr);

    const int snapIndex = 3, size = 2, pitch1 = 4;
    host.write (snapIndex, 5.0f);
    host.write (size, 6.0f);
    host.write (pitch1, 11.0f);
    ASSERT_TRUE (StoppedHost::pumpUntil ([&] { return std::abs (host.saved (pitch1) - 11.0f) < 1.0e-3f; }));

    for (int trial = 0; trial < 6; ++trial)
    {
        const float target = trial % 2 == 0 ? 0.0f : 5.0f;
        host.write (snapIndex, target);
        juce::MemoryBlock block;
        host.instance->getStateInformation (block);
        const auto xml = host.stateXml (block);
        ASSERT_NE (xml, nullptr);
        const float expectedSize = target == 0.0f ? 3.0f : 6.0f;
        const float expectedPitch = target == 0.0f ? 0.0f : 11.0f;
        EXPECT_NEAR ((float) xml->getDoubleAttribute ("blk1_seqsize"), expectedSize, 1.0e-3f) << "trial " << trial;
        // The host reads them by the time the save returns, or (where the
        // plug-in's message thread asked first) at its loop's next turn.
        StoppedHost::pumpUntil ([&] { return std::abs (host.plain (pitch1) - expectedPitch) < 1.0e-3f; });
        EXPECT_NEAR (host.plain (size), expectedSize, 1.0e-3f) << "trial " << trial;
        EXPECT_NEAR (host.plain (pitch1), expectedPitch, 1.0e-3f) << "trial " << trial;
        qohost::pumpMessages (20);
    }
}

INSTANTIATE_TEST_SUITE_P (Formats, RecallNoAudio, ::testing::Values ("VST3", "VST"));
