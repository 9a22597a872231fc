#pragma once

// Loads the plug-in files this build produced through JUCE's own hosting
// classes, as a host application would.
#include <juce_audio_processors/juce_audio_processors.h>
#include "QoBuiltPluginPaths.h"

namespace qohost
{
inline juce::File builtVst3Bundle()
{
   #if JUCE_WINDOWS
    // JUCE's Windows VST3 host opens the module file inside the bundle, not the bundle folder.
    return juce::File (QO_BUILT_VST3_SO);
   #else
    // .../QO-KTR2 free.vst3/Contents/x86_64-linux/QO-KTR2 free.so -> the bundle folder
    return juce::File (QO_BUILT_VST3_SO).getParentDirectory().getParentDirectory().getParentDirectory();
   #endif
}

inline juce::File builtVst2File()
{
    return juce::File (QO_BUILT_VST2_SO);
}

inline juce::AudioPluginFormatManager& formatManager()
{
    static juce::AudioPluginFormatManager manager;
    if (manager.getNumFormats() == 0)
        manager.addDefaultFormats();
    return manager;
}

inline juce::AudioPluginFormat* findFormat (const juce::String& name)
{
    auto& manager = formatManager();
    for (int i = 0; i < manager.getNumFormats(); ++i)
        if (manager.getFormat (i)->getName() == name)
            return manager.getFormat (i);
    return nullptr;
}

// Scans the file with the named format ("VST3" or "VST") and returns the single description it yields.
inline bool describe (const juce::String& formatName, const juce::File& file, juce::PluginDescription& result)
{
    auto* format = findFormat (formatName);
    if (format == nullptr)
        return false;

    juce::OwnedArray<juce::PluginDescription> found;
    format->findAllTypesForFile (found, file.getFullPathName());
    if (found.size() != 1)
        return false;

    result = *found[0];
    return true;
}

inline std::unique_ptr<juce::AudioPluginInstance> load (const juce::String& formatName, const juce::File& file,
                                                        double sampleRate = 44100.0, int blockSize = 512)
{
    juce::PluginDescription description;
    if (! describe (formatName, file, description))
        return {};

    juce::String error;
    return formatManager().createPluginInstance (description, sampleRate, blockSize, error);
}

inline std::unique_ptr<juce::AudioPluginInstance> loadVst3() { return load ("VST3", builtVst3Bundle()); }
inline std::unique_ptr<juce::AudioPluginInstance> loadVst2() { return load ("VST", builtVst2File()); }

// Our own parameters of a hosted instance by id (the host adds its own bypass
// and MIDI-controller parameters beside them).
inline juce::HostedAudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& id)
{
    for (auto* p : instance.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (hosted->getParameterID() == id)
                return hosted;
    return nullptr;
}

// Gives the plug-in's own message-thread work (async updates, timers) a chance to run.
inline void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace qohost
