#include <gtest/gtest.h>
#include "host/HostedPlugin.h"
#include "core/ParameterDefinitionTable.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include <sys/prctl.h>
#include <unistd.h>

#include <pluginterfaces/base/ibstream.h>
#include <pluginterfaces/vst/ivstcomponent.h>

namespace
{
// Fails the test process instead of letting it hang: once armed, it prints
// the stacks of every thread (through gdb, when there is one) and ends the
// process if disarm() does not come before the deadline.
class Watchdog
{
public:
    Watchdog (int seconds, std::string whatIn) : what (std::move (whatIn))
    {
       #ifdef PR_SET_PTRACER
        prctl (PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);  // lets gdb attach to this process
       #endif
        thread = std::thread ([this, seconds]
        {
            std::unique_lock<std::mutex> lock (mutex);
            if (cv.wait_for (lock, std::chrono::seconds (seconds), [this] { return done; }))
                return;

            std::fprintf (stderr, "\nWATCHDOG: %s did not finish within %d s: the host and the plug-in are deadlocked.\n",
                          what.c_str(), seconds);
            const auto command = "gdb -batch -p " + std::to_string ((long) getpid())
                                 + " -ex 'thread apply all bt' 1>&2 2>/dev/null";
            if (std::system (command.c_str()) != 0)
                std::fprintf (stderr, "WATCHDOG: no thread stacks (gdb could not attach).\n");
            std::fflush (stderr);
            std::_Exit (3);
        });
    }

    ~Watchdog() { disarm(); }

    void disarm()
    {
        {
            const std::lock_guard<std::mutex> lock (mutex);
            done = true;
        }
        cv.notify_all();
        if (thread.joinable())
            thread.join();
    }

private:
    std::string what;
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    std::thread thread;
};

// The component state a VST3 host hands to IComponent::setState, read from
// memory.
class ReadStream : public Steinberg::IBStream
{
public:
    explicit ReadStream (const juce::MemoryBlock& d) : data (d) {}

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID, void** obj) override
    {
        *obj = nullptr;
        return Steinberg::kNoInterface;
    }
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override
    {
        const auto n = (Steinberg::int32) juce::jmin ((juce::int64) numBytes, (juce::int64) data.getSize() - position);
        if (n > 0)
            std::memcpy (buffer, static_cast<const char*> (data.getData()) + position, (size_t) n);
        position += juce::jmax (0, n);
        if (numBytesRead != nullptr)
            *numBytesRead = juce::jmax (0, n);
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API write (void*, Steinberg::int32, Steinberg::int32*) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override
    {
        const auto base = mode == kIBSeekSet ? 0 : (mode == kIBSeekCur ? position : (Steinberg::int64) data.getSize());
        position = juce::jlimit ((Steinberg::int64) 0, (Steinberg::int64) data.getSize(), base + pos);
        if (result != nullptr)
            *result = position;
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override
    {
        if (pos != nullptr)
            *pos = position;
        return Steinberg::kResultTrue;
    }

private:
    const juce::MemoryBlock& data;
    Steinberg::int64 position = 0;
};

// The component part of JUCE's VST3 host state block.
juce::MemoryBlock componentState (const juce::MemoryBlock& hostBlock)
{
    juce::MemoryBlock data;
    if (auto head = juce::AudioProcessor::getXmlFromBinary (hostBlock.getData(), (int) hostBlock.getSize()))
        if (auto* component = head->getChildByName ("IComponent"))
            data.fromBase64Encoding (component->getAllSubText().trim());
    return data;
}

juce::AudioProcessorParameter* hostParameter (juce::AudioPluginInstance& instance, const juce::String& format,
                                              const ParameterDefinitionTable& table, int index)
{
    if (format == "VST3")
        return qohost::findParameter (instance, juce::String ((juce::uint32) table.getId (index).hashCode() & 0x7fffffffu));
    return instance.getParameters()[index];
}

// A host with a model lock: whatever the plug-in tells it about its
// parameters is taken under that lock, and its UI thread holds the same lock
// while it loads a state into the plug-in (a project or preset load): for a
// VST3, around the component's own setState, as such a host calls it.
struct LockingHost : juce::AudioProcessorListener
{
    explicit LockingHost (const juce::String& formatIn)
        : format (formatIn),
          instance (format == "VST3" ? qohost::loadVst3() : qohost::loadVst2())
    {
        if (instance == nullptr)
            return;
        for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
            parameters[(size_t) i] = hostParameter (*instance, format, table, i);
        instance->addListener (this);
    }

    ~LockingHost() override
    {
        if (instance != nullptr)
            instance->removeListener (this);
    }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        const std::lock_guard<std::recursive_mutex> lock (modelLock);
        ++notifications;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    // The load under the model lock.
    void loadState (const juce::MemoryBlock& hostBlock, const juce::MemoryBlock& component)
    {
        if (format == "VST3")
        {
            auto* vstComponent = static_cast<Steinberg::Vst::IComponent*> (instance->getPlatformSpecificData());
            ReadStream stream (component);
            vstComponent->setState (&stream);
        }
        else
        {
            instance->setStateInformation (hostBlock.getData(), (int) hostBlock.getSize());
        }
    }

    void write (int index, float plain)
    {
        parameters[(size_t) index]->setValue (table.getRange (index).convertTo0to1 (plain));
    }
    float plain (int index) const { return table.getRange (index).convertFrom0to1 (parameters[(size_t) index]->getValue()); }

    juce::String format;
    ParameterDefinitionTable table;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::array<juce::AudioProcessorParameter*, ParameterDefinitionTable::numParameters> parameters {};
    std::recursive_mutex modelLock;
    std::atomic<int> notifications { 0 };
};

class RecallLock : public ::testing::TestWithParam<const char*> {};
} // namespace

TEST_P (RecallLock, AStateLoadUnderTheHostsLockRightAfterASnapshotSwitchNeverDeadlocks)
{
    LockingHost host (GetParam());
    ASSERT_NE (host.instance, nullptr);

    // Block 1's snapshots 0 and 1 differ in every step, so each switch
    // recalls 67 changed values the plug-in then tells the host about.
    const int snap = 3;
    juce::Random random (42);
    for (int s : { 1, 0 })
    {
        host.write (snap, (float) s);
        qohost::pumpMessages (20);
        for (int i = 4; i < 68; ++i)
            host.write (i, s == 0 ? host.table.getRange (i).start : host.table.getRange (i).end);
        qohost::pumpMessages (50);
    }

    juce::MemoryBlock onSnapshotOne;
    host.write (snap, 1.0f);
    qohost::pumpMessages (50);
    host.instance->getStateInformation (onSnapshotOne);
    host.write (snap, 0.0f);
    qohost::pumpMessages (50);
    const auto component = host.format == "VST3" ? componentState (onSnapshotOne) : juce::MemoryBlock();

    // Many trials of a switch shortly before a load under the host's lock,
    // with a little host work under the lock around the load.
    Watchdog watchdog (120, juce::String (GetParam()).toStdString() + " snapshot switches and state loads");
    for (int trial = 0; trial < 60; ++trial)
    {
        host.write (snap, (float) (trial % 2 == 0 ? 1 : 0));
        const auto gapMs = random.nextInt (8);
        if (gapMs > 0)
            qohost::pumpMessages (gapMs);

        {
            const std::lock_guard<std::recursive_mutex> lock (host.modelLock);
            std::this_thread::sleep_for (std::chrono::microseconds (random.nextInt (3000)));
            host.loadState (onSnapshotOne, component);
            std::this_thread::sleep_for (std::chrono::microseconds (random.nextInt (3000)));
        }
        qohost::pumpMessages (random.nextInt (4));
    }
    qohost::pumpMessages (100);
    watchdog.disarm();

    EXPECT_GT (host.notifications.load(), 0) << "the plug-in told the host of nothing: the test tried no race";

    // The last load restored snapshot 1: the host reads its values, and none
    // that a recall of snapshot 0 announced before the load.
    auto showsSnapshotOne = [&]
    {
        for (int i = 4; i < 68; ++i)
            if (std::abs (host.plain (i) - host.table.getRange (i).end) > 1.0e-3f)
                return false;
        return std::abs (host.plain (snap) - 1.0f) < 1.0e-3f;
    };
    for (int i = 0; i < 200 && ! showsSnapshotOne(); ++i)
        qohost::pumpMessages (10);
    EXPECT_TRUE (showsSnapshotOne()) << "after the last load the host reads pitch 1 = " << host.plain (4) << ", selector " << host.plain (snap);
}

INSTANTIATE_TEST_SUITE_P (Formats, RecallLock, ::testing::Values ("VST3", "VST"));
