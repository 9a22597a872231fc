/*
 * Unit tests for the processor as a host sees it. They cover its identity and bus shape, the 320
 * parameters built from the parameter table, index-based writes that snap and clamp, the bus
 * layouts it accepts, and how the maximum block size in its processing spec grows. They also cover
 * what normal and bypassed blocks do to audio and MIDI. Each test builds its own processor, so
 * tests share no state. The audio tests call prepareToPlay before processBlock or
 * processBlockBypassed, the order a host uses.
 */
#include <gtest/gtest.h>
#include "core/Qoktr2FreeAudioProcessor.h"
#include <limits>

// The processor must accept and produce MIDI without being a MIDI effect. It must have no input
// bus and one stereo output bus, and the constructor must leave the initialised flag set.
TEST (Processor, AnswersTheHostLikeAnInstrumentThatPlaysMidi)
{
    Qoktr2FreeAudioProcessor p;
    EXPECT_EQ (p.getName(), juce::String ("QO-KTR2 free"));
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_TRUE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getProgramName (0), juce::String ("Default"));
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (p.getBusCount (true), 0);
    // ASSERT rather than EXPECT, because the next line dereferences getBus (false, 0) and would
    // crash if the bus were missing.
    ASSERT_EQ (p.getBusCount (false), 1);
    EXPECT_EQ (p.getBus (false, 0)->getName(), juce::String ("Output"));
    EXPECT_EQ (p.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p.getParameters().size(), 320);
    EXPECT_TRUE (p.initialised);
}

// Every parameter index must line up with the same index of parameterTable for ID, name, label and
// default, and of parameterIds.
TEST (Processor, ParametersCarryTheTableIdsNamesLabelsAndDefaults)
{
    Qoktr2FreeAudioProcessor p;
    const auto& params = p.getParameters();
    ASSERT_EQ (params.size(), 320);
    for (int i = 0; i < 320; ++i)
    {
        // dynamic_cast yields nullptr for a parameter that is not ranged, and the ASSERT stops
        // before rp is dereferenced.
        auto* rp = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (rp, nullptr);
        EXPECT_EQ (rp->getParameterID(), p.parameterTable.getId (i));
        // getName (100) returns at most 100 characters, so a longer table name would be compared
        // against a truncated string.
        EXPECT_EQ (rp->getName (100), p.parameterTable.getName (i));
        // The label is expected to carry the parameter name as well, not a unit.
        EXPECT_EQ (rp->getLabel(), p.parameterTable.getName (i));
        EXPECT_TRUE (rp->isAutomatable());
        // Only indices 3, 79, 155 and 319 may report meta; every other index must report false.
        // Streaming i names the failing index.
        EXPECT_EQ (rp->isMetaParameter(), i == 3 || i == 79 || i == 155 || i == 319) << i;
        // Read through the processor's index lookup, so this checks both that the default landed
        // and that index order matches the table.
        EXPECT_FLOAT_EQ (p.getParameterValue (i), p.parameterTable.getDefault (i)) << i;
        // Later tests find parameters by parameterIds.indexOf, so this order must match the table.
        EXPECT_EQ (p.parameterIds[i], p.parameterTable.getId (i));
    }
    EXPECT_EQ (p.valueTreeState->state.getType().toString(), juce::String ("QOKTR2"));
}

// Index 2 snaps 5.4 down to 5 and clamps 99 to 7. Index 247 clamps -3 up to 0.
TEST (Processor, SetParameterByIndexSnapsAndClamps)
{
    Qoktr2FreeAudioProcessor p;
    p.setParameterByIndex (2, 5.4f);
    EXPECT_FLOAT_EQ (p.getParameterValue (2), 5.0f);
    p.setParameterByIndex (2, 99.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (2), 7.0f);
    p.setParameterByIndex (247, -3.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (247), 0.0f);
}

// The expected accepted cases are a stereo output with either no input bus or a disabled one. An
// enabled input of any width, a mono or 5.1 output, or no output bus at all must be rejected.
TEST (Processor, BusLayouts)
{
    Qoktr2FreeAudioProcessor p;
    using Set = juce::AudioChannelSet;
    struct Case { bool hasInput; Set input; Set output; bool expected; };
    const Case cases[] = {
        { false, Set::disabled(), Set::stereo(), true },
        { true,  Set::disabled(), Set::stereo(), true },
        { true,  Set::stereo(),   Set::stereo(), false },
        { true,  Set::mono(),     Set::stereo(), false },
        { false, Set::disabled(), Set::mono(),   false },
        { false, Set::disabled(), Set::create5point1(), false },
    };
    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // With hasInput false, inputBuses stays empty, which is a different layout from one
        // holding a disabled set; both must pass.
        if (c.hasInput)
            layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (p.isBusesLayoutSupported (layout), c.expected)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
    // A default BusesLayout has no buses at all.
    juce::AudioProcessor::BusesLayout noOutput;
    EXPECT_FALSE (p.isBusesLayoutSupported (noOutput));
}

// The spec starts at 1000 Hz and 10 samples before any prepare. The maximum block size only grows,
// whether raised by prepareToPlay or by a larger block arriving in processBlock, and the engine's
// spec follows it.
TEST (Processor, MaximumBlockSizeOnlyGrowsAndLargerBlocksRePrepare)
{
    Qoktr2FreeAudioProcessor p;
    EXPECT_DOUBLE_EQ (p.processSpec.sampleRate, 1000.0);
    EXPECT_EQ (p.processSpec.maximumBlockSize, 10u);

    p.prepareToPlay (44100.0, 8);
    // Preparing with 8 keeps 10, and the engine sees 10 as well, not the host's 8.
    EXPECT_EQ (p.processSpec.maximumBlockSize, 10u);
    EXPECT_EQ (p.engine->spec.maximumBlockSize, 10u);

    p.prepareToPlay (48000.0, 512);
    EXPECT_EQ (p.processSpec.maximumBlockSize, 512u);
    EXPECT_DOUBLE_EQ (p.engine->spec.sampleRate, 48000.0);

    juce::AudioBuffer<float> big (2, 1024);
    juce::MidiBuffer midi;
    // processBlock itself must notice a block larger than the current maximum and re-prepare the
    // engine with 1024.
    p.processBlock (big, midi);
    EXPECT_EQ (p.processSpec.maximumBlockSize, 1024u);
    EXPECT_EQ (p.engine->spec.maximumBlockSize, 1024u);

    juce::AudioBuffer<float> small (2, 512);
    p.processBlock (small, midi);
    EXPECT_EQ (p.processSpec.maximumBlockSize, 1024u);

    // A later, smaller prepare keeps the grown size of 1024.
    p.prepareToPlay (48000.0, 256);
    EXPECT_EQ (p.processSpec.maximumBlockSize, 1024u);
}

// A normal block is silenced and comes back with an empty MIDI buffer. A zero-length block is
// passed over.
TEST (Processor, ClearsAudioAndReplacesMidiExceptForEmptyBlocks)
{
    Qoktr2FreeAudioProcessor p;
    p.prepareToPlay (44100.0, 64);

    juce::AudioBuffer<float> buffer (2, 64);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (ch, i, 0.5f);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 3);
    p.processBlock (buffer, midi);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_FLOAT_EQ (buffer.getMagnitude (0, 64), 0.0f);

    juce::AudioBuffer<float> empty (2, 0);
    // The first call emptied midi, so this note-on is the only event; a count of 1 means the empty
    // block left it in place.
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
    p.processBlock (empty, midi);
    EXPECT_EQ (midi.getNumEvents(), 1);
}

// Half the input samples are NaN. Because NaN times zero stays NaN, every output sample can be
// exactly 0 only if bypass writes zeros rather than scaling the input.
TEST (Processor, BypassedBlockSilencesTheOutputAndLeavesTheMidi)
{
    Qoktr2FreeAudioProcessor p;
    p.prepareToPlay (44100.0, 64);
    juce::AudioBuffer<float> buffer (2, 64);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (ch, i, i % 2 == 0 ? std::numeric_limits<float>::quiet_NaN() : 1.0f);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 3);
    p.processBlockBypassed (buffer, midi);
    EXPECT_EQ (midi.getNumEvents(), 1);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (buffer.getSample (ch, i), 0.0f) << ch << " " << i;
    // Bypass still hands the play head over.
    EXPECT_TRUE (p.playHeadHandedOver);
}
