/*
 * Loads the built VST2 shared object directly with dlopen and checks its AEffect record, its
 * dispatcher answers and its pin-property writes against a stub host. It then loads the same file
 * through the JUCE hosting helpers and processes one block. The raw tests call VSTPluginMain with
 * stubHostCallback, send opOpen before any query and opClose at the end. LoadedLibrary unloads the
 * library when it leaves scope.
 */
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <cstring>
#include "host/HostedPlugin.h"
#include <pluginterfaces/vst2.x/aeffectx.h>

namespace
{
// Dispatcher opcodes and host-callback opcodes of the VST2 interface used here.
enum : int
{
    opOpen = 0,
    opClose = 1,
    opGetOutputProperties = 34,
    opGetPlugCategory = 35,
    opGetEffectName = 45,
    opGetVendorString = 47,
    opGetProductString = 48,
    opGetVendorVersion = 49,
    opCanDo = 51,
    opGetVstVersion = 58,
    // hostVersion is a host-callback opcode; the other names are dispatcher opcodes.
    hostVersion = 1
};

VstIntPtr stubHostCallback (AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    // Answers the version query with 2400 and every other callback with 0. The plug-in's
    // opGetVstVersion answer is expected to be this same 2400.
    return opcode == hostVersion ? 2400 : 0;
}

using EntryPoint = AEffect* (*) (decltype (&stubHostCallback));

struct LoadedLibrary
{
    // RTLD_NOW resolves every symbol at load time, so an unresolved one fails here rather than
    // during a call. On failure handle is null and dlerror gives the reason.
    explicit LoadedLibrary (const char* path) : handle (dlopen (path, RTLD_NOW | RTLD_LOCAL)) {}
    // dlclose is called only for a handle that loaded.
    ~LoadedLibrary() { if (handle != nullptr) dlclose (handle); }
    void* handle;
};

juce::String dispatchString (AEffect* effect, int opcode)
{
    // The buffer is zeroed, so the result is an empty string when the plug-in writes nothing.
    char text[256] = {};
    effect->dispatcher (effect, opcode, 0, 0, text, 0.0f);
    return juce::String (text);
}
} // namespace

TEST (Vst2Host, EffectRecordAndAnswersOfTheEntryPoint)
{
    LoadedLibrary lib (QO_BUILT_VST2_SO);
    ASSERT_NE (lib.handle, nullptr) << dlerror();
    auto entry = reinterpret_cast<EntryPoint> (dlsym (lib.handle, "VSTPluginMain"));
    ASSERT_NE (entry, nullptr);

    AEffect* effect = entry (&stubHostCallback);
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->magic, 0x56737450);
    EXPECT_EQ ((juce::uint32) effect->uniqueID, 0x516F3336u);
    EXPECT_EQ ((int) effect->flags, 0x131);
    EXPECT_EQ (effect->version, 0x10600);
    EXPECT_EQ (effect->numPrograms, 1);
    // 320 parameters, the same count the VST3 test expects from the parameter table.
    EXPECT_EQ (effect->numParams, 320);
    EXPECT_EQ (effect->numInputs, 0);
    EXPECT_EQ (effect->numOutputs, 2);

    effect->dispatcher (effect, opOpen, 0, 0, nullptr, 0.0f);
    EXPECT_EQ (effect->dispatcher (effect, opGetPlugCategory, 0, 0, nullptr, 0.0f), 2);
    EXPECT_EQ (effect->dispatcher (effect, opGetVstVersion, 0, 0, nullptr, 0.0f), 2400);
    EXPECT_EQ (effect->dispatcher (effect, opGetVendorVersion, 0, 0, nullptr, 0.0f), 0x10600);
    EXPECT_EQ (dispatchString (effect, opGetEffectName), juce::String ("QO-KTR2 free"));
    EXPECT_EQ (dispatchString (effect, opGetProductString), juce::String ("QO-KTR2 free"));
    EXPECT_EQ (dispatchString (effect, opGetVendorString), juce::String ("QO-Plugins"));

    const char* yes[] = { "receiveVstEvents", "receiveVstMidiEvent", "receiveVstMidiEvents",
                          "sendVstEvents", "sendVstMidiEvent", "sendVstMidiEvents",
                          "receiveVstTimeInfo", "conformsToWindowRules", "supportsViewDpiScaling", "bypass" };
    // Each capability string must be answered with 1; cap is passed as the pointer argument.
    for (auto* cap : yes)
        EXPECT_EQ (effect->dispatcher (effect, opCanDo, 0, 0, const_cast<char*> (cap), 0.0f), 1) << cap;

    effect->dispatcher (effect, opClose, 0, 0, nullptr, 0.0f);
}

TEST (Vst2Host, PinPropertiesStayInsideTheShortestRecordAHostAllocates)
{
    LoadedLibrary lib (QO_BUILT_VST2_SO);
    ASSERT_NE (lib.handle, nullptr) << dlerror();
    auto entry = reinterpret_cast<EntryPoint> (dlsym (lib.handle, "VSTPluginMain"));
    ASSERT_NE (entry, nullptr);
    AEffect* effect = entry (&stubHostCallback);
    ASSERT_NE (effect, nullptr);
    effect->dispatcher (effect, opOpen, 0, 0, nullptr, 0.0f);

    // Hosts built on fst-dev allocate the record without its reserved tail:
    // 80 bytes (label 64, flags, arrangement, short label 8). Nothing may be
    // written past them, and both labels end inside their fields.
    constexpr size_t shortestRecord = 80;
    // The full record is 128 bytes, but the loop only allows writes into the first 80.
    static_assert (sizeof (VstPinProperties) == 128, "the record as the original interface declares it");
    for (int index = 0; index < 2; ++index)
    {
        // Every byte starts as 0xab, so a byte at offset 80 or beyond that still holds 0xab shows
        // that nothing was written there.
        unsigned char record[256];
        std::memset (record, 0xab, sizeof (record));
        EXPECT_EQ (effect->dispatcher (effect, opGetOutputProperties, index, 0, record, 0.0f), 1) << index;
        for (size_t i = shortestRecord; i < sizeof (record); ++i)
            ASSERT_EQ (record[i], 0xab) << "byte " << i << " of output " << index;

        // The long label must end within its 64 bytes, and the short label at offset 72 must end
        // within its 8 bytes.
        EXPECT_NE (std::memchr (record, 0, 64), nullptr);
        EXPECT_NE (std::memchr (record + 72, 0, 8), nullptr);
        EXPECT_TRUE (juce::String (reinterpret_cast<const char*> (record)).startsWith ("Output")) << index;
        EXPECT_TRUE (juce::String (reinterpret_cast<const char*> (record + 72)).startsWith ("Output")) << index;
    }

    effect->dispatcher (effect, opClose, 0, 0, nullptr, 0.0f);
}

TEST (Vst2Host, LoadsThroughJuceHostingAndProcesses)
{
    juce::PluginDescription d;
    ASSERT_TRUE (qohost::describe ("VST", qohost::builtVst2File(), d));
    EXPECT_EQ (d.name, juce::String ("QO-KTR2 free"));
    EXPECT_EQ (d.manufacturerName, juce::String ("QO-Plugins"));
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.uniqueId, 0x516F3336);

    auto instance = qohost::loadVst2();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getParameters().size(), 320);
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_TRUE (instance->producesMidi());

    instance->prepareToPlay (44100.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90), 5);
    instance->processBlock (buffer, midi);
    // Stereo output stays silent for a note-on, and the incoming MIDI is consumed.
    EXPECT_FLOAT_EQ (buffer.getMagnitude (0, 512), 0.0f);
    EXPECT_TRUE (midi.isEmpty());

    juce::MemoryBlock state;
    instance->getStateInformation (state);
    // The instance's own state is fed back to it; the test only requires that this runs.
    instance->setStateInformation (state.getData(), (int) state.getSize());
    instance->releaseResources();
}
