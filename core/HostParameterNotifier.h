#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>
#include <functional>

// Tells the host, on the message thread, about parameters that the plug-in
// changed by itself (a snapshot recall, a restored state, a row operation
// made inside one of them). Such changes are made without telling the host
// on the spot: they often happen inside the host's own parameter or state
// call, where plug-in clients drop the notifications, and a call into the
// host from there could wait for a lock the host holds while it waits for
// the plug-in.
//
// Each parameter is flagged on its own. A flag is cleared when the host
// itself sets that parameter afterwards: the host then already holds the
// value the plug-in holds, and nothing recalled may overwrite it. What is
// sent is the value the parameter holds at the moment of sending; a value
// that changes while it is being sent is sent again.
//
// The notifier holds no lock while it sends, and a state restore holds no
// lock of the notifier: a restore only marks itself running, and the values
// it changed go out once it has ended.
class HostParameterNotifier : private juce::AsyncUpdater
{
public:
    static constexpr int maxParameters = 320;

    // Sends one parameter's current value to the host (message thread).
    // Answers true when the parameter's value changed while it was sent.
    using Sender = std::function<bool (int index)>;
    // Runs on the message thread when a delivery was asked for; decides
    // whether to deliver now (deliverNow) or later.
    using DeliveryCheck = std::function<void()>;

    HostParameterNotifier (Sender sender, DeliveryCheck check);
    ~HostParameterNotifier() override;

    // Any thread, lock-free: the plug-in changed this parameter by itself.
    // processCount is the audio-callback count at that moment; onAudioThread
    // says whether the change was made on the host's audio thread.
    void markChanged (int index, uint32_t processCount, bool onAudioThread) noexcept;
    // Any thread, lock-free: the host (or a control that tells the host at
    // once) set this parameter.
    void hostWrote (int index) noexcept;

    bool isFlagged (int index) const noexcept
    {
        return juce::isPositiveAndBelow (index, maxParameters) && flags[(size_t) index].load (std::memory_order_relaxed);
    }
    bool isPending() const noexcept { return anyPending.load (std::memory_order_acquire); }
    // The audio-callback count when the latest change was marked, and
    // whether that change was made on the audio thread.
    uint32_t getMarkedProcessCount() const noexcept { return markedProcessCount.load (std::memory_order_relaxed); }
    bool wasMarkedOnAudioThread() const noexcept { return markedOnAudioThread.load (std::memory_order_relaxed); }

    // A state restore runs (any thread, lock-free, nestable): nothing is
    // sent meanwhile.
    void beginRestore() noexcept { restoresRunning.fetch_add (1, std::memory_order_acq_rel); }
    void endRestore() noexcept { restoresRunning.fetch_sub (1, std::memory_order_acq_rel); }
    bool isRestoring() const noexcept { return restoresRunning.load (std::memory_order_acquire) > 0; }

    // Any thread but the audio thread: asks for the delivery check on the
    // message thread's next turn.
    void deliverSoon();
    // Message thread: sends every flagged parameter now, unless a restore
    // runs. Answers false when something is left pending.
    bool deliverNow();
    void cancel();

private:
    void handleAsyncUpdate() override;

    Sender sender;
    DeliveryCheck check;
    std::array<std::atomic<bool>, maxParameters> flags {};
    std::atomic<bool> anyPending { false };
    std::atomic<uint32_t> markedProcessCount { 0 };
    std::atomic<bool> markedOnAudioThread { false };
    std::atomic<int> restoresRunning { 0 };
};
