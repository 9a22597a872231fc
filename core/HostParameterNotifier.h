#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace Steinberg
{
namespace Vst
{
class IEditController;
} // namespace Vst
} // namespace Steinberg

// Keeps the host in step with parameter values that the plug-in sets by
// itself (a snapshot recall, a restored state, a pattern copy) through each
// plug-in format's own channel for that. The processor's values are the
// truth. Every processor listener (the plug-in client is one) is registered
// through here and wrapped: the plug-in's own changes do not reach it one by
// one while they are made; when they are complete, the host is told of them
// (VST3: the host's process call and a re-read, see announce; VST2 and every
// other listener: the usual per-parameter notification).
class HostParameterNotifier : private juce::AsyncUpdater
{
public:
    static constexpr int maxParameters = 320;

    explicit HostParameterNotifier (juce::AudioProcessor& processor);
    ~HostParameterNotifier() override;

    // The processor's addListener and removeListener overrides pass their
    // listener through these and register what they answer.
    juce::AudioProcessorListener* wrap (juce::AudioProcessorListener* listener);
    juce::AudioProcessorListener* unwrap (juce::AudioProcessorListener* listener);

    // While one lives on a thread, the parameter changes made on that thread
    // are the plug-in's own. When the outermost ends, the host is told of
    // them; nothing calls the host before. Open it outside any lock of the
    // plug-in that a host call might wait for.
    class OwnChanges
    {
    public:
        explicit OwnChanges (HostParameterNotifier& notifier) noexcept;
        ~OwnChanges();
        OwnChanges (const OwnChanges&) = delete;
        OwnChanges& operator= (const OwnChanges&) = delete;

    private:
        HostParameterNotifier& owner;
        const HostParameterNotifier* outerOwner;
        int outerDepth;
    };

    // Around the routing of one parameter change (any thread). ownWrite: the
    // plug-in's own write. isCopy: the host's process copy of a write that
    // came in through the edit controller already, not to be stored again.
    struct Delivery
    {
        const HostParameterNotifier* owner;
        int index;
        bool isCopy;
    };
    Delivery beginDelivery (int index, bool ownWrite) noexcept;
    void endDelivery (const Delivery& delivery) noexcept;

    // Every change of a parameter's value, on any thread (the parameter's own
    // listener calls it with the value it was given).
    void parameterValueChanged (int index, float givenValue, bool ownWrite) noexcept;

    // The processor's audio callbacks call this first: their thread is a
    // process thread, and the values owed to the host's process call go out
    // with it.
    void processBlockStarting() noexcept;
    // After a state was restored: nothing handed to the host's process calls
    // before it may go out after it with a value from before.
    void stateRestored() noexcept;
    // The host's calls that belong to its UI thread (connect, prepare, state)
    // make the calling thread one on which the host may be asked to read at
    // once. In getState a re-read still owed is asked for first.
    void hostUiCall (bool getState = false);
    // Message thread: a re-read owed by another thread.
    void poll();

private:
    struct Proxy;
    void ownChangesEnded();
    void announceAfter (int index, bool atOnce) noexcept;
    void rereadLater() noexcept;
    void announce (bool atOnce);
    void askHostToReread();
    void handleAsyncUpdate() override;

    juce::AudioProcessor& processor;
    // Proxies live as long as the notifier (an audio thread may be walking
    // the listeners while one is removed); the slots are read without a lock.
    static constexpr int maxProxies = 16;
    juce::CriticalSection proxyLock;
    std::vector<std::unique_ptr<Proxy>> ownedProxies;
    std::array<std::atomic<Proxy*>, maxProxies> proxies {};
    std::atomic<Proxy*> controllerProxy { nullptr };
    std::atomic<Steinberg::Vst::IEditController*> controller { nullptr };
    std::array<juce::uint32, maxParameters> vstParamIds {};

    // Own changes not yet announced.
    std::array<std::atomic<bool>, maxParameters> owed {};
    // Values owed to the next process call, and those handed to the client's
    // output queue (which keeps them until a call that takes outputs).
    std::array<std::atomic<bool>, maxParameters> owedOutputs {};
    std::array<std::atomic<bool>, maxParameters> handedOut {};
    std::atomic<bool> anyOwedOutputs { false };
    // Announced values that no host write has followed yet.
    std::array<std::atomic<bool>, maxParameters> announced {};
    // A host write that came in through the edit controller: one more than
    // the number of process blocks begun when it arrived, or 0.
    std::array<std::atomic<juce::int64>, maxParameters> controllerWriteAt {};
    std::atomic<juce::int64> blocksBegun { 0 };
    std::atomic<bool> rereadOwed { false };
};
