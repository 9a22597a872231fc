// Loads the Windows VST2 DLL as a bare host does: LoadLibrary, VSTPluginMain
// with a host callback that answers the transport query and collects the MIDI
// the plug-in sends. Written against fst-dev's headers only.
#include <gtest/gtest.h>
#include <windows.h>
#include <pluginterfaces/fst/fst.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include "QoBuiltPluginPaths.h"

namespace
{
constexpr double sampleRate = 44100.0;
constexpr double bpm = 120.0;
constexpr int blockSize = 512;

// The transport the plug-in reads through audioMasterGetTime: playing from
// sample 0, the quarter-note position computed from the sample without rounding.
VstTimeInfo timeInfo {};
long long blockStart = 0;
// As long as the hosted VST3 renders the default pattern for its note list: 8 s.
const long long renderEnd = (long long) (8.0 * sampleRate);
std::ostringstream received;

void setTransport (long long sample)
{
    blockStart = sample;
    timeInfo = {};
    timeInfo.samplePos = (double) sample;
    timeInfo.sampleRate = sampleRate;
    timeInfo.tempo = bpm;
    timeInfo.ppqPos = (double) sample * bpm / (60.0 * sampleRate);
    timeInfo.timeSigNumerator = 4;
    timeInfo.timeSigDenominator = 4;
    timeInfo.flags = kVstTransportPlaying | kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid;
}

// Note events in the text form of the hosted note lists:
// absolute sample, on/off, channel, note, velocity.
void collect (const VstEvents* events)
{
    for (int i = 0; i < events->numEvents; ++i)
    {
        const auto* e = events->events[i];
        if (e->type != kVstMidiType)
            continue;
        const auto* midi = reinterpret_cast<const VstMidiEvent*> (e);
        const int status = midi->midiData[0] & 0xf0;
        const int channel = (midi->midiData[0] & 0x0f) + 1;
        const int note = midi->midiData[1];
        const int velocity = midi->midiData[2];
        const bool on = status == 0x90 && velocity > 0;
        const long long sample = blockStart + e->deltaFrames;
        if ((status == 0x90 || status == 0x80) && sample < renderEnd)
            received << sample << (on ? " on " : " off ") << channel << " " << note << " "
                     << (on ? velocity : 0) << "\n";
    }
}

VstIntPtr hostCallback (AEffect*, int opcode, int, VstIntPtr, void* ptr, float)
{
    switch (opcode)
    {
        case audioMasterVersion:        return 2400;
        case audioMasterGetTime:        return (VstIntPtr) &timeInfo;
        case audioMasterProcessEvents:  collect (static_cast<const VstEvents*> (ptr)); return 1;
        case audioMasterGetSampleRate:  return (VstIntPtr) sampleRate;
        case audioMasterGetBlockSize:   return blockSize;
        default:                        return 0;
    }
}

using EntryPoint = AEffect* (*) (audioMasterCallback);

struct Library
{
    Library() : handle (LoadLibraryA (QO_BUILT_VST2_SO)) {}
    ~Library() { if (handle != nullptr) FreeLibrary (handle); }
    HMODULE handle;
};

AEffect* open (Library& lib)
{
    if (lib.handle == nullptr)
        return nullptr;
    auto entry = reinterpret_cast<EntryPoint> (reinterpret_cast<void*> (GetProcAddress (lib.handle, "VSTPluginMain")));
    return entry != nullptr ? entry (&hostCallback) : nullptr;
}

std::string dispatchString (AEffect* effect, int opcode)
{
    char text[256] = {};
    effect->dispatcher (effect, opcode, 0, 0, text, 0.0f);
    return text;
}

std::string readFile (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return in ? s.str() : std::string();
}
} // namespace

TEST (Vst2Probe, EffectRecordAndIdentity)
{
    Library lib;
    ASSERT_NE (lib.handle, nullptr) << QO_BUILT_VST2_SO << " error " << GetLastError();
    AEffect* effect = open (lib);
    ASSERT_NE (effect, nullptr);

    std::printf ("magic 0x%08x  unique id 0x%08x  flags 0x%x  version 0x%x  parameters %d  programs %d  in %d  out %d\n",
                 (unsigned) effect->magic, (unsigned) effect->uniqueID, (unsigned) (int) effect->flags,
                 (unsigned) effect->version, effect->numParams, effect->numPrograms, effect->numInputs, effect->numOutputs);

    EXPECT_EQ (effect->magic, kEffectMagic);
    EXPECT_EQ ((unsigned) effect->uniqueID, 0x516F3336u);
    // has editor, can replacing, program chunks, is synth
    EXPECT_EQ ((int) effect->flags, effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks | effFlagsIsSynth);
    EXPECT_EQ (effect->version, 0x10600);
    EXPECT_EQ (effect->numParams, 320);
    EXPECT_EQ (effect->numPrograms, 1);
    EXPECT_EQ (effect->numInputs, 0);
    EXPECT_EQ (effect->numOutputs, 2);

    effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);
    EXPECT_EQ (effect->dispatcher (effect, effGetPlugCategory, 0, 0, nullptr, 0.0f), kPlugCategSynth);
    EXPECT_EQ (effect->dispatcher (effect, effGetVendorVersion, 0, 0, nullptr, 0.0f), 0x10600);
    EXPECT_EQ (dispatchString (effect, effGetEffectName), "QO-KTR2 free");
    EXPECT_EQ (dispatchString (effect, effGetVendorString), "QO-Plugins");
    effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
}

TEST (Vst2Probe, PlaysTheDefaultPatternAsTheReference)
{
    Library lib;
    AEffect* effect = open (lib);
    ASSERT_NE (effect, nullptr);

    effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);
    effect->dispatcher (effect, effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
    effect->dispatcher (effect, effSetBlockSize, 0, blockSize, nullptr, 0.0f);
    effect->dispatcher (effect, effMainsChanged, 0, 1, nullptr, 0.0f);

    std::vector<float> left (blockSize), right (blockSize);
    float* outputs[] = { left.data(), right.data() };
    received.str ({});

    for (long long sample = 0; sample < renderEnd; sample += blockSize)
    {
        setTransport (sample);
        effect->processReplacing (effect, nullptr, outputs, blockSize);
        for (int i = 0; i < blockSize; ++i)
            ASSERT_EQ (left[(size_t) i], 0.0f) << "output must be silent";
    }

    effect->dispatcher (effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);

    const std::string notes = received.str();
    std::printf ("%s", notes.substr (0, notes.find ('\n', notes.find ('\n') + 1) + 1).c_str());
    ASSERT_EQ (notes.compare (0, 9, "0 on 1 60"), 0) << notes.substr (0, 200);

    const char* referenceDir = std::getenv ("QO_NOTE_LIST_REFERENCE");
    ASSERT_NE (referenceDir, nullptr) << "QO_NOTE_LIST_REFERENCE names the folder of the Linux note lists";
    const std::string reference = readFile (std::string (referenceDir) + "\\notes-default.txt");
    ASSERT_FALSE (reference.empty()) << "no reference list in " << referenceDir;
    EXPECT_EQ (notes, reference);
}
