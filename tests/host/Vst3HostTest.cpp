/*
 * Scans and loads the built VST3 through the JUCE hosting helpers. It checks the description, the
 * parameters next to the host's own, the state transfer between two instances and silent output.
 * render sends blocks that carry a note-on and a nonzero first sample, and expects zero output and
 * consumed MIDI. The parameter test maps each table id to its hosted id with vst3IdFor.
 */
#include <gtest/gtest.h>
#include "host/HostedPlugin.h"
#include "core/ParameterDefinitionTable.h"

namespace
{
// JUCE's VST3 client derives each parameter's 32-bit id from the hash of its string id.
juce::uint32 vst3IdFor (const juce::String& id)
{
    // The sign bit is masked off: a hash of -1 gives 0x7fffffff.
    return (juce::uint32) id.hashCode() & 0x7fffffffu;
}

void render (juce::AudioPluginInstance& instance, int blocks, int blockSize)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int b = 0; b < blocks; ++b)
    {
        // Sample 0 of channel 0 is set to 0.5, so silence must come from the plug-in writing
        // zeros, not from the cleared buffer.
        buffer.clear();
        buffer.setSample (0, 0, 0.5f);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 90), 1);
        instance.processBlock (buffer, midi);
        EXPECT_FLOAT_EQ (buffer.getMagnitude (0, blockSize), 0.0f) << "output must be silent";
        EXPECT_TRUE (midi.isEmpty()) << "incoming MIDI is consumed while nothing plays";
    }
}
} // namespace

TEST (Vst3Host, ScanFindsTheInstrumentWithItsIdentity)
{
    juce::PluginDescription d;
    ASSERT_TRUE (qohost::describe ("VST3", qohost::builtVst3Bundle(), d)) << qohost::builtVst3Bundle().getFullPathName();
    EXPECT_EQ (d.name, juce::String ("QO-KTR2 free"));
    EXPECT_EQ (d.manufacturerName, juce::String ("QO-Plugins"));
    EXPECT_EQ (d.version, juce::String ("1.6.0"));
    EXPECT_TRUE (d.isInstrument);
    EXPECT_EQ (d.category, juce::String ("Instrument|Tools"));
    EXPECT_EQ (d.numInputChannels, 0);
    EXPECT_EQ (d.numOutputChannels, 2);
}

TEST (Vst3Host, ExposesThe320ParametersWithDefaultsBesideTheHostsOwn)
{
    auto instance = qohost::loadVst3();
    ASSERT_NE (instance, nullptr);
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_TRUE (instance->producesMidi());
    EXPECT_EQ (instance->getName(), juce::String ("QO-KTR2 free"));
    EXPECT_EQ (instance->getBus (false, 0)->getName(), juce::String ("Output"));

    ParameterDefinitionTable table;
    std::map<juce::String, juce::AudioProcessorParameter*> byId;
    int others = 0;
    for (auto* p : instance->getParameters())
    {
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p);
        ASSERT_NE (hosted, nullptr);
        // Every parameter must be a hosted VST3 parameter; each is keyed by its decimal id string.
        byId[hosted->getParameterID()] = p;
    }

    // Each table parameter must be present with its name, its default value and the automatable
    // flag. It is then erased, so only the host-added parameters remain.
    for (int i = 0; i < 320; ++i)
    {
        const auto key = juce::String (vst3IdFor (table.getId (i)));
        auto it = byId.find (key);
        ASSERT_NE (it, byId.end()) << table.getId (i);
        auto* p = it->second;
        EXPECT_EQ (p->getName (128), table.getName (i));
        EXPECT_NEAR (p->getValue(), table.getRange (i).convertTo0to1 (table.getDefault (i)), 1.0e-6) << table.getId (i);
        EXPECT_TRUE (p->isAutomatable());
        byId.erase (it);
    }

    // What remains is the host side's own: the bypass parameter and the 16 x 130
    // MIDI-controller parameters of a VST3 that takes MIDI.
    others = (int) byId.size();
    // 1 + 16 * 130 = 2081 parameters remain.
    EXPECT_EQ (others, 1 + 16 * 130);
}

TEST (Vst3Host, ProcessesAndRestoresStateThroughTheHost)
{
    auto instance = qohost::loadVst3();
    ASSERT_NE (instance, nullptr);
    // No inputs and two outputs, matching the description the scan test checks.
    instance->setPlayConfigDetails (0, 2, 44100.0, 512);
    instance->prepareToPlay (44100.0, 512);
    render (*instance, 4, 512);

    juce::MemoryBlock state;
    instance->getStateInformation (state);

    auto second = qohost::loadVst3();
    ASSERT_NE (second, nullptr);
    // The second instance gets the state before prepareToPlay, and then runs at 48 kHz with
    // 256-sample blocks.
    second->setStateInformation (state.getData(), (int) state.getSize());
    second->prepareToPlay (48000.0, 256);
    render (*second, 4, 256);

    instance->releaseResources();
    second->releaseResources();
}

TEST (Vst3Host, EveryOutputSampleIsSilentBypassedOrNot)
{
    // A host may hand in recycled buffers: whatever they held, the plug-in
    // has no input to pass through and must leave silence, also while the
    // host bypasses it.
    auto instance = qohost::loadVst3();
    ASSERT_NE (instance, nullptr);
    instance->setPlayConfigDetails (0, 2, 44100.0, 256);
    instance->prepareToPlay (44100.0, 256);

    juce::AudioBuffer<float> buffer (2, 256);
    // Processing and bypassed calls alternate twice, so each mode follows the other at least once.
    for (bool bypassed : { false, true, false, true })
    {
        // NaN, a full-scale value and a negative value in float's subnormal range; each must be
        // overwritten with exact zeros.
        for (float fill : { std::numeric_limits<float>::quiet_NaN(), 1.0f, -1.0e-40f })
        {
            for (int ch = 0; ch < 2; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), fill, 256);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 5);
            if (bypassed)
                instance->processBlockBypassed (buffer, midi);
            else
                instance->processBlock (buffer, midi);

            int nonZero = 0;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 256; ++i)
                    nonZero += buffer.getSample (ch, i) == 0.0f ? 0 : 1;
            EXPECT_EQ (nonZero, 0) << (bypassed ? "bypassed, " : "processing, ") << "filled with " << fill;
        }
    }
    instance->releaseResources();
}
