#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

namespace Steinberg
{
class FUnknown;
namespace Vst
{
class IEditController;
class IComponentHandler;
} // namespace Vst
} // namespace Steinberg

// Keeps the host in step with parameter values that the plug-in sets by
// itself (a snapshot recall, a restored state, a pattern copy) through each
// plug-in format's own channel for that.
//
// The processor's values are the truth. Every processor listener (the plug-in
// client is one) is registered through here and wrapped: the plug-in's own
// changes do not reach it one by one while they are made; when they are
// complete, the host is told of them:
// - VST3: the edit controller's copy of every parameter is kept equal to the
//   processor's value on every change, on any thread; the host is then asked
//   to read every value again (restartComponent, kParamValuesChanged): at once,
//   in the call that caused the change, unless that call is the host's process
//   call, where the values go out as that call's output parameter changes and
//   the re-read is asked for from the message thread.
// - VST2 and every other listener: the usual per-parameter notification
//   (audioMasterAutomate), at once, after the notification of the change that
//   caused them.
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
    // The VST3 host's component handler (VST3ClientExtensions).
    void setComponentHandler (Steinberg::FUnknown* handler);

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
    // plug-in's own write; previousNormalised: the parameter's value before.
    struct Delivery
    {
        const HostParameterNotifier* owner;
        int index;
        bool viaProcess;
    };
    Delivery beginDelivery (int index, bool ownWrite, float previousNormalised) noexcept;
    void endDelivery (const Delivery& outer) noexcept;

    // Every change of a parameter's value, on any thread (the parameter's own
    // listener calls it).
    void parameterValueChanged (int index) noexcept;

    // Audio callbacks call this: the values owed to the host's process call
    // go out with it.
    void sendOwedOutputs() noexcept;
    // Message thread: a re-read the audio thread asked for.
    void poll();

private:
    struct Proxy;
    void ownChangesEnded();
    void announce (bool viaProcess);
    void askHostToReread();
    void handleAsyncUpdate() override;

    juce::AudioProcessor& processor;
    // Proxies live as long as the notifier (an audio thread may be walking
    // the processor's listeners while one is removed); the slots are read
    // without a lock.
    static constexpr int maxProxies = 16;
    juce::CriticalSection proxyLock;
    std::vector<std::unique_ptr<Proxy>> ownedProxies;
    std::array<std::atomic<Proxy*>, maxProxies> proxies {};
    std::atomic<Proxy*> controllerProxy { nullptr };
    std::atomic<Steinberg::Vst::IEditController*> controller { nullptr };
    std::atomic<Steinberg::Vst::IComponentHandler*> componentHandler { nullptr };
    std::array<juce::uint32, maxParameters> vstParamIds {};

    std::array<std::atomic<bool>, maxParameters> owed {};
    std::array<std::atomic<bool>, maxParameters> owedOutputs {};
    std::atomic<bool> anyOwedOutputs { false };
    std::atomic<bool> rereadOwed { false };
    std::atomic<bool> rereadAsked { false };
};
