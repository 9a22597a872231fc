#include "core/Vst3AudioProcessorWrapper.h"
#include "core/HostParameterNotifier.h"

#include <cstring>

bool Vst3AudioProcessorWrapper::isAudioProcessorId (const Steinberg::TUID iid) noexcept
{
    return std::memcmp (iid, Steinberg::Vst::IAudioProcessor_iid, sizeof (Steinberg::TUID)) == 0;
}

Steinberg::tresult PLUGIN_API Vst3AudioProcessorWrapper::queryInterface (const Steinberg::TUID iid, void** obj)
{
    if (isAudioProcessorId (iid))
    {
        addRef();
        *obj = static_cast<Steinberg::Vst::IAudioProcessor*> (this);
        return Steinberg::kResultOk;
    }
    return target->queryInterface (iid, obj);
}

Steinberg::tresult PLUGIN_API Vst3AudioProcessorWrapper::process (Steinberg::Vst::ProcessData& data)
{
    notifier.processCallStarting();
    const auto result = target->process (data);
    notifier.processCallEnded (data.outputParameterChanges);
    return result;
}
