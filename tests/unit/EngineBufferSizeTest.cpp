// What the sequencer plays must not depend on the host's buffer size nor on
// where buffer boundaries fall.
#include <gtest/gtest.h>
#include "tests/support/BusySong.h"

namespace
{
using Note = EngineRenderer::Note;

// Renders the mixed song from position 0 at 44.1 kHz with the given block size, and returns each
// note with its on and off samples.
std::vector<Note> render (int blockSize, double bpm, long long samples)
{
    EngineRenderer r (44100.0, blockSize, bpm);
    setUpMixedSong (r);
    r.play (0.0);
    r.renderSamples (samples);
    return r.notes();
}
} // namespace

TEST (EngineBufferSize, SameNotesAtTheSameSamplesForEveryBufferSize)
{
    for (double bpm : { 120.0, 137.0 })
    {
        // 70 quarter notes at speed 0: past the chainer's 64-step cycle
        const long long length = (long long) (70.0 * 60.0 / bpm * 44100.0);
        // The 32-sample render is the reference. Every other block size must match its note count,
        // and each note's start, number and velocity, exactly.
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
                // Note-offs are compared only where both runs ended the note and the reference
                // note lasts longer than a block plus 50 samples. At least 21 such notes must be
                // checked.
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
    // One extra 2048-sample buffer past 22050 completes the buffer that holds the chainer step's
    // note. The 32 steps plus that note make 33.
    r.renderSamples (22050 + 2048);
    const auto ons = r.noteOns();
    ASSERT_EQ (ons.size(), 33u);
    EXPECT_EQ (ons[31].sample, 21360) << "the last step of block 1 before the chainer step at 22050";
    EXPECT_EQ (ons[32].sample, 22050);
    // Step i lies near i × 689.06 samples. For example, step 31 gives 21360.9, which is seen as
    // 21360.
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
    // The blocks so far cover 12 × 512 + 1024 + 4096 = 11264 samples, so this renders the
    // remaining 48736. Both runs then span 60000 samples, and their note-on samples must match.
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

    // A prepareToPlay in the middle of playback, after two note-ons, makes the very next block
    // play a note at its first sample.
    r.processor.prepareToPlay (44100.0, 512);
    r.renderBlock();
    ASSERT_EQ (r.noteOns().size(), before + 1);
    EXPECT_EQ (r.noteOns().back().offset, 0) << "the chainer and the playing block restart";
}
