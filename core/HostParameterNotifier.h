#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace Steinberg::Vst { class IEditController; class IParameterChanges; }

// Keeps the host in step with the values the plug-in sets by itself (a
// snapshot recall, a restored state, a pattern copy) through each format's own
// channel, and calls into the host only on a thread the host is using for it.
// The processor's values are the truth. Every processor listener (the plug-in
// client is one) is registered through here and wrapped.
//
// Threads, per instance and per call (see the .cpp for what each may do):
// a process call of this instance (VST3: marked by the host's IAudioProcessor
// around the whole call; other formats: processBlock); a host call of this
// instance on the host's UI thread (HostCall, and an edit-controller write
// reaching the processor); JUCE's message thread when it is the host's own;
// JUCE's own message thread, on which the host is never called.
class HostParameterNotifier
{
public:
    static constexpr int maxParameters = 320;

    // patternLock: held by whatever sets several parameters together (a
    // recall, a restore); a copy is put back only by its holder.
    HostParameterNotifier (juce::AudioProcessor& processor, juce::CriticalSection& patternLock);
    ~HostParameterNotifier();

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

    // A call the host makes into this instance on its UI thread (state,
    // set-up, connection, editor). While one lives on a thread, that thread
    // may call the host; when the outermost ends, what waited for such a call
    // is done (the edit controller's copies follow, the host is told of the
    // plug-in's own values). A save (isSave) tells the host again of every
    // value the plug-in set by itself since the last save: a host may have
    // put a value of its own into its control meanwhile (its automation, at
    // a stop), and saves its controls after the plug-in's state.
    class HostCall
    {
    public:
        explicit HostCall (HostParameterNotifier& notifier, bool isSave = false);
        ~HostCall();
    private:
        HostParameterNotifier& owner;
        const HostParameterNotifier* outer;
        bool isSave;
        JUCE_DECLARE_NON_COPYABLE (HostCall)
    };

    // Around the routing of one change (any thread), with the parameter's
    // normalised value before it. isCopy: the host's second delivery of a
    // write taken through the other channel already, not to be stored again;
    // the parameter goes back to that value.
    struct Delivery { const HostParameterNotifier* owner; int index; bool isCopy; const HostParameterNotifier* hostCall; };
    Delivery beginDelivery (int index, bool ownWrite, float previous) noexcept;
    void endDelivery (const Delivery& delivery);

    // Whether this thread is inside the notification of one of this
    // instance's parameter changes.
    bool insideChange() const noexcept;

    // Every change of a parameter's value, on any thread, with the value given.
    void parameterValueChanged (int index, float givenValue, bool ownWrite) noexcept;

    // The host's process call. VST3: the host's IAudioProcessor marks the
    // whole call (the parameter changes it hands in come before the block),
    // and the call's output changes carry what is owed to the host.
    void processCallStarting() noexcept;
    void processCallEnded (Steinberg::Vst::IParameterChanges* outputs) noexcept;
    // Around the engine's run in each audio callback (also the call's bounds
    // where no host interface marks it).
    void processBlockStarting() noexcept;
    void processBlockEnded() noexcept;
    bool inProcessCall() const noexcept;

    // After a restore: no host write from before it is taken for the copy of
    // one after it.
    void stateRestored() noexcept;
    // Message thread (the processor's poll timer): where the message thread
    // is the host's, what waits for a host call is done now.
    void poll();

    // Lock-free (unlike JUCE's own check, which takes a mutex).
    static bool isMessageThread() noexcept;
    // Whether this thread may call the host now: a host call of this
    // instance, or JUCE's message thread while it is the host's.
    bool mayCallHost() const;

private:
    struct Proxy;
    void ownChangesEnded();
    void announce();
    void tellHostOfOwnValue (size_t index, float value);
    void doWhatWaitsForTheHost();
    void takeOutputsAsSeen() noexcept;
    struct ExpectedCopies;
    void expectProcessCopy (ExpectedCopies& expected, size_t index, double value) noexcept;
    void revertCopies();
    bool onOwnMessageThread() const;
    bool onHostsMessageThread() const;

    juce::AudioProcessor& processor;
    juce::CriticalSection& patternLock;
    // Proxies live as long as the notifier (an audio thread may be walking the
    // listeners while one is removed); the slots are read without a lock.
    juce::CriticalSection proxyLock;
    std::vector<std::unique_ptr<Proxy>> ownedProxies;
    std::array<std::atomic<Proxy*>, 16> proxies {};
    std::atomic<Proxy*> controllerProxy { nullptr };
    std::atomic<Steinberg::Vst::IEditController*> controller { nullptr };
    // The VST3 ids of the processor's parameters, read from the controller.
    std::array<std::atomic<juce::uint32>, maxParameters> vstIds {};
    std::atomic<bool> vstIdsKnown { false };

    // Own changes not yet announced to the listeners other than the VST3
    // client; own values owed as an edit at the next host call; values owed
    // to a process call's output changes; values sent so that the host holds
    // them once the call has returned; edit-controller copies that must be
    // set to hostView; edits that no host write has followed yet; parameters
    // that go back to revertTo.
    std::array<std::atomic<bool>, maxParameters> owed {}, editOwed {}, owedOutputs {}, sent {}, copyOwed {}, edited {}, revertOwed {};
    // Edits made since the last save.
    std::array<std::atomic<bool>, maxParameters> editedSinceSave {};
    std::array<std::atomic<float>, maxParameters> revertTo {};
    // What the host holds of each value as far as the plug-in knows: its
    // own writes and what it was told. The edit controller's copy follows it
    // on the host's thread; an edit-controller write of this value is one
    // the client would have dropped with a copy up to date.
    std::array<std::atomic<double>, maxParameters> hostView {}, sentValue {};
    std::atomic<bool> anyEditOwed { false }, anyOwedOutputs { false }, anySent { false }, anyCopyOwed { false }, anyRevertOwed { false };
    // What went through the edit controller and comes again with a process
    // call: a host write, and the plug-in's own edit. Twice the number of the
    // process call that brings it, plus 1 when that may also be the call
    // after (a call was handing on its changes as it came), or 0; its value.
    struct ExpectedCopies
    {
        std::array<std::atomic<juce::int64>, maxParameters> callAt {};
        std::array<std::atomic<double>, maxParameters> value {};
    };
    std::array<ExpectedCopies, 2> expectedCopies;
    // The host's process calls begun; the thread of the one running (none:
    // a default id); whether it is still handing on changes before its block;
    // whether it was marked by processBlock alone.
    std::atomic<juce::int64> callsBegun { 0 };
    std::atomic<juce::Thread::ThreadID> callThread { nullptr };
    std::atomic<bool> inputPhase { false }, markedByBlock { false };
};
