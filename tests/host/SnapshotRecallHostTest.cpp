#include <gtest/gtest.h>
#include "host/HostedPlugin.h"
#include "core/ParameterDefinitionTable.h"

namespace
{
// A hosted VST3 names its parameters by the 32-bit id that JUCE's client
// derives from each string id.
juce::AudioProcessorParameter* hostParameter (juce::AudioPluginInstance& instance, const juce::String& id)
{
    return qohost::findParameter (instance, juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu));
}

struct HostedVst3
{
    HostedVst3() : instance (qohost::loadVst3()) {}

    float plain (const char* id)
    {
        auto* p = hostParameter (*instance, id);
        EXPECT_NE (p, nullptr) << id;
        const int index = table.ids.indexOf (id);
        return p == nullptr ? -1.0f : table.getRange (index).convertFrom0to1 (p->getValue());
    }

    void set (const char* id, float plainValue)
    {
        auto* p = hostParameter (*instance, id);
        ASSERT_NE (p, nullptr) << id;
        const int index = table.ids.indexOf (id);
        p->setValue (table.getRange (index).convertTo0to1 (plainValue));
        qohost::pumpMessages (50);
    }

    // The host learns about recalled values asynchronously: wait a little for them.
    bool waitFor (const char* id, float expected)
    {
        for (int i = 0; i < 100; ++i)
        {
            if (std::abs (plain (id) - expected) < 1.0e-4f)
                return true;
            qohost::pumpMessages (20);
        }
        return false;
    }

    ParameterDefinitionTable table;
    std::unique_ptr<juce::AudioPluginInstance> instance;
};
} // namespace

TEST (SnapshotRecallHost, BlockSnapshotSwitchReachesTheHostAndEditsSurvive)
{
    HostedVst3 host;
    ASSERT_NE (host.instance, nullptr);

    host.set ("blk1_pitch_stp1", 7.0f);
    host.set ("blk1_seqsize", 5.0f);
    host.set ("blk1_vel_stp3", 0.25f);
    ASSERT_TRUE (host.waitFor ("blk1_pitch_stp1", 7.0f));

    // Snapshot 3 still holds the defaults: the host must see them.
    host.set ("blk1_snap", 3.0f);
    EXPECT_TRUE (host.waitFor ("blk1_pitch_stp1", 0.0f));
    EXPECT_TRUE (host.waitFor ("blk1_seqsize", 3.0f));
    EXPECT_TRUE (host.waitFor ("blk1_vel_stp3", 0.945f));

    host.set ("blk1_pitch_stp1", 2.0f);

    host.set ("blk1_snap", 0.0f);
    EXPECT_TRUE (host.waitFor ("blk1_pitch_stp1", 7.0f));
    EXPECT_TRUE (host.waitFor ("blk1_seqsize", 5.0f));
    EXPECT_TRUE (host.waitFor ("blk1_vel_stp3", 0.25f));

    host.set ("blk1_snap", 3.0f);
    EXPECT_TRUE (host.waitFor ("blk1_pitch_stp1", 2.0f));
    EXPECT_NEAR (host.plain ("blk1_snap"), 3.0f, 1.0e-4f);
}

TEST (SnapshotRecallHost, ChainerSnapshotSwitchReachesTheHostAndEditsSurvive)
{
    HostedVst3 host;
    ASSERT_NE (host.instance, nullptr);

    host.set ("bc_stpblk2", 9.0f);
    host.set ("bc_seqsize", 20.0f);
    ASSERT_TRUE (host.waitFor ("bc_stpblk2", 9.0f));

    host.set ("bc_seqsnap", 2.0f);
    EXPECT_TRUE (host.waitFor ("bc_stpblk2", 1.0f));
    EXPECT_TRUE (host.waitFor ("bc_seqsize", 7.0f));

    host.set ("bc_stpblk2", 4.0f);
    host.set ("bc_seqsnap", 0.0f);
    EXPECT_TRUE (host.waitFor ("bc_stpblk2", 9.0f));
    EXPECT_TRUE (host.waitFor ("bc_seqsize", 20.0f));

    host.set ("bc_seqsnap", 2.0f);
    EXPECT_TRUE (host.waitFor ("bc_stpblk2", 4.0f));
}
