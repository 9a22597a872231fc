// The processor's side of the audio path: bypass, play head, step-position
// publishing and data the engine must not trust.
#include <gtest/gtest.h>
#include "tests/support/EngineRenderer.h"

TEST (EngineProcessor, BypassEndsSoundingNotesAndPassesIncomingMidi)
{
    EngineRenderer r;
    r.play();
    r.renderBlocks (2);
    ASSERT_EQ (r.noteOns().size(), 1u);

    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::controllerEvent (3, 7, 100), 17);
    r.renderBlock (in, -1, true);
    int controllers = 0, offs = 0;
    for (const auto m : r.lastOutput)
    {
        const auto msg = m.getMessage();
        controllers += msg.isController() ? 1 : 0;
        if (msg.isNoteOff())
        {
            ++offs;
            EXPECT_EQ (m.samplePosition, 0);
        }
        EXPECT_FALSE (msg.isNoteOn());
    }
    EXPECT_EQ (controllers, 1) << "the incoming MIDI stays";
    EXPECT_EQ (offs, 1) << "the sounding note ends when the bypass begins";

    for (int i = 0; i < 60; ++i)
        r.renderBlock (in, -1, true);
    EXPECT_EQ (r.noteOns().size(), 1u) << "nothing is played while bypassed";

    r.renderBlocks (40);
    EXPECT_GT (r.noteOns().size(), 1u) << "the sequencer kept its place and plays again";
    r.stop();
    r.renderBlock();

    std::map<int, int> sounding;
    for (const auto& e : r.events)
    {
        if (e.on)
            ++sounding[e.note];
        else if (sounding[e.note] > 0)
            --sounding[e.note];
    }
    for (const auto& [note, count] : sounding)
        EXPECT_EQ (count, 0) << note;
}

TEST (EngineProcessor, APlayHeadSetAfterTheFirstBlockIsUsed)
{
    EngineRenderer r;
    r.processor.setPlayHead (nullptr);
    r.play();
    r.renderBlocks (3);
    EXPECT_TRUE (r.noteOns().empty());
    EXPECT_TRUE (r.processor.playHeadHandedOver);

    r.processor.setPlayHead (&r.playHead);
    r.renderBlock();
    EXPECT_EQ (r.noteOns().size(), 1u);
}

TEST (EngineProcessor, StepPositionsReachTheValuesOnlyOnTheMessageThread)
{
    EngineRenderer r;
    r.playHead.info.setIsPlaying (true);
    r.playHead.info.setBpm (120.0);
    r.playHead.info.setPpqPosition (0.0);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    r.processor.processBlock (buffer, midi);
    EXPECT_TRUE (r.processor.blockStepValue.getValue().isVoid()) << "the audio thread does not touch the Value";
    EXPECT_TRUE (r.processor.chainerStepValue.getValue().isVoid());
    EXPECT_EQ (r.processor.engine->getPublishedBlockStep(), 10);

    r.processor.timerCallback (Qoktr2FreeAudioProcessor::audioPollTimerId);
    EXPECT_EQ ((int) r.processor.blockStepValue.getValue(), 10);
    EXPECT_EQ ((int) r.processor.chainerStepValue.getValue(), 0);
}

TEST (EngineProcessor, ZeroSampleBlockLeavesIncomingMidi)
{
    EngineRenderer r;
    juce::AudioBuffer<float> buffer (2, 0);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 50, (juce::uint8) 90), 0);
    r.processor.processBlock (buffer, midi);
    EXPECT_EQ (midi.getNumEvents(), 1);
}

TEST (EngineProcessor, DataOutsideItsRangesIsClampedOrPlaysNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        const char* what;
        std::function<void (Qoktr2FreeAudioProcessor&)> corrupt;
    };
    const Case cases[] = {
        { "block size", [] (auto& p) { p.blockData[0].snapshots[0].size.store (99); } },
        { "negative size", [] (auto& p) { p.blockData[0].snapshots[0].size.store (-5); } },
        { "multiplier", [] (auto& p) { p.blockData[0].snapshots[0].clockMultiplier.store (-7); } },
        { "direction", [] (auto& p) { p.blockData[0].snapshots[0].direction.store (42); } },
        { "pitch", [] (auto& p) { p.blockData[0].snapshots[0].pitch[0].store (400); } },
        { "octave", [] (auto& p) { p.blockData[0].snapshots[0].octave[0].store (-9); } },
        { "block snapshot", [] (auto& p) { p.blockData[0].currentSnapshot.store (31); } },
        { "velocity NaN", [nan] (auto& p) { p.blockData[0].snapshots[0].velocity[0].store (nan); } },
        { "gate inf", [inf] (auto& p) { p.blockData[0].snapshots[0].gate[0].store (inf); } },
        { "probability NaN", [nan] (auto& p) { p.blockData[0].snapshots[0].probability[0].store (nan); } },
        { "shift NaN", [nan] (auto& p) { p.blockData[0].snapshots[0].shift[1].store (nan); } },
        { "chainer speed", [] (auto& p) { p.chainerData.snapshots[0].speed.store (77); } },
        { "chainer size", [] (auto& p) { p.chainerData.snapshots[0].size.store (-4); } },
        { "chainer direction", [] (auto& p) { p.chainerData.snapshots[0].direction.store (-1); } },
        { "chainer snapshot", [] (auto& p) { p.chainerData.currentSnapshot.store (-3); } },
        { "global octave", [] (auto& p) { p.globalPlaySettings.globalOctave.store (1000); } },
        { "swing NaN", [nan] (auto& p) { p.globalPlaySettings.swing.store (nan); } },
        { "transposition", [] (auto& p) { p.globalPlaySettings.transposition.store (-400); } },
    };

    for (const auto& c : cases)
    {
        EngineRenderer r;
        c.corrupt (r.processor);
        r.play();
        r.renderSamples (3 * 22050);
        for (const auto& e : r.events)
        {
            EXPECT_GE (e.note, 0) << c.what;
            EXPECT_LE (e.note, 127) << c.what;
            EXPECT_GE (e.velocity, 0) << c.what;
            EXPECT_LE (e.velocity, 127) << c.what;
        }
        EXPECT_FALSE (r.noteOns().empty()) << c.what << ": the other blocks still play";
    }
}
