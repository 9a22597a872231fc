#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <atomic>
#include <functional>

// Tells the host again, later on the message thread, about parameters that
// a snapshot recall changed. A recall usually runs inside the host's own
// parameter-change or state call, and plug-in clients drop the notifications
// raised there, so without this the host would keep showing the old values.
class HostParameterNotifier : private juce::AsyncUpdater
{
public:
    // Groups of parameters, one bit each: the recalled parameters of blocks
    // 1 to 3 and of the chainer.
    static constexpr uint32_t chainerGroup = 1u << 3;
    static uint32_t blockGroup (int block) { return 1u << (uint32_t) block; }

    using GroupSender = std::function<void (uint32_t groupMask)>;

    // sendGroups runs on the message thread with the groups to announce, while
    // restoreLock is held; a state restore holds the same lock, so the two
    // never interleave.
    HostParameterNotifier (juce::CriticalSection& restoreLock, GroupSender sendGroups);
    ~HostParameterNotifier() override;

    // Any thread: remembers the groups and asks for a message-thread callback.
    void notifyLater (uint32_t groupMask);
    // Audio thread: only remembers the groups (posting a message would lock
    // and allocate); the message thread delivers them with deliverNow.
    void rememberForLater (uint32_t groupMask) noexcept;
    // True while a message-thread callback has been asked for.
    bool isCallbackRequested() const noexcept { return isUpdatePending(); }
    bool isPending() const noexcept { return pending.load (std::memory_order_relaxed) != 0; }
    // Message thread: delivers what is pending now.
    void deliverNow();
    void cancel();

private:
    void handleAsyncUpdate() override;

    juce::CriticalSection& restoreLock;
    GroupSender sendGroups;
    std::atomic<uint32_t> pending { 0 };
};
