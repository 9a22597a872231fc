// What the sequencer plays must not depend on the host's buffer size nor on
// where buffer boundaries fall.
#include <gtest/gtest.h>
#include "tests/support/EngineRenderer.h"

namespace
{
struct Note
{
    long long on = 0;
    long long off = -1;
    int number = 0;
    int velocity = 0;
};

// A deterministic song: three blocks of different sizes, multipliers,
// directions, shifts and gates, swing, a chainer of 6 steps that runs past its
// 64-step cycle, the scaler and the transposer.
void setUpSong (EngineRenderer& r)
{
    r.setParameter ("bc_seqsize", 5);
    r.setParameter ("bc_stpblk4", 1);
    r.setParameter ("bc_stpblk5", 9);
    r.setParameter ("bc_stpblk6", 2);
    r.setParameter ("global_swg", 1.6f);
    r.setParameter ("scaler_n_scale", 4);
    r.setParameter ("scaler_n_root", 3);
    r.setParameter ("transp_tp", 15);

    r.setParameter ("blk1_seqsize", 7);
    r.setParameter ("blk1_seqdiv", 3);
    r.setParameter ("blk2_seqsize", 4);
    r.setParameter ("blk2_seqdiv", 1);
    r.setParameter ("blk2_seqdir", 1);
    r.setParameter ("blk3_seqsize", 2);
    r.setParameter ("blk3_seqdiv", 0);
    for (int b = 1; b <= 3; ++b)
        for (int s = 1; s <= 8; ++s)
        {
            const juce::String prefix = "blk" + juce::String (b) + "_";
            const juce::String step = juce::String (s);
            r.setParameter (prefix + "pitch_stp" + step, (float) ((s * 5 + b) % 12));
            r.setParameter (prefix + "oct_stp" + step, (float) ((s + b) % 5));
            r.setParameter (prefix + "shift_stp" + step, (float) ((s * 3 + b) % 5) * 0.25f);
            r.setParameter (prefix + "gate_stp" + step, 0.3f + 0.1f * (float) ((s + b) % 7));
            r.setParameter (prefix + "vel_stp" + step, 0.2f + 0.1f * (float) s);
        }
}

std::vector<Note> render (int blockSize, double bpm, long long samples)
{
    EngineRenderer r (44100.0, blockSize, bpm);
    setUpSong (r);
    r.play (0.0);
    r.renderSamples (samples);

    std::vector<Note> notes;
    std::map<int, std::deque<size_t>> open;
    for (const auto& e : r.events)
    {
        if (e.on)
        {
            open[e.note].push_back (notes.size());
            notes.push_back ({ e.sample, -1, e.note, e.velocity });
        }
        else if (! open[e.note].empty())
        {
            notes[open[e.note].front()].off = e.sample;
            open[e.note].pop_front();
        }
    }
    return notes;
}
} // namespace

TEST (EngineBufferSize, SameNotesAtTheSameSamplesForEveryBufferSize)
{
    for (double bpm : { 120.0, 137.0 })
    {
        // 70 quarter notes at speed 0: past the chainer's 64-step cycle
        const long long length = (long long) (70.0 * 60.0 / bpm * 44100.0);
        const auto reference = render (32, bpm, length);
        ASSERT_GT (reference.size(), 500u);

        for (int blockSize : { 64, 100, 256, 480, 512, 1024, 2048 })
        {
            const auto notes = render (blockSize, bpm, length);
            ASSERT_EQ (notes.size(), reference.size()) << "block size " << blockSize << " at " << bpm;
            int comparedOffs = 0;
            for (size_t i = 0; i < notes.size(); ++i)
            {
                ASSERT_EQ (notes[i].on, reference[i].on) << "note " << i << ", block size " << blockSize << " at " << bpm;
                ASSERT_EQ (notes[i].number, reference[i].number) << "note " << i << ", block size " << blockSize;
                ASSERT_EQ (notes[i].velocity, reference[i].velocity) << "note " << i << ", block size " << blockSize;

                const long long referenceLength = reference[i].off - reference[i].on;
                if (reference[i].off >= 0 && notes[i].off >= 0 && referenceLength > blockSize + 50)
                {
                    EXPECT_EQ (notes[i].off, reference[i].off) << "note " << i << ", block size " << blockSize;
                    ++comparedOffs;
                }
            }
            EXPECT_GT (comparedOffs, 20) << blockSize;
        }
    }
}

TEST (EngineBufferSize, ARunOfStepsInsideOneLargeBufferAllPlay)
{
    // 32 steps per quarter note (size 8, multiplier 4) in 2048-sample buffers:
    // every step plays, including those before a chainer step that begins
    // inside a buffer.
    EngineRenderer r (44100.0, 2048);
    r.setParameter ("blk1_seqsize", 7);
    r.setParameter ("blk1_seqdiv", 3);
    r.play();
    r.renderSamples (22050 + 2048);
    const auto ons = r.noteOns();
    ASSERT_EQ (ons.size(), 33u);
    EXPECT_EQ (ons[31].sample, 21360) << "the last step of block 1 before the chainer step at 22050";
    EXPECT_EQ (ons[32].sample, 22050);
    for (size_t i = 0; i < 32; ++i)
        EXPECT_NEAR ((double) ons[i].sample, (double) i * 22050.0 / 32.0, 1.0) << i;
}

TEST (EngineBufferSize, AGrowingBufferKeepsTheClocks)
{
    EngineRenderer reference (44100.0, 512);
    reference.play();
    reference.renderSamples (60000);

    EngineRenderer r (44100.0, 512);
    r.play();
    r.renderBlocks (12);
    r.renderBlock ({}, 1024);      // larger than prepared: buffers grow, clocks stay
    r.renderBlock ({}, 4096);
    r.renderSamples (60000 - r.renderedSamples);

    std::vector<long long> a, b;
    for (const auto& e : reference.noteOns())
        a.push_back (e.sample);
    for (const auto& e : r.noteOns())
        b.push_back (e.sample);
    EXPECT_EQ (b, a);
    EXPECT_EQ (r.processor.processSpec.maximumBlockSize, 4096u);
}

TEST (EngineBufferSize, APrepareFromTheHostRestartsTheBlockAtOnce)
{
    EngineRenderer r (44100.0, 512);
    r.play();
    r.renderBlocks (12);
    const auto before = r.noteOns().size();
    ASSERT_EQ (before, 2u);

    r.processor.prepareToPlay (44100.0, 512);
    r.renderBlock();
    ASSERT_EQ (r.noteOns().size(), before + 1);
    EXPECT_EQ (r.noteOns().back().offset, 0) << "the chainer and the playing block restart";
}
