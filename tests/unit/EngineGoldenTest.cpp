// Exact note timings of reference songs, driven through the processor with a
// fake play head.
#include <gtest/gtest.h>
#include "tests/support/EngineRenderer.h"

namespace
{
using Event = EngineRenderer::Event;

// Builds an expected note-on or note-off from a block index and a sample offset within that block.
// The remaining fields are set the same way in every expected event.
Event on (int block, int offset, int note, int velocity) { return { block, offset, 0, true, note, velocity, 1 }; }
Event off (int block, int offset, int note) { return { block, offset, 0, false, note, 0, 1 }; }

// Keeps only the events from blocks before the given index, so any later blocks stay out of the
// exact comparison.
std::vector<Event> eventsBefore (const EngineRenderer& r, int block)
{
    std::vector<Event> out;
    for (const auto& e : r.events)
        if (e.block < block)
            out.push_back (e);
    return out;
}

std::string describe (const std::vector<Event>& events)
{
    std::string s;
    for (const auto& e : events)
        s += (e.on ? "on " : "off ") + std::to_string (e.note) + "/" + std::to_string (e.velocity) + " ("
             + std::to_string (e.block) + "," + std::to_string (e.offset) + ")\n";
    return s;
}

void expectEvents (const std::vector<Event>& actual, const std::vector<Event>& expected)
{
    EXPECT_EQ (actual, expected) << "actual:\n" << describe (actual) << "expected:\n" << describe (expected);
}
} // namespace

TEST (EngineGolden, G1_DefaultSongAt120Bpm)
{
    EngineRenderer r (44100.0, 512, 120.0);
    r.play (0.0);
    r.renderBlocks (45);

    // A quarter note is 22050 samples here, and steps fall every 5512.5. So the ons land at 0,
    // 5512 (10 × 512 + 392), 11025, 16537 and 22050 (43 × 512 + 34), and each off comes 2756
    // samples after its on.
    expectEvents (eventsBefore (r, 44), { on (0, 0, 60, 120), off (5, 196, 60), on (10, 392, 60, 120), off (16, 76, 60),
                                          on (21, 273, 60, 120), off (26, 469, 60), on (32, 153, 60, 120),
                                          off (37, 349, 60), on (43, 34, 60, 120) });

    for (int k = 0; k < 45; ++k)
    {
        // The published block step advances with each note-on. At block 43, where the fifth note
        // starts, the chainer step becomes 1.
        const int expectedBlockStep = k < 10 ? 10 : k < 21 ? 11 : k < 32 ? 12 : k < 43 ? 13 : 20;
        EXPECT_EQ (r.published[(size_t) k].blockStep, expectedBlockStep) << "block " << k;
        EXPECT_EQ (r.published[(size_t) k].chainerStep, k < 43 ? 0 : 1) << "block " << k;
    }
}

TEST (EngineGolden, G2_MultiplierPitchesAndVelocities)
{
    EngineRenderer r (48000.0, 480, 120.0);
    r.setParameter ("blk1_seqdiv", 1.0f);
    const int pitches[] = { 0, 2, 4, 5 };
    const float velocities[] = { 1.0f, 0.5f, 0.25f, 0.75f };
    for (int s = 0; s < 4; ++s)
    {
        r.setParameter ("blk1_pitch_stp" + juce::String (s + 1), (float) pitches[s]);
        r.setParameter ("blk1_vel_stp" + juce::String (s + 1), velocities[s]);
    }
    r.play (0.0);
    r.renderBlocks (52);

    const int notes[] = { 60, 62, 64, 65 };
    // Velocities 1, 0.5, 0.25 and 0.75 times 127, rounded, give 127, 64, 32 and 95.
    const int bytes[] = { 127, 64, 32, 95 };
    std::vector<Event> expected;
    for (int i = 0; i < 8; ++i)
    {
        // At 48 kHz and 120 bpm with seqdiv 1, steps fall every 3000 samples and end 1500 later.
        // Eight steps fill 24000 samples, up to block 50, where the next chainer step plays the
        // default note.
        const int start = 3000 * i;
        expected.push_back (on (start / 480, start % 480, notes[i % 4], bytes[i % 4]));
        expected.push_back (off ((start + 1500) / 480, (start + 1500) % 480, notes[i % 4]));
    }
    expected.push_back (on (50, 0, 60, 120));
    expectEvents (eventsBefore (r, 51), expected);
}

TEST (EngineGolden, G5_TiesMergeAndCut)
{
    EngineRenderer r (44100.0, 512, 120.0);
    r.setParameter ("blk1_tie_stp1", 1.0f);
    r.setParameter ("blk1_tie_stp2", 1.0f);
    r.setParameter ("blk1_pitch_stp3", 7.0f);
    r.play (0.0);
    r.renderBlocks (31);

    // Tied steps 1 and 2 hold note 60 until 11918 (23 × 512 + 142), past the start of step 3's
    // note 67 at 11025. Note 67 then ends 2756 samples later.
    expectEvents (eventsBefore (r, 31), { on (0, 0, 60, 120), on (21, 273, 67, 120), off (23, 142, 60), off (26, 469, 67) });
}

TEST (EngineGolden, G6_FullGateStopAndRestart)
{
    EngineRenderer r (44100.0, 512, 120.0);
    for (int s = 1; s <= 8; ++s)
        r.setParameter ("blk1_gate_stp" + juce::String (s), 1.0f);
    r.play (0.0);
    r.renderBlocks (13);

    // With full gate each note lasts until the next step. The off and the new on share sample
    // 5512, with the off first.
    expectEvents (eventsBefore (r, 13), { on (0, 0, 60, 120), off (10, 392, 60), on (10, 392, 60, 120) });

    r.stop();
    r.renderBlock();
    // Stopping ends the held note at offset 511, the last sample of that block. The published
    // steps become -10 and -1.
    expectEvents (eventsBefore (r, 14), { on (0, 0, 60, 120), off (10, 392, 60), on (10, 392, 60, 120), off (13, 511, 60) });
    EXPECT_EQ (r.published.back().blockStep, -10);
    EXPECT_EQ (r.published.back().chainerStep, -1);

    r.renderBlocks (3);
    // After three idle blocks, playing from 0 again starts note 60 at the first sample of block
    // 17, with the steps back at 10 and 0.
    r.play (0.0);
    r.renderBlock();
    ASSERT_FALSE (r.events.empty());
    EXPECT_EQ (r.events.back(), on (17, 0, 60, 120));
    EXPECT_EQ (r.published.back().blockStep, 10);
    EXPECT_EQ (r.published.back().chainerStep, 0);
}
