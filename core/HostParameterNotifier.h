#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>
#include <functional>

// Tells the host, later on the message thread, about parameters that the
// plug-in changed by itself (a snapshot recall, a restored state made to
// agree with itself). Such changes usually happen inside the host's own
// parameter or state call, where plug-in clients drop the notifications, so
// without this the host would keep showing the old values.
//
// Each parameter is flagged on its own. A flag is cleared when the host
// itself sets that parameter afterwards: the host then already holds the
// value the plug-in holds, and nothing recalled may overwrite it. What is
// sent is the value the parameter holds at the moment of sending.
class HostParameterNotifier : private juce::AsyncUpdater
{
public:
    static constexpr int maxParameters = 320;

    // Sends one parameter's current value to the host (message thread).
    using Sender = std::function<void (int index)>;

    // sender runs on the message thread while restoreLock is held; a state
    // restore holds the same lock, so the two never interleave.
    HostParameterNotifier (juce::CriticalSection& restoreLock, Sender sender);
    ~HostParameterNotifier() override;

    // Any thread, lock-free: the plug-in changed this parameter by itself.
    // processCount is the audio-callback count at that moment.
    void markChanged (int index, uint32_t processCount) noexcept;
    // Any thread, lock-free: the host (or a control that tells the host at
    // once) set this parameter.
    void hostWrote (int index) noexcept;

    bool isFlagged (int index) const noexcept
    {
        return juce::isPositiveAndBelow (index, maxParameters) && flags[(size_t) index].load (std::memory_order_relaxed);
    }
    bool isPending() const noexcept { return anyPending.load (std::memory_order_acquire); }
    // The audio-callback count when the latest change was marked.
    uint32_t getMarkedProcessCount() const noexcept { return markedProcessCount.load (std::memory_order_relaxed); }

    // Message thread: asks for a callback that delivers what is pending.
    void deliverSoon();
    // Message thread: sends every flagged parameter now.
    void deliverNow();
    void cancel();

private:
    void handleAsyncUpdate() override;

    juce::CriticalSection& restoreLock;
    Sender sender;
    std::array<std::atomic<bool>, maxParameters> flags {};
    std::atomic<bool> anyPending { false };
    std::atomic<uint32_t> markedProcessCount { 0 };
};
