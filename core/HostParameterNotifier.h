#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace Steinberg::Vst { class IEditController; }

// Keeps the host in step with the values the plug-in sets by itself (a
// snapshot recall, a restored state, a pattern copy) through each format's own
// channel. The processor's values are the truth. Every processor listener (the
// plug-in client is one) is registered through here and wrapped: the plug-in's
// own changes reach it only when they are complete (VST3: the host's process
// call and a re-read, see announce; VST2 and every other listener: the usual
// per-parameter notification).
class HostParameterNotifier : private juce::AsyncUpdater
{
public:
    static constexpr int maxParameters = 320;

    explicit HostParameterNotifier (juce::AudioProcessor& processor);
    ~HostParameterNotifier() override;

    // The processor's addListener and removeListener register what these answer.
    juce::AudioProcessorListener* wrap (juce::AudioProcessorListener* listener);
    juce::AudioProcessorListener* unwrap (juce::AudioProcessorListener* listener);

    // While one lives on a thread, the changes made on that thread are the
    // plug-in's own; the host is told of them when the outermost ends, not
    // before. Open it outside any lock of the plug-in a host call might wait for.
    class OwnChanges
    {
    public:
        explicit OwnChanges (HostParameterNotifier& notifier) noexcept;
        ~OwnChanges();
    private:
        HostParameterNotifier& owner;
        const HostParameterNotifier* outer;
        JUCE_DECLARE_NON_COPYABLE (OwnChanges)
    };

    // Around the routing of one change (any thread), with the parameter's
    // normalised value before it. isCopy: the host's second delivery of a
    // write taken through the other channel already, not to be stored again;
    // the parameter goes back to that value at the next block's start.
    struct Delivery { const HostParameterNotifier* owner; int index; bool isCopy; };
    Delivery beginDelivery (int index, bool ownWrite, float previous) noexcept;
    void endDelivery (const Delivery& delivery) noexcept;

    // Every change of a parameter's value, on any thread, with the value given.
    void parameterValueChanged (int index, float givenValue, bool ownWrite) noexcept;

    // Around the engine's run in each audio callback. Starting: the thread is
    // a process thread, copies not stored are undone, the controller's copies
    // of what earlier calls handed out follow, and the values owed to the
    // host's process call go out with it. Ended: the block has ended (poll
    // reads both).
    void processBlockStarting() noexcept;
    void processBlockEnded() noexcept { blocksEnded.fetch_add (1, std::memory_order_release); }
    // The host stops processing: what waited for its next call is done now.
    void processingStopped() noexcept { handOver (steps()); }
    // After a restore: nothing handed to the host's process calls before it
    // goes out after it with a value from before.
    void stateRestored() noexcept;
    // The host's UI-thread calls (connect, prepare, state) mark their thread as
    // one on which the host may be asked to read at once. A save first asks for
    // a re-read still owed (only one still owed: Ardour answers a re-read by
    // sending what it reads as writes, over a write it has queued).
    void hostUiCall (bool getState = false);
    // Message thread: a re-read owed by another thread. timerTurn: called by
    // the processor's poll timer, whose turns alone judge whether the host
    // has stopped calling process.
    void poll (bool timerTurn = false);
    // Lock-free (unlike JUCE's own check, which takes a mutex).
    static bool isMessageThread() noexcept;

private:
    struct Proxy;
    void ownChangesEnded();
    void rereadLater() noexcept;
    void announce();
    void handOver (juce::int64 quietAt) noexcept;
    // The calls' steps: each count only grows, so the sum stays only while none moves.
    juce::int64 steps() const noexcept { return blocksBegun.load (std::memory_order_acquire) + blocksEnded.load (std::memory_order_acquire) + writesHandedIn.load (std::memory_order_acquire); }
    void handleAsyncUpdate() override { poll(); }

    juce::AudioProcessor& processor;
    // Proxies live as long as the notifier (an audio thread may be walking the
    // listeners while one is removed); the slots are read without a lock.
    juce::CriticalSection proxyLock;
    std::vector<std::unique_ptr<Proxy>> ownedProxies;
    std::array<std::atomic<Proxy*>, 16> proxies {};
    std::atomic<Proxy*> controllerProxy { nullptr };
    std::atomic<Steinberg::Vst::IEditController*> controller { nullptr };

    // Own changes not yet announced; values owed to the next process call;
    // values handed to the client's output queue (kept there until a call
    // that takes outputs); announced values no host write has followed yet;
    // edit-controller copies that follow once the host has taken a call's
    // output changes; parameters that go back to revertTo at the next block.
    std::array<std::atomic<bool>, maxParameters> owed {}, owedOutputs {}, handedOut {}, announced {}, copyOwed {}, revertOwed {};
    std::array<std::atomic<float>, maxParameters> revertTo {};
    std::atomic<bool> anyOwedOutputs { false }, rereadOwed { false }, anyCopyOwed { false }, anyRevertOwed { false }, inputPhase { false };
    // A host write through a process call: that call's number (blocks begun,
    // plus 1); through the edit controller: twice the number of the call that
    // brings its copy, plus 1 when it may be the call after (a call was in its
    // inputPhase, handing on changes before its block, as the write came); or 0.
    std::array<std::atomic<juce::int64>, maxParameters> controllerWriteAt {};
    // The host's process calls: blocks begun and ended, and writes handed on
    // before a block (with both, the calls' steps).
    std::atomic<juce::int64> blocksBegun { 0 }, blocksEnded { 0 }, writesHandedIn { 0 }, polledAt { -1 };
    // Poll timer only: since when no step was taken.
    juce::uint32 quietSince = 0;
};
