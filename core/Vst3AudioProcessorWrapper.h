#pragma once

#include <pluginterfaces/vst/ivstaudioprocessor.h>

class HostParameterNotifier;

// The IAudioProcessor a VST3 host is given for the component: every call
// goes to the plug-in client's own, and each process call is marked for the
// host notifier as a whole, so that the parameter changes the client hands on
// before the block are known as that call's, and the values owed to the host
// go out as its output parameter changes. Reference counting and every other
// interface belong to the client's component.
class Vst3AudioProcessorWrapper : public Steinberg::Vst::IAudioProcessor
{
public:
    explicit Vst3AudioProcessorWrapper (HostParameterNotifier& n) noexcept : notifier (n) {}
    virtual ~Vst3AudioProcessorWrapper() = default;

    // The client's own interface; found once, before the host is given this one.
    void setTarget (Steinberg::Vst::IAudioProcessor* clientProcessor) noexcept { target = clientProcessor; }
    bool hasTarget() const noexcept { return target != nullptr; }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return target->addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return target->release(); }

    Steinberg::tresult PLUGIN_API setBusArrangements (Steinberg::Vst::SpeakerArrangement* inputs, Steinberg::int32 numIns,
                                                      Steinberg::Vst::SpeakerArrangement* outputs, Steinberg::int32 numOuts) override
    {
        return target->setBusArrangements (inputs, numIns, outputs, numOuts);
    }
    Steinberg::tresult PLUGIN_API getBusArrangement (Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                                                     Steinberg::Vst::SpeakerArrangement& arr) override
    {
        return target->getBusArrangement (dir, index, arr);
    }
    Steinberg::tresult PLUGIN_API canProcessSampleSize (Steinberg::int32 symbolicSampleSize) override { return target->canProcessSampleSize (symbolicSampleSize); }
    Steinberg::uint32 PLUGIN_API getLatencySamples() override { return target->getLatencySamples(); }
    Steinberg::tresult PLUGIN_API setupProcessing (Steinberg::Vst::ProcessSetup& setup) override { return target->setupProcessing (setup); }
    Steinberg::tresult PLUGIN_API setProcessing (Steinberg::TBool state) override { return target->setProcessing (state); }
    Steinberg::tresult PLUGIN_API process (Steinberg::Vst::ProcessData& data) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override { return target->getTailSamples(); }

    // Whether iid names this interface.
    static bool isAudioProcessorId (const Steinberg::TUID iid) noexcept;

private:
    HostParameterNotifier& notifier;
    Steinberg::Vst::IAudioProcessor* target = nullptr;
};
