#pragma once

// Loads the plug-in files this build produced through JUCE's own hosting
// classes, as a host application would.
#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>
#include <vector>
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

// Our 320 parameters of a hosted instance, in our own order: a hosted VST3
// names them by the 32-bit id JUCE's client derives from each string id, a
// VST2 by index.
template <typename Table>
inline std::vector<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& instance,
                                                                  const juce::String& formatName, const Table& table)
{
    std::vector<juce::AudioProcessorParameter*> result;
    for (int i = 0; i < Table::numParameters; ++i)
        result.push_back (formatName == "VST3"
                              ? findParameter (instance, juce::String ((juce::uint32) table.getId (i).hashCode() & 0x7fffffffu))
                              : instance.getParameters()[i]);
    return result;
}

// The plug-in's own state element in a block a host saved: JUCE's
// XML-in-binary wrapping ("VC2!"), inside the VST3 host's own wrapping or alone.
inline std::unique_ptr<juce::XmlElement> pluginStateXml (const juce::String& formatName, const juce::MemoryBlock& block)
{
    juce::MemoryBlock data = block;
    if (formatName == "VST3")
    {
        auto head = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        auto* component = head != nullptr ? head->getChildByName ("IComponent") : nullptr;
        data.reset();
        if (component == nullptr || ! data.fromBase64Encoding (component->getAllSubText().trim()))
            return {};
    }
    const auto* bytes = static_cast<const char*> (data.getData());
    for (size_t i = 0; i + 8 < data.getSize(); ++i)
        if (juce::ByteOrder::littleEndianInt (bytes + i) == 0x21324356)
            return juce::parseXML (juce::String::fromUTF8 (bytes + i + 8, (int) juce::ByteOrder::littleEndianInt (bytes + i + 4)));
    return {};
}

// Gives the plug-in's own message-thread work (async updates, timers) a chance to run.
inline void pumpMessages (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace qohost
