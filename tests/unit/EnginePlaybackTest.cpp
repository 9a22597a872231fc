// Playback behaviour of the sequencer, driven through the processor with a
// fake play head.
#include <gtest/gtest.h>
#include "tests/support/EngineRenderer.h"

namespace
{
using Event = EngineRenderer::Event;

// Collects the sample position of every note-on in the order noteOns() returns them, so timing
// checks can compare plain vectors of positions.
std::vector<long long> onSamples (const EngineRenderer& r)
{
    std::vector<long long> out;
    for (const auto& e : r.noteOns())
        out.push_back (e.sample);
    return out;
}

// A negative note matches any pitch, so callers can ask only whether something started at that
// sample.
bool hasNoteOnAt (const EngineRenderer& r, long long sample, int note = -1)
{
    for (const auto& e : r.noteOns())
        if (e.sample == sample && (note < 0 || e.note == note))
            return true;
    return false;
}

// Returns the first note-on in list order whose sample is at or after the given one, or -1 if
// there is none; callers use it to prove that nothing started between a sample and a later
// expected note.
long long firstNoteOnFrom (const EngineRenderer& r, long long sample)
{
    for (const auto& e : r.noteOns())
        if (e.sample >= sample)
            return e.sample;
    return -1;
}

// Every note-off ends a sounding note and nothing sounds at the end.
void expectNoHangingNotes (const EngineRenderer& r)
{
    // Counts open notes per pitch; a note-off with no open note of its pitch is ignored rather
    // than driving the count negative, which would hide a later hanging note.
    std::map<int, int> sounding;
    for (const auto& e : r.events)
    {
        if (e.on)
            ++sounding[e.note];
        else if (sounding[e.note] > 0)
            --sounding[e.note];
    }
    for (const auto& [note, count] : sounding)
        EXPECT_EQ (count, 0) << "note " << note << " left hanging";
}

// Chainer step published at the block that starts each quarter note, with
// blocks of 441 samples (50 per quarter note at 120 bpm, 44.1 kHz).
std::vector<int> chainerStepsPerQuarter (EngineRenderer& r, int quarters)
{
    std::vector<int> steps;
    // 50 blocks of 441 samples make 22050 samples, one quarter note at 120 bpm and 44.1 kHz, so
    // this renders exactly the requested number of quarter notes.
    r.renderBlocks (quarters * 50);
    for (int q = 0; q < quarters; ++q)
        steps.push_back (r.published[(size_t) q * 50].chainerStep);
    return steps;
}
} // namespace

// The speed values 0, 1 and 2 give chainer steps of 1, 2 and 4 quarter notes (22050, 44100, 88200
// samples), and each chainer step holds four block steps spaced a quarter of that.
TEST (EnginePlayback, ChainerSpeedsSetTheStepLength)
{
    struct Case { float speed; long long secondStepSample; long long blockStepSpacing; };
    // The spacings are the step lengths divided by four and floored: 22050 / 4 = 5512.5 gives
    // 5512, 44100 / 4 = 11025, 88200 / 4 = 22050.
    for (const auto& c : { Case { 0.0f, 22050, 5512 }, Case { 1.0f, 44100, 11025 }, Case { 2.0f, 88200, 22050 } })
    {
        EngineRenderer r;
        r.setParameter ("bc_seqspd", c.speed);
        r.play();
        // The extra 1024 samples make sure the note-on at the start of the second chainer step has
        // been rendered.
        r.renderSamples (c.secondStepSample + 1024);
        const auto ons = onSamples (r);
        ASSERT_GE (ons.size(), 5u);
        EXPECT_EQ (ons[1], c.blockStepSpacing) << c.speed;
        // ons[0] to ons[3] are the four block steps of chainer step 0, so ons[4] is the first note
        // of chainer step 1.
        EXPECT_EQ (ons[4], c.secondStepSample) << c.speed;
        // the note length ignores the chainer speed
        const auto offs = r.noteOffs();
        ASSERT_FALSE (offs.empty());
        // 2756 is 5512.5 / 2 floored, half of a block step at speed 0, and it stays the same at
        // every speed.
        EXPECT_EQ (offs[0].sample, 2756) << c.speed;
    }
}

TEST (EnginePlayback, ChainerDirectionsAndSizes)
{
    struct Case { const char* what; float direction; float size; std::vector<int> expected; };
    // The size parameter is one less than the number of steps: 3 gives four steps, 0 one, 2 three;
    // direction 2 turns at the ends without repeating them, direction 3 plays each end twice.
    const Case cases[] = {
        { "forward 4", 0, 3, { 0, 1, 2, 3, 0, 1, 2, 3, 0, 1 } },
        { "backward 4", 1, 3, { 3, 2, 1, 0, 3, 2, 1, 0, 3, 2 } },
        { "ping-pong 4", 2, 3, { 0, 1, 2, 3, 2, 1, 0, 1, 2, 3 } },
        { "ping-pong ends 4", 3, 3, { 0, 1, 2, 3, 3, 2, 1, 0, 0, 1 } },
        { "forward 1", 0, 0, { 0, 0, 0, 0 } },
        { "forward 3", 0, 2, { 0, 1, 2, 0, 1, 2, 0 } },
    };
    for (const auto& c : cases)
    {
        // 441-sample blocks are needed because chainerStepsPerQuarter reads the published step at
        // every 50th block.
        EngineRenderer r (44100.0, 441);
        r.setParameter ("bc_seqdir", c.direction);
        r.setParameter ("bc_seqsize", c.size);
        r.play();
        EXPECT_EQ (chainerStepsPerQuarter (r, (int) c.expected.size()), c.expected) << c.what;
    }
}

// Random and shuffled orders can't be predicted, so only their range, spread and repetition are
// checked.
TEST (EnginePlayback, RandomAndShuffledChainerDirections)
{
    {
        EngineRenderer r (44100.0, 441);
        // Direction 4 with size 5 gives six steps, 0 to 5; 40 quarters seeing at least four
        // distinct steps shows the order varies without fixing any sequence.
        r.setParameter ("bc_seqdir", 4);
        r.setParameter ("bc_seqsize", 5);
        r.play();
        const auto steps = chainerStepsPerQuarter (r, 40);
        std::set<int> seen (steps.begin(), steps.end());
        EXPECT_GE (seen.size(), 4u);
        for (int s : steps)
            EXPECT_TRUE (s >= 0 && s < 6) << s;
    }
    {
        EngineRenderer r (44100.0, 441);
        // Direction 5 with size 4 gives five steps; the first five quarters must equal the next
        // five and sort to 0..4, so they form one permutation repeated.
        r.setParameter ("bc_seqdir", 5);
        r.setParameter ("bc_seqsize", 4);
        r.play();
        const auto steps = chainerStepsPerQuarter (r, 10);
        std::vector<int> firstPass (steps.begin(), steps.begin() + 5);
        std::vector<int> secondPass (steps.begin() + 5, steps.begin() + 10);
        EXPECT_EQ (firstPass, secondPass) << "one order per 64-step cycle";
        std::sort (firstPass.begin(), firstPass.end());
        EXPECT_EQ (firstPass, (std::vector<int> { 0, 1, 2, 3, 4 }));
    }
}

TEST (EnginePlayback, ChainerStepFollowsTheSongPositionAcrossItsCycle)
{
    // Size 64 plays step 0 again after step 63, and size 5 keeps counting
    // through the 64-step cycle, however the audio blocks fall.
    struct Case { float size; double from; double quarters; std::vector<int> expected; };
    for (const auto& c : { Case { 63, 62.0, 4.0, { 62, 63, 0, 1 } }, Case { 4, 62.0, 4.0, { 2, 3, 4, 0 } },
                           Case { 7, 62.0, 4.0, { 6, 7, 0, 1 } }, Case { 63, 70.5, 1.5, { 6, 7 } } })
    {
        // Blocks of 1000 samples don't divide a quarter note, so step changes fall inside blocks
        // as well as on their edges.
        for (int blockSize : { 441, 1000 })
        {
            EngineRenderer r (44100.0, blockSize);
            r.setParameter ("bc_seqsize", c.size);
            r.play (c.from);
            std::vector<int> steps;
            int last = -999;
            // Stopping 1200 samples before the end of the last expected step keeps the render,
            // even with 1000-sample blocks, from reaching one more step.
            r.renderSamples ((long long) (c.quarters * 22050) - 1200);
            // Only changes of the published step are kept, so a step appears once however many
            // blocks it spans.
            for (const auto& p : r.published)
                if (p.chainerStep != last)
                    steps.push_back (last = p.chainerStep);
            EXPECT_EQ (steps, c.expected) << c.size << " from " << c.from << " blocks " << blockSize;
        }
    }
}

// Writes the step's block value straight into the chainer snapshot, getting past the parameter
// range, so out-of-range values like -3 and 99 reach the engine.
TEST (EnginePlayback, RestsAndBlocksFourToEightPlayNothing)
{
    struct Case { const char* what; int value; };
    for (const auto& c : { Case { "rest", 9 }, Case { "block 4", 3 }, Case { "block 8", 7 }, Case { "nothing", 10 },
                           Case { "negative", -3 }, Case { "far out", 99 } })
    {
        EngineRenderer r;
        // Only chainer step 0 gets the silent value; the first note-on at 22050 shows chainer step
        // 1 still plays normally.
        r.processor.chainerData.snapshots[0].stepBlock[0].store (c.value);
        r.play();
        r.renderBlocks (45);
        const auto ons = onSamples (r);
        ASSERT_FALSE (ons.empty()) << c.what;
        EXPECT_EQ (ons.front(), 22050) << c.what;
        EXPECT_EQ (r.published[5].chainerStep, 0) << c.what << ": the step is still published";
        EXPECT_NE (r.published[5].blockStep, 10) << c.what;
        // Block 44 starts at 44 * 512 = 22528 samples with the default 512-sample blocks the tempo
        // test also assumes, which is past the chainer step at 22050.
        EXPECT_EQ (r.published[44].blockStep, 20) << c.what;
    }
}

TEST (EnginePlayback, RandomBlockIsDrawnOncePerStepAndOnlyBlocksOneToThreeSound)
{
    EngineRenderer r (44100.0, 441);
    // Value 8 for every chainer step picks a block at random; 64 quarters of 50 blocks each cover
    // 64 chainer steps.
    for (int s = 1; s <= 8; ++s)
        r.setParameter ("bc_stpblk" + juce::String (s), 8);
    r.play();
    r.renderBlocks (64 * 50);

    std::vector<int> perStep (64, 0);
    // Dividing by 22050 gives the quarter note, which at speed 0 is the chainer step of each note.
    for (const auto& e : r.noteOns())
        ++perStep[(size_t) (e.sample / 22050)];

    int playing = 0;
    for (int count : perStep)
    {
        // A step either plays all four notes of one block or nothing, so a block drawn once per
        // step can't give partial counts.
        EXPECT_TRUE (count == 0 || count == 4) << count;
        playing += count == 4 ? 1 : 0;
    }
    // The bounds 8 and 48 out of 64 only require that both sounding and silent blocks are drawn;
    // they don't fix a ratio.
    EXPECT_GT (playing, 8);
    EXPECT_LT (playing, 48);

    for (const auto& p : r.published)
        EXPECT_TRUE (p.blockStep == -999 || (p.blockStep >= 10 && p.blockStep < 40)) << p.blockStep;
}

TEST (EnginePlayback, ProbabilityDecidesEachStep)
{
    struct Case { float probability; int minimum; int maximum; };
    // With every chainer step on block 1, 16 quarters hold 64 block steps, so probability 1 gives
    // 64 notes, 0 gives none and 0.5 must fall in the wide band 12 to 52.
    for (const auto& c : { Case { 0.0f, 0, 0 }, Case { 1.0f, 64, 64 }, Case { 0.5f, 12, 52 } })
    {
        EngineRenderer r (44100.0, 441);
        for (int s = 1; s <= 8; ++s)
        {
            r.setParameter ("bc_stpblk" + juce::String (s), 0);
            r.setParameter ("blk1_prob_stp" + juce::String (s), c.probability);
        }
        r.play();
        r.renderBlocks (16 * 50);
        const int count = (int) r.noteOns().size();
        EXPECT_GE (count, c.minimum) << c.probability;
        EXPECT_LE (count, c.maximum) << c.probability;
    }
}

TEST (EnginePlayback, StepsThatAreOffOrHaveNoGatePlayNothing)
{
    EngineRenderer r;
    // Step 2 switched off and step 3 with no gate leave steps 1 and 4; 43 blocks of 512 stop at
    // 22016, before chainer step 1.
    r.setParameter ("blk1_onoff_stp2", 0);
    r.setParameter ("blk1_gate_stp3", 0);
    r.play();
    r.renderBlocks (43);
    // 16537 is 3 * 5512.5 floored, the start of block step 4.
    EXPECT_EQ (onSamples (r), (std::vector<long long> { 0, 16537 }));
}

TEST (EnginePlayback, PitchOctaveGlobalOctaveTransposerAndScalerOrder)
{
    // Worked cases: 0 + octave 2 + global octave 2 + transpose 12 gives 60; pitch 11 and octave 4
    // add 11 + 24 to give 95; global octave 4 adds 24 more for 119; transpose 24 would pass 127
    // and is held there in either order.
    struct Case { const char* what; float pitch, octave, globalOctave, transpose, order, scale; int expected; };
    const Case cases[] = {
        { "defaults", 0, 2, 2, 12, 0, 0, 60 },
        { "pitch and octave", 11, 4, 2, 12, 0, 0, 95 },
        { "global octave up", 11, 4, 4, 12, 0, 0, 119 },
        { "limited before quantising", 11, 4, 4, 24, 0, 0, 127 },
        { "limited after quantising", 11, 4, 4, 24, 1, 0, 127 },
        { "transposer first", 1, 2, 2, 13, 0, 1, 62 },
        { "scaler first", 1, 2, 2, 13, 1, 1, 61 },
        { "lowest note", 0, 0, 0, 0, 0, 0, 0 },
        { "lowest note in major D", 0, 0, 0, 0, 0, 1, 1 },
    };
    for (const auto& c : cases)
    {
        EngineRenderer r;
        r.setParameter ("blk1_pitch_stp1", c.pitch);
        r.setParameter ("blk1_oct_stp1", c.octave);
        r.setParameter ("global_oct", c.globalOctave);
        r.setParameter ("transp_tp", c.transpose);
        r.setParameter ("transp_order", c.order);
        r.setParameter ("scaler_n_scale", c.scale);
        // juce::String::contains is case-sensitive, so only "lowest note in major D" sets the root
        // to 2; "defaults" has a lowercase d.
        if (juce::String (c.what).contains ("D"))
            r.setParameter ("scaler_n_root", 2);
        r.play();
        r.renderBlock();
        ASSERT_EQ (r.noteOns().size(), 1u) << c.what;
        EXPECT_EQ (r.noteOns()[0].note, c.expected) << c.what;
    }
}

TEST (EnginePlayback, BlockDirectionsSizesAndMultipliers)
{
    struct Case { const char* what; float direction, size, multiplier; std::vector<int> steps; };
    const Case cases[] = {
        { "forward 4", 0, 3, 0, { 10, 11, 12, 13 } },
        { "backward 4", 1, 3, 0, { 13, 12, 11, 10 } },
        { "size 1", 0, 0, 0, { 10 } },
        { "size 2 twice", 0, 1, 1, { 10, 11, 10, 11 } },
        { "size 3 four times", 1, 2, 3, { 12, 11, 10, 12, 11, 10, 12, 11, 10, 12, 11, 10 } },
    };
    for (const auto& c : cases)
    {
        // blocks of one sample each would be slow: 40-sample blocks never hold two steps here
        EngineRenderer r (44100.0, 40);
        r.setParameter ("blk1_seqdir", c.direction);
        r.setParameter ("blk1_seqsize", c.size);
        r.setParameter ("blk1_seqdiv", c.multiplier);
        r.play();
        // Stops 40 samples short of 22050, keeping the render inside chainer step 0.
        r.renderSamples (22050 - 40);
        std::vector<int> steps;
        int last = -999;
        for (const auto& p : r.published)
            if (p.blockStep != last)
                steps.push_back (last = p.blockStep);
        // a repeated step shows as one change; count the note-ons instead
        EXPECT_EQ ((int) r.noteOns().size(), (int) c.steps.size()) << c.what;
        std::vector<int> distinct;
        for (size_t i = 0; i < c.steps.size(); ++i)
            if (i == 0 || c.steps[i] != c.steps[i - 1])
                distinct.push_back (c.steps[i]);
        // Consecutive equal steps are merged in the expected list the same way the published
        // changes are merged above.
        EXPECT_EQ (steps, distinct) << c.what;
    }
}

TEST (EnginePlayback, RandomAndShuffledBlockDirectionsStayInTheBlock)
{
    // Directions 2 and 3 with size 7 use eight steps whose pitches are 0 to 7, so every note
    // should lie between 60 and 67.
    for (float direction : { 2.0f, 3.0f })
    {
        EngineRenderer r (44100.0, 40);
        r.setParameter ("blk1_seqdir", direction);
        r.setParameter ("blk1_seqsize", 7);
        for (int s = 1; s <= 8; ++s)
            r.setParameter ("blk1_pitch_stp" + juce::String (s), (float) (s - 1));
        // Putting chainer steps 2 and 3 on block 1 as well makes all four quarters play block 1,
        // giving 4 * 8 = 32 notes.
        r.setParameter ("bc_stpblk2", 0);
        r.setParameter ("bc_stpblk3", 0);
        r.play();
        r.renderSamples (22050 * 4 - 40);
        const auto ons = r.noteOns();
        ASSERT_EQ (ons.size(), 32u) << direction;
        for (size_t chainerStep = 0; chainerStep < 4; ++chainerStep)
        {
            std::set<int> pitches;
            // Notes chainerStep * 8 to chainerStep * 8 + 7 are the eight steps played within one
            // quarter note.
            for (size_t i = 0; i < 8; ++i)
                pitches.insert (ons[chainerStep * 8 + i].note);
            if (direction == 3.0f)
            {
                EXPECT_EQ (pitches.size(), 8u) << "shuffled plays each step once per pass";
            }
            for (int p : pitches)
                EXPECT_TRUE (p >= 60 && p <= 67);
        }
    }
}

TEST (EnginePlayback, ShiftAndSwingMoveSteps)
{
    // size 4, multiplier 1: steps 5512.5 samples apart; u = 0.05 x 0.8 / 4 ... in block phase
    EngineRenderer plain;
    plain.play();
    plain.renderSamples (22050);

    EngineRenderer swung;
    swung.setParameter ("global_swg", 2.0f);
    swung.play();
    swung.renderSamples (22050);

    EngineRenderer shifted;
    shifted.setParameter ("blk1_shift_stp2", 1.0f);
    shifted.setParameter ("blk1_shift_stp3", 0.0f);
    shifted.play();
    shifted.renderSamples (22050);

    // Plain, swung and shifted runs share every other setting, so differences in note-on positions
    // come only from swing or shift.
    const auto a = onSamples (plain), b = onSamples (swung), c = onSamples (shifted);
    ASSERT_GE (a.size(), 4u);
    ASSERT_GE (b.size(), 4u);
    ASSERT_GE (c.size(), 4u);
    // swing +0.5 delays odd steps by 0.25 u; u = 0.2 / 4 block phase = 1.6 positions of 1378.1 samples
    EXPECT_EQ (b[0], a[0]);
    // 0.25 * 1.6 * 5512.5 = 2205 samples of delay, with 2 samples of tolerance for rounding.
    EXPECT_NEAR ((double) (b[1] - a[1]), 0.25 * 1.6 * 5512.5, 2.0);
    EXPECT_EQ (b[2], a[2]);
    EXPECT_NEAR ((double) (b[3] - a[3]), 0.25 * 1.6 * 5512.5, 2.0);
    // shift 1.0 delays by about 0.208 u, shift 0.0 moves as much earlier
    EXPECT_NEAR ((double) (c[1] - a[1]), 0.208 * 1.6 * 5512.5, 15.0);
    EXPECT_NEAR ((double) (c[2] - a[2]), -0.208 * 1.6 * 5512.5, 15.0);
    EXPECT_EQ (c[0], a[0]) << "the first step of a restart is never moved";
}

TEST (EnginePlayback, ANoteMeetingASoundingNoteOfItsPitchEndsItFirst)
{
    // Full gates and step 2 moved earlier: step 2 begins while step 1 sounds.
    struct Case { const char* what; float secondPitch; long long firstEnd; };
    for (const auto& c : { Case { "same pitch", 0.0f, -1 }, Case { "other pitch", 2.0f, 5512 } })
    {
        EngineRenderer r;
        for (int s = 1; s <= 4; ++s)
            r.setParameter ("blk1_gate_stp" + juce::String (s), 1.0f);
        // Shift 0 pulls step 2 earlier, so with full gates it begins while step 1 is still
        // sounding.
        r.setParameter ("blk1_shift_stp2", 0.0f);
        r.setParameter ("blk1_pitch_stp2", c.secondPitch);
        r.play();
        r.renderSamples (8000);

        const auto ons = r.noteOns();
        ASSERT_GE (ons.size(), 2u) << c.what;
        ASSERT_LT (ons[1].sample, 5512) << c.what << ": step 2 is early";
        const auto offs = r.noteOffs();
        ASSERT_FALSE (offs.empty()) << c.what;
        EXPECT_EQ (offs[0].note, 60) << c.what;
        // With the same pitch the first note-off lands on step 2's note-on; with another pitch
        // step 1 runs its full gate to 5512, one step floored.
        EXPECT_EQ (offs[0].sample, c.firstEnd < 0 ? ons[1].sample : c.firstEnd) << c.what;
        EXPECT_EQ (r.mostNotesOfOnePitch(), 1) << c.what << ": the note-off comes before the note-on";
    }
}

TEST (EnginePlayback, MidiTriggerToggleStartsOnTheNextChainerStep)
{
    EngineRenderer r;
    // Mode 0 toggles the blocks on and off with each trigger note.
    r.setParameter ("mtrig_onoff", 1);
    r.setParameter ("mtrig_mode", 0);
    r.play();
    r.renderBlocks (20);
    EXPECT_TRUE (r.noteOns().empty()) << "a stopped trigger holds the blocks";
    EXPECT_NE (r.published[10].chainerStep, 0) << "and publishes no chainer step";

    juce::MidiBuffer trigger;
    // The trigger arrives at offset 100 of block 20, but the first note waits for the next chainer
    // step at 22050.
    trigger.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 100);
    r.renderBlock (trigger);
    r.renderBlocks (30);
    ASSERT_FALSE (r.noteOns().empty());
    EXPECT_EQ (r.noteOns().front().sample, 22050) << "nothing plays off the grid before the next chainer step";
    EXPECT_EQ (r.noteOns().front().note, 60);

    // stopping again releases tied notes and holds the blocks
    r.renderBlock (trigger);
    const auto before = r.noteOns().size();
    r.renderBlocks (100);
    EXPECT_EQ (r.noteOns().size(), before);
    expectNoHangingNotes (r);
}

TEST (EnginePlayback, MidiTriggerHoldModeAndRestartInsideAStep)
{
    EngineRenderer r;
    r.setParameter ("mtrig_onoff", 1);
    // Mode 1 runs the blocks only while the trigger note is held; the tie on step 1 keeps its note
    // sounding until the release.
    r.setParameter ("mtrig_mode", 1);
    r.setParameter ("blk1_tie_stp1", 1);
    r.play();

    juce::MidiBuffer down, up;
    down.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
    up.addEvent (juce::MidiMessage::noteOff (1, 48), 0);

    r.renderBlock (down);                  // block 0: runs from the chainer step at sample 0
    r.renderBlocks (4);
    ASSERT_EQ (r.noteOns().size(), 1u);
    r.renderBlock (up);                    // block 5: the tied note is released
    ASSERT_EQ (r.noteOffs().size(), 1u);
    EXPECT_EQ (r.noteOffs()[0].block, 5);
    // Pressing again in block 6 is inside chainer step 0, so nothing plays until chainer step 1 at
    // 22050.
    r.renderBlock (down);                  // block 6: running again inside chainer step 0
    r.renderBlocks (40);
    ASSERT_EQ (r.noteOns().size(), 2u) << "the held block does not resume off the grid";
    EXPECT_EQ (r.noteOns()[1].sample, 22050);
}

TEST (EnginePlayback, MidiInTranspositionAppliesWithinTheSameBlock)
{
    EngineRenderer r;
    r.setParameter ("transp_miditp", 1);
    r.play();
    juce::MidiBuffer in;
    // The incoming note at offset 300 is applied within the same block, turning the block's note
    // into 72.
    in.addEvent (juce::MidiMessage::noteOn (1, 84, (juce::uint8) 100), 300);
    r.renderBlock (in);
    ASSERT_EQ (r.noteOns().size(), 1u);
    EXPECT_EQ (r.noteOns()[0].note, 72);
    for (const auto m : r.lastOutput)
        EXPECT_NE (m.getMessage().getNoteNumber(), 84) << "incoming MIDI is consumed";

    // Parameter 247 keeps 12 until timer 5 runs, then reads 24.
    EXPECT_FLOAT_EQ (r.processor.getParameterValue (247), 12.0f) << "the parameter follows on the message thread";
    r.processor.timerCallback (5);
    EXPECT_FLOAT_EQ (r.processor.getParameterValue (247), 24.0f);
}

TEST (EnginePlayback, TransposeParameterEndsAtTheLastEventAndBypassedEventsWait)
{
    EngineRenderer r;
    r.setParameter ("transp_miditp", 1);
    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 1);
    in.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 2);
    // The third argument renders the block bypassed; the engine still applies the incoming notes,
    // ending at 67 - 60 = 7.
    r.renderBlock (in, -1, true);
    r.processor.timerCallback (5);
    EXPECT_FLOAT_EQ (r.processor.getParameterValue (247), 12.0f) << "bypassed events are not queued";
    EXPECT_EQ (r.processor.globalPlaySettings.transposition.load(), 7) << "but the engine applied them";

    juce::MidiBuffer more;
    more.addEvent (juce::MidiMessage::noteOn (1, 65, (juce::uint8) 100), 1);
    r.renderBlock (more);
    // Three entries are ready after one new note, so the two bypassed events were held back and
    // queued with it.
    EXPECT_EQ (r.processor.transposeQueueFifo.getNumReady(), 3);
    r.processor.timerCallback (5);
    // The parameter takes the last event's value, 65 - 60 = 5, and the queue is empty afterwards.
    EXPECT_FLOAT_EQ (r.processor.getParameterValue (247), 5.0f);
    EXPECT_EQ (r.processor.transposeQueueFifo.getNumReady(), 0);
}

TEST (EnginePlayback, TempoChanges)
{
    {
        // a tempo set while stopped is taken at the start
        EngineRenderer r (44100.0, 512, 90.0);
        r.play();
        r.renderBlocks (10);
        ASSERT_FALSE (r.noteOffs().empty());
        EXPECT_EQ (r.noteOffs()[0].sample, 3675);
    }
    {
        EngineRenderer r;
        r.play();
        r.renderBlocks (44);
        r.setTempo (90.0);
        // 44 blocks of 512 samples are 22528 samples, about 1.0217 quarters, when the tempo
        // changes.
        const double ppqAtChange = 44.0 * 512.0 / 22050.0;
        r.renderBlocks (70);
        // The remaining 2 - 1.0217 quarters run at 29400 samples each from the change, giving the
        // sample of quarter note 2.
        const long long expected = 44 * 512 + (long long) std::floor ((2.0 - ppqAtChange) * 29400.0);
        EXPECT_TRUE (hasNoteOnAt (r, expected)) << "chainer step 3 at quarter note 2 at the new tempo: " << expected;
        bool offFound = false;
        for (const auto& e : r.noteOffs())
            offFound = offFound || e.sample == expected + 3675;
        EXPECT_TRUE (offFound) << "note lengths follow the new tempo";
    }
}

TEST (EnginePlayback, HostLoopJumpsToTheLoopStartStep)
{
    for (int blockSize : { 512, 441, 1000 })
    {
        EngineRenderer r (44100.0, blockSize);
        r.setLoop (4.0, 8.0);
        r.play (3.0);
        // Starting at quarter 3 with the loop ending at 8, the jump comes 5 * 22050 = 110250
        // samples in.
        r.renderSamples (22050 * 6 + 1000);
        // loop end at 5 quarter notes after the start (sample 110250)
        EXPECT_TRUE (hasNoteOnAt (r, 110250)) << blockSize;
        // Block sizes 512, 441 and 1000 put the jump at different offsets within a block.
        const auto blockAtJump = (size_t) (110250 / blockSize);
        EXPECT_EQ (r.published[blockAtJump].chainerStep, 4) << blockSize;
        EXPECT_EQ (r.published[blockAtJump - 1].chainerStep, 7) << blockSize;
        EXPECT_TRUE (hasNoteOnAt (r, 110250 + 22050)) << "the next step follows on the grid: " << blockSize;
        // no extra chainer step just before the loop end
        EXPECT_EQ (firstNoteOnFrom (r, 110250 - 5512 + 1), 110250) << blockSize;
    }
}

TEST (EnginePlayback, StartSyncForTheCubaseFamily)
{
    struct Case { const char* what; double from; long long firstNote; };
    // From 4.3 the next beat is 0.7 * 22050 = 15435 samples away; from 4.75 it is 0.25 * 22050 =
    // 5512.5, floored to 5512; from -1.0 it is one quarter to zero.
    const Case cases[] = {
        { "waits for the next beat", 4.3, 15435 },
        { "beat late in its buffer", 4.75, 5512 },
        { "starts at once below one", 0.4, 0 },
        { "pre-roll waits for zero", -1.0, 22050 },
        { "on a beat starts at once", 5.0, 0 },
    };
    for (const auto& c : cases)
    {
        EngineRenderer r;
        // Steps of different pitches: a note that a following note of its
        // own pitch meets would end there.
        for (int s = 1; s <= 4; ++s)
            r.setParameter ("blk1_pitch_stp" + juce::String (s), (float) (2 * s));
        r.processor.engine->enableHostStartSync();
        r.play (c.from);
        r.renderSamples (30000);
        ASSERT_FALSE (r.noteOns().empty()) << c.what;
        EXPECT_EQ (r.noteOns()[0].sample, c.firstNote) << c.what;
        ASSERT_FALSE (r.noteOffs().empty()) << c.what;
        // 2756 after the first note shows the first note keeps its normal length whatever the
        // start delay.
        EXPECT_EQ (r.noteOffs()[0].sample - c.firstNote, 2756) << c.what << ": normal length";
        EXPECT_EQ (r.noteOffs()[0].note, r.noteOns()[0].note) << c.what;
    }
}

TEST (EnginePlayback, OtherHostsStartAtTheFirstBlockFromZero)
{
    EngineRenderer r;
    // From quarter -1 zero comes at 22050, inside block 43 (22016 to 22527), but the first note
    // waits for block 44 at offset 0.
    r.play (-1.0);
    r.renderBlocks (46);
    ASSERT_FALSE (r.noteOns().empty());
    EXPECT_EQ (r.noteOns()[0].block, 44);
    EXPECT_EQ (r.noteOns()[0].offset, 0);
}

TEST (EnginePlayback, ChainerOffEndsNotesAndPublishesStopped)
{
    EngineRenderer r;
    r.play();
    r.renderBlocks (2);
    // Turning the chainer off during block 2 ends the sounding note at offset 511, the block's
    // last sample with 512-sample blocks.
    r.setParameter ("bc_onoff", 0);
    r.renderBlock();
    ASSERT_EQ (r.noteOffs().size(), 1u);
    EXPECT_EQ (r.noteOffs()[0].offset, 511);
    // -10 and -1 are the values published while stopped.
    EXPECT_EQ (r.published.back().blockStep, -10);
    EXPECT_EQ (r.published.back().chainerStep, -1);
    r.renderBlocks (50);
    EXPECT_EQ (r.noteOns().size(), 1u);
}

TEST (EnginePlayback, OutputChannelIsLimited)
{
    struct Case { int channel; int expected; };
    // Channels below 1 become 1 and above 16 become 16.
    for (const auto& c : { Case { 0, 1 }, Case { 1, 1 }, Case { 10, 10 }, Case { 16, 16 }, Case { 17, 16 } })
    {
        EngineRenderer r;
        r.processor.setMidiChannel (c.channel);
        r.play();
        // Six blocks of 512 are 3072 samples, enough for the first note-on and its off at 2756 but
        // not the next step at 5512.
        r.renderBlocks (6);
        ASSERT_EQ (r.events.size(), 2u);
        EXPECT_EQ (r.events[0].channel, c.expected);
        EXPECT_EQ (r.events[1].channel, c.expected) << "the note-off uses the note's channel";
    }
}

TEST (EnginePlayback, NoPlayHeadOrStoppedHostStillAppliesTransposition)
{
    EngineRenderer r;
    r.setParameter ("transp_miditp", 1);
    // Without an available play head no note plays, yet the incoming note 70 still sets
    // transposition to 70 - 60 = 10.
    r.playHead.available = false;
    juce::MidiBuffer in;
    in.addEvent (juce::MidiMessage::noteOn (1, 70, (juce::uint8) 100), 0);
    r.play();
    r.renderBlock (in);
    EXPECT_TRUE (r.noteOns().empty());
    EXPECT_EQ (r.processor.globalPlaySettings.transposition.load(), 10);
    EXPECT_EQ (r.published.back().blockStep, -10);
}

TEST (EnginePlayback, ProbabilityZeroNeverPlaysEvenOnADrawOfZero)
{
    // With this seed the first draw of a juce::Random is exactly 0.0.
    constexpr int64_t firstDrawIsZero = 107048004364969LL;
    struct Case { float probability; size_t notes; };
    // The tiny probability shows that the same first draw of 0.0 does pass when the probability is
    // above zero.
    for (const auto& c : { Case { 0.0f, 0 }, Case { 1.0e-6f, 1 } })
    {
        EngineRenderer r;
        // Writes the probability straight into the snapshot and fixes the block's random seed so
        // the first draw is known.
        r.processor.blockData[0].snapshots[0].probability[0].store (c.probability);
        r.processor.engine->blocks[0]->random.setFixedSeed (firstDrawIsZero);
        r.play();
        r.renderBlock();
        EXPECT_EQ (r.noteOns().size(), c.notes) << "probability " << c.probability;
    }
}

TEST (EnginePlayback, ShuffledChainerDrawsANewOrderAtEachCycle)
{
    EngineRenderer r (44100.0, 441);
    r.setParameter ("bc_seqdir", 5);
    // Size 7 gives eight steps; starting at quarter 48 covers one cycle end at 64.
    r.setParameter ("bc_seqsize", 7);
    r.play (48.0);
    const auto steps = chainerStepsPerQuarter (r, 32);     // quarter notes 48 to 79
    // Each pass is eight consecutive quarters, one full order of the eight steps.
    auto pass = [&steps] (int from) { return std::vector<int> (steps.begin() + from, steps.begin() + from + 8); };

    EXPECT_EQ (pass (0), pass (8)) << "one order within a cycle";
    EXPECT_EQ (pass (16), pass (24));
    // Quarters 56 to 63 end one 64-step cycle and 64 to 71 begin the next, so their orders differ.
    EXPECT_NE (pass (8), pass (16)) << "a new order from chainer position 64 on";
    auto sorted = pass (16);
    std::sort (sorted.begin(), sorted.end());
    EXPECT_EQ (sorted, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
}

TEST (EnginePlayback, ShuffledChainerDrawsANewOrderAtEveryLoopJump)
{
    // The loop end falls on a buffer boundary with 441 samples and inside a
    // buffer with 512: both draw a new order at the jump.
    for (int blockSize : { 441, 512 })
    {
        EngineRenderer r (44100.0, blockSize);
        r.setParameter ("bc_seqdir", 5);
        r.setLoop (0.0, 8.0);
        r.play (0.0);
        r.renderSamples (22050LL * 16 + 1000);

        // Reading 100 samples past each quarter note moves past the step boundary; with 441-sample
        // blocks the loop end at 176400 samples is block 400 exactly, with 512 it falls inside
        // block 344.
        auto stepAtQuarter = [&r, blockSize] (int q)
        { return r.published[(size_t) (((long long) q * 22050 + 100) / blockSize)].chainerStep; };
        std::vector<int> first, second;
        for (int q = 0; q < 8; ++q)
        {
            first.push_back (stepAtQuarter (q));
            second.push_back (stepAtQuarter (q + 8));
        }
        // The second pass after the loop jump must be a new order that still contains every step
        // once.
        EXPECT_NE (first, second) << blockSize;
        std::sort (second.begin(), second.end());
        EXPECT_EQ (second, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 })) << blockSize;
    }
}
