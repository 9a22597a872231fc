// The processor's side of the audio path: bypass, play head, step-position
// publishing and data the engine must not trust.
#include <gtest/gtest.h>
#include "tests/support/EngineRenderer.h"

// The third renderBlock argument renders the block bypassed.
TEST (EngineProcessor, BypassEndsSoundingNotesAndPassesIncomingMidi)
{
    EngineRenderer r;
    r.play();
    r.renderBlocks (2);
    ASSERT_EQ (r.noteOns().size(), 1u);

    juce::MidiBuffer in;
    // A controller on channel 3 at offset 17 stands for host MIDI that has to pass through
    // untouched.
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
            // The engine's note-off is placed at sample 0, at the start of the bypass.
            EXPECT_EQ (m.samplePosition, 0);
        }
        EXPECT_FALSE (msg.isNoteOn());
    }
    EXPECT_EQ (controllers, 1) << "the incoming MIDI stays";
    EXPECT_EQ (offs, 1) << "the sounding note ends when the bypass begins";

    for (int i = 0; i < 60; ++i)
        r.renderBlock (in, -1, true);
    EXPECT_EQ (r.noteOns().size(), 1u) << "nothing is played while bypassed";

    // After 60 bypassed blocks the sequencer plays again without a restart.
    r.renderBlocks (40);
    EXPECT_GT (r.noteOns().size(), 1u) << "the sequencer kept its place and plays again";
    r.stop();
    r.renderBlock();

    // Every note-off must close an open note of its pitch and none may be left open after stop.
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

TEST (EngineProcessor, BypassNoteOffsGoBeforeTheHostsEventsOfTheSameSample)
{
    EngineRenderer r;
    r.play();
    r.renderBlocks (2);
    ASSERT_EQ (r.noteOns().size(), 1u);
    const int sounding = r.noteOns().front().note;

    // The host plays the same pitch at the first sample of the bypassed block.
    juce::MidiBuffer in;
    // The host's note-on has the sounding pitch and sample 0, so its order against our note-off
    // decides whether the host's note survives.
    in.addEvent (juce::MidiMessage::noteOn (1, sounding, (juce::uint8) 90), 0);
    in.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 0);
    r.renderBlock (in, -1, true);

    std::vector<juce::MidiMessage> out;
    for (const auto m : r.lastOutput)
        out.push_back (m.getMessage());
    ASSERT_EQ (out.size(), 3u);
    EXPECT_TRUE (out[0].isNoteOff()) << "ours first";
    EXPECT_EQ (out[0].getNoteNumber(), sounding);
    EXPECT_TRUE (out[1].isNoteOn()) << "then the host's, in their order";
    EXPECT_TRUE (out[2].isController());
}

TEST (EngineProcessor, APlayHeadSetAfterTheFirstBlockIsUsed)
{
    EngineRenderer r;
    // With no play head nothing plays, yet the processor still records that a play head was handed
    // over.
    r.processor.setPlayHead (nullptr);
    r.play();
    r.renderBlocks (3);
    EXPECT_TRUE (r.noteOns().empty());
    EXPECT_TRUE (r.processor.playHeadHandedOver);

    // Setting the play head again makes the next block play.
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
    // processBlock is called directly so that no timer runs in between.
    r.processor.processBlock (buffer, midi);
    EXPECT_TRUE (r.processor.blockStepValue.getValue().isVoid()) << "the audio thread does not touch the Value";
    EXPECT_TRUE (r.processor.chainerStepValue.getValue().isVoid());
    // The engine has published 10 for the block, but only the timer copies it into the Values.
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
    // With zero samples the incoming MIDI buffer is left as it was.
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
    // Each case corrupts one stored value past its range, with NaN or infinity for float values.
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
            // Every note and velocity must stay within MIDI's 0 to 127.
            EXPECT_GE (e.note, 0) << c.what;
            EXPECT_LE (e.note, 127) << c.what;
            EXPECT_GE (e.velocity, 0) << c.what;
            EXPECT_LE (e.velocity, 127) << c.what;
        }
        EXPECT_FALSE (r.noteOns().empty()) << c.what << ": the other blocks still play";
    }
}

TEST (EngineProcessor, DataOutsideItsRangesPlaysLikeTheNearestValidValue)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    using Change = std::function<void (Qoktr2FreeAudioProcessor&)>;
    // Helpers return the first snapshot of block 1 and of the chainer so the cases stay short.
    auto block = [] (Qoktr2FreeAudioProcessor& p) -> BlockSnapshot& { return p.blockData[0].snapshots[0]; };
    auto chain = [] (Qoktr2FreeAudioProcessor& p) -> ChainerSnapshot& { return p.chainerData.snapshots[0]; };

    struct Case
    {
        const char* what;
        Change corrupt;
        Change nearest;
    };
    // Each case pairs a corrupt value with the nearest valid one: pitch 400 with 11, octave 99
    // with 4, size 99 with 7, multiplier 12 with 3, chainer direction 9 with 5, speed 77 with 2,
    // and NaN with 0.
    const Case cases[] = {
        { "pitch above", [&] (auto& p) { block (p).pitch[0].store (400); }, [&] (auto& p) { block (p).pitch[0].store (11); } },
        { "pitch below", [&] (auto& p) { block (p).pitch[1].store (-7); }, [&] (auto& p) { block (p).pitch[1].store (0); } },
        { "octave below", [&] (auto& p) { block (p).octave[0].store (-9); }, [&] (auto& p) { block (p).octave[0].store (0); } },
        { "octave above", [&] (auto& p) { block (p).octave[0].store (99); }, [&] (auto& p) { block (p).octave[0].store (4); } },
        { "size above", [&] (auto& p) { block (p).size.store (99); }, [&] (auto& p) { block (p).size.store (7); } },
        { "size below", [&] (auto& p) { block (p).size.store (-5); }, [&] (auto& p) { block (p).size.store (0); } },
        { "multiplier above", [&] (auto& p) { block (p).clockMultiplier.store (12); }, [&] (auto& p) { block (p).clockMultiplier.store (3); } },
        { "multiplier below", [&] (auto& p) { block (p).clockMultiplier.store (-7); }, [&] (auto& p) { block (p).clockMultiplier.store (0); } },
        { "direction", [&] (auto& p) { block (p).direction.store (42); }, [&] (auto& p) { block (p).direction.store (3); } },
        { "velocity NaN", [&] (auto& p) { block (p).velocity[0].store (nan); }, [&] (auto& p) { block (p).velocity[0].store (0.0f); } },
        { "gate infinite", [&] (auto& p) { block (p).gate[0].store (inf); }, [&] (auto& p) { block (p).gate[0].store (0.0f); } },
        { "probability NaN", [&] (auto& p) { block (p).probability[0].store (nan); }, [&] (auto& p) { block (p).probability[0].store (0.0f); } },
        { "shift NaN", [&] (auto& p) { block (p).shift[1].store (nan); }, [&] (auto& p) { block (p).shift[1].store (0.0f); } },
        { "swing NaN", [nan] (auto& p) { p.globalPlaySettings.swing.store (nan); }, [] (auto& p) { p.globalPlaySettings.swing.store (0.0f); } },
        { "global octave", [] (auto& p) { p.globalPlaySettings.globalOctave.store (1000); }, [] (auto& p) { p.globalPlaySettings.globalOctave.store (4); } },
        { "transposition", [] (auto& p) { p.globalPlaySettings.transposition.store (-400); }, [] (auto& p) { p.globalPlaySettings.transposition.store (0); } },
        { "chainer speed", [&] (auto& p) { chain (p).speed.store (77); }, [&] (auto& p) { chain (p).speed.store (2); } },
        { "chainer size", [&] (auto& p) { chain (p).size.store (-4); }, [&] (auto& p) { chain (p).size.store (0); } },
        { "chainer direction", [&] (auto& p) { chain (p).direction.store (9); }, [&] (auto& p) { chain (p).direction.store (5); } },
    };

    // Each run renders three quarters plus one 512-sample block and returns the whole event list
    // for comparison.
    auto render = [] (const Change& change)
    {
        EngineRenderer r;
        change (r.processor);
        r.play();
        r.renderSamples (3 * 22050 + 512);
        return r.events;
    };

    for (const auto& c : cases)
    {
        const auto expected = render (c.nearest);
        ASSERT_FALSE (expected.empty()) << c.what;
        // Corrupt and nearest runs must give identical event lists, timing included.
        EXPECT_EQ (render (c.corrupt), expected) << c.what;
    }
}

TEST (EngineProcessor, TransposeEventsReachTimerFiveThroughTheMessageThread)
{
    EngineRenderer r;
    r.setParameter ("transp_miditp", 1);
    // Timer 5 is stopped first so that the only way it can start is through the message thread.
    r.processor.stopTimer (5);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 3);
    r.processor.processBlock (buffer, midi);
    EXPECT_FALSE (r.processor.isTimerRunning (5)) << "the audio thread starts no timer";
    EXPECT_EQ (r.processor.transposeQueueFifo.getNumReady(), 1);

    // The poll timer finds the queued event and starts timer 5; running timer 5 applies 67 - 60 =
    // 7 and stops it.
    r.processor.timerCallback (Qoktr2FreeAudioProcessor::audioPollTimerId);
    EXPECT_TRUE (r.processor.isTimerRunning (5));
    r.processor.timerCallback (5);
    EXPECT_FALSE (r.processor.isTimerRunning (5));
    EXPECT_FLOAT_EQ (r.processor.getParameterValue (247), 7.0f);
}

TEST (EngineProcessor, BypassNoteOffsAreNotReadAsIncomingMidi)
{
    // Block 1 plays note 48, the MIDI trigger's note, while the trigger is
    // held in mode 1: ending that note at a bypass must not stop the trigger.
    EngineRenderer r;
    r.setParameter ("mtrig_onoff", 1);
    r.setParameter ("mtrig_mode", 1);
    // Octave 1 on every step puts block 1's notes at 48, the trigger's own note.
    for (int s = 1; s <= 8; ++s)
        r.setParameter ("blk1_oct_stp" + juce::String (s), 1);
    r.play();

    juce::MidiBuffer held;
    held.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
    r.renderBlock (held);
    ASSERT_EQ (r.noteOns().size(), 1u);
    ASSERT_EQ (r.noteOns()[0].note, 48);

    // The note-off that ends 48 at the bypass must not be taken as releasing the held trigger.
    r.renderBlock ({}, -1, true);
    ASSERT_EQ (r.noteOffs().size(), 1u) << "the sounding note ends at the bypass";

    r.renderBlocks (20);
    EXPECT_GT (r.noteOns().size(), 1u) << "the held trigger keeps the blocks running";
}
