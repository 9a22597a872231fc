// Host loops: at each wrap exactly the loop start's chainer step begins, at
// the first sample at or after the loop end, and nothing at or past the loop
// end plays; whether the loop end falls inside an audio block or on a block
// boundary, on a chainer step boundary or not, at every chainer speed, size
// and direction.
#include <gtest/gtest.h>
#include "tests/support/EngineRenderer.h"

namespace
{
using Event = EngineRenderer::Event;

struct LoopCase
{
    const char* what;
    double loopStart, loopEnd;
    float speed, size, direction;
};

struct Timing
{
    double sampleRate, bpm;
};

struct Buffering
{
    int blockSize;
    bool split;     // the host ends a block at the loop end
};

// Blocks 1, 2 and 3 play notes 60, 64 and 67 on every step.
void setUp (EngineRenderer& r, const LoopCase& c)
{
    r.setParameter ("bc_seqspd", c.speed);
    r.setParameter ("bc_seqsize", c.size);
    r.setParameter ("bc_seqdir", c.direction);
    const float pitches[] = { 0, 4, 7 };
    for (int b = 1; b <= 3; ++b)
        for (int s = 1; s <= 8; ++s)
            r.setParameter ("blk" + juce::String (b) + "_pitch_stp" + juce::String (s), pitches[b - 1]);
}

std::vector<Event> onsBetween (const std::vector<Event>& ons, long long from, long long to)
{
    std::vector<Event> out;
    for (const auto& e : ons)
        if (e.sample >= from && e.sample < to)
            out.push_back (e);
    return out;
}

std::vector<Event> unloopedOns (const LoopCase& c, Timing t, int blockSize, double from, long long samples)
{
    EngineRenderer r (t.sampleRate, blockSize, t.bpm);
    setUp (r, c);
    r.play (from);
    r.renderSamples (samples);
    return r.noteOns();
}

// The note-ons of one pass equal those of a plain start at the pass's first
// position, up to a sample, except that none may fall in the last two samples
// before the next wrap: the loops below end on a step or far from any.
void expectPass (const std::vector<Event>& pass, long long passStart, long long passEnd,
                 const std::vector<Event>& reference, long long referenceStart, int tolerance, const std::string& what)
{
    const auto length = passEnd - passStart;
    const auto expected = onsBetween (reference, referenceStart, referenceStart + length - 2);
    ASSERT_EQ (pass.size(), expected.size()) << what;
    for (size_t i = 0; i < pass.size(); ++i)
    {
        EXPECT_EQ (pass[i].note, expected[i].note) << what << ", note " << i;
        EXPECT_NEAR ((double) (pass[i].sample - passStart), (double) (expected[i].sample - referenceStart), tolerance)
            << what << ", note " << i;
        EXPECT_LT (pass[i].sample, passEnd - 2) << what << ", note " << i << " plays at the loop end";
    }
}
} // namespace

TEST (EngineHostLoop, EachWrapStartsTheLoopStartsChainerStepAndNothingFromTheLoopEnd)
{
    const LoopCase cases[] = {
        { "on chainer steps", 4.0, 8.0, 0, 7, 0 },
        { "end on a block step inside a chainer step", 4.0, 7.5, 0, 7, 0 },
        { "start inside a chainer step", 2.5, 6.0, 0, 7, 0 },
        { "both off every step, backward over 5", 3.3, 6.7, 0, 4, 1 },
        { "half-note steps, end on a block step, ping-pong", 4.0, 7.0, 1, 4, 2 },
        { "half-note steps on chainer steps, ping-pong with ends", 2.0, 10.0, 1, 7, 3 },
        { "whole-note steps, start inside a step", 5.0, 12.0, 2, 2, 0 },
        { "whole-note steps, end inside a step, backward", 4.0, 10.5, 2, 3, 1 },
        { "one chainer step", 3.0, 5.25, 0, 0, 0 },
    };
    const Timing timings[] = { { 44100.0, 130.0 }, { 48000.0, 137.3 }, { 44100.0, 120.0 } };

    for (size_t ci = 0; ci < std::size (cases); ++ci)
    {
        const auto& c = cases[ci];
        const auto t = timings[ci % std::size (timings)];
        const double samplesPerQuarter = 60.0 / t.bpm * t.sampleRate;
        const double from = juce::jmax (0.0, c.loopStart - 1.25);
        const double quarters = (c.loopEnd - from) + 2.5 * (c.loopEnd - c.loopStart);
        const auto samples = (long long) (quarters * samplesPerQuarter);

        std::vector<Buffering> bufferings { { 64, false }, { 480, false }, { 512, false }, { 1024, false },
                                            { 2048, false }, { 64, true }, { 512, true }, { 2048, true } };
        if (t.sampleRate == 44100.0 && t.bpm == 120.0)
            bufferings.push_back ({ 441, false });     // 50 blocks a quarter note: the loop ends on a block boundary

        for (const auto& buffering : bufferings)
        {
            const std::string what = std::string (c.what) + ", " + std::to_string (t.sampleRate) + " Hz, "
                                     + std::to_string (t.bpm) + " bpm, buffer " + std::to_string (buffering.blockSize)
                                     + (buffering.split ? " split at the loop end" : "");

            EngineRenderer r (t.sampleRate, buffering.blockSize, t.bpm);
            setUp (r, c);
            r.splitAtLoopEnd = buffering.split;
            r.setLoop (c.loopStart, c.loopEnd);
            r.play (from);
            r.renderSamples (samples);
            r.stop();
            r.renderBlock();

            const auto& wraps = r.loopWraps;
            ASSERT_GE (wraps.size(), 3u) << what;
            const auto ons = r.noteOns();

            // Up to the first wrap: what a plain start there plays.
            const auto before = unloopedOns (c, t, buffering.blockSize, from, wraps[0]);
            expectPass (onsBetween (ons, 0, wraps[0]), 0, wraps[0], before, 0, 0, what + ", first pass");

            // Every full pass: what a plain start at the loop start plays.
            const auto fromLoopStart = unloopedOns (c, t, buffering.blockSize, c.loopStart,
                                                    (long long) ((c.loopEnd - c.loopStart + 1.0) * samplesPerQuarter));
            for (size_t k = 1; k < wraps.size(); ++k)
            {
                const auto pass = onsBetween (ons, wraps[k - 1], wraps[k]);
                ASSERT_FALSE (pass.empty()) << what << ", pass " << k;
                EXPECT_EQ (pass.front().sample, wraps[k - 1]) << what << ", pass " << k << " starts at the wrap";
                expectPass (pass, wraps[k - 1], wraps[k], fromLoopStart, 0, 1, what + ", pass " + std::to_string (k));
            }

            EXPECT_EQ (r.mostNotesOfOnePitch(), 1) << what;
            for (const auto& n : r.notes())
                EXPECT_GE (n.off, 0) << what << ": note at " << n.on << " never ends";
        }
    }
}

TEST (EngineHostLoop, RandomAndShuffledChainersTakeOneStepAtEachWrap)
{
    for (float direction : { 4.0f, 5.0f })
        for (const Buffering buffering : { Buffering { 512, false }, Buffering { 512, true }, Buffering { 2048, false } })
        {
            const LoopCase c { "random", 4.0, 7.5, 0, 7, direction };
            EngineRenderer r (48000.0, buffering.blockSize, 130.0);
            setUp (r, c);
            r.splitAtLoopEnd = buffering.split;
            r.setLoop (c.loopStart, c.loopEnd);
            r.play (3.0);
            r.renderSamples ((long long) (12.0 * 60.0 / 130.0 * 48000.0));

            const auto ons = r.noteOns();
            ASSERT_GE (r.loopWraps.size(), 3u);
            for (auto wrap : r.loopWraps)
            {
                EXPECT_TRUE (onsBetween (ons, wrap - 2, wrap).empty()) << direction << ": a note at the loop end";
                EXPECT_EQ (onsBetween (ons, wrap, wrap + 1).size(), 1u) << direction << ": one step at the wrap " << wrap;
            }
            EXPECT_EQ (r.mostNotesOfOnePitch(), 1) << direction;
        }
}

// A host that reports positions rounded to ticks of 1/1920 quarter note, puts
// its loop points on the sample at or before them and splits its fixed cycle
// at the loop end: where the piece before a wrap is shorter than half a tick,
// the position it reports for that piece is the loop end itself. Each pass
// still plays what a plain start at the loop start plays, once, with nothing
// of the loop end, and no step slips in early where the host's rounding and
// the block clocks part.
TEST (EngineHostLoop, AHostThatRoundsToTicksAndSplitsItsCycleAtTheLoopEndPlaysEachPassOnce)
{
    struct RoundedCase
    {
        const char* what;
        double sampleRate, bpm;
        int cycle;
        double loopStart, loopEnd;
        double from;    // where the roll starts, on a cycle's first sample
    };
    const RoundedCase cases[] = {
        { "on chainer steps", 96000.0, 175.0, 64, 4.0, 12.0, 4.0 },
        { "on chainer steps, rolled from the start", 48000.0, 137.0, 32, 2.0, 6.0, 0.0 },
        { "on chainer steps", 48000.0, 133.0, 32, 4.0, 12.0, 4.0 },
        { "start inside a chainer step, end on a block step", 96000.0, 175.0, 64, 1.5, 7.25, 1.5 },
    };
    const LoopCase pattern { "", 0.0, 0.0, 0, 7, 0 };

    for (const auto& c : cases)
    {
        const std::string what = std::string (c.what) + ", " + std::to_string (c.sampleRate) + " Hz, "
                                 + std::to_string (c.bpm) + " bpm, cycle " + std::to_string (c.cycle) + ", loop "
                                 + std::to_string (c.loopStart) + " to " + std::to_string (c.loopEnd);
        const double samplesPerQuarter = c.sampleRate * 60.0 / c.bpm;
        const auto tick = (long long) std::ceil (samplesPerQuarter / 1920.0);
        auto onSample = [samplesPerQuarter] (double ppq) { return std::floor (ppq * samplesPerQuarter) / samplesPerQuarter; };
        const double loopStart = onSample (c.loopStart);
        const double loopEnd = onSample (c.loopEnd);

        auto host = [&] (EngineRenderer& r)
        {
            setUp (r, pattern);
            r.playHead.ticksPerQuarter = 1920;
            r.splitAtLoopEnd = true;
            r.splitKeepsCycle = true;
        };

        EngineRenderer r (c.sampleRate, c.cycle, c.bpm);
        host (r);
        r.setLoop (loopStart, loopEnd);
        r.play (onSample (c.from));

        // Pass after pass, until two more passes followed one that ended
        // with a piece shorter than half a tick.
        size_t firstShortPiece = 0;
        while (r.loopWraps.size() < 40 && (firstShortPiece == 0 || r.loopWraps.size() < firstShortPiece + 2))
        {
            const auto wraps = r.loopWraps.size();
            r.renderBlock();
            if (r.loopWraps.size() > wraps && firstShortPiece == 0)
            {
                const auto piece = r.loopWraps.back() % c.cycle;
                if (piece > 0 && (double) piece < samplesPerQuarter / 3840.0)
                    firstShortPiece = r.loopWraps.size();
            }
        }
        ASSERT_GT (firstShortPiece, 0u) << what << ": no pass ended with a piece shorter than half a tick";
        const auto stopped = r.renderedSamples;
        r.stop();
        r.renderBlock();

        EngineRenderer plain (c.sampleRate, c.cycle, c.bpm);
        host (plain);
        plain.play (loopStart);
        plain.renderSamples ((long long) ((c.loopEnd - c.loopStart + 1.0) * samplesPerQuarter));
        const auto reference = plain.noteOns();

        // A pass runs from a tick before one wrap to a tick before the next:
        // the rounded loop end may begin a pass up to half a tick early.
        const auto ons = r.noteOns();
        const auto& wraps = r.loopWraps;
        for (size_t k = 1; k < wraps.size(); ++k)
        {
            const auto pass = onsBetween (ons, wraps[k - 1] - tick, wraps[k] - tick);
            const auto expected = onsBetween (reference, 0, wraps[k] - wraps[k - 1] - tick);
            const auto passWhat = what + ", pass " + std::to_string (k);
            EXPECT_EQ (pass.size(), expected.size()) << passWhat;
            if (pass.size() != expected.size() || pass.empty())
                continue;
            EXPECT_LE (pass.front().sample, wraps[k - 1]) << passWhat << " starts after the wrap";
            for (size_t i = 0; i < pass.size(); ++i)
            {
                EXPECT_EQ (pass[i].note, expected[i].note) << passWhat << ", note " << i;
                EXPECT_NEAR ((double) (pass[i].sample - wraps[k - 1]), (double) expected[i].sample, (double) tick)
                    << passWhat << ", note " << i;
            }
        }

        EXPECT_EQ (r.mostNotesOfOnePitch(), 1) << what;
        for (const auto& n : r.notes())
        {
            EXPECT_GE (n.off, 0) << what << ": note at " << n.on << " never ends";
            if (n.off >= 0 && n.off < stopped)
            {
                EXPECT_GE (n.off - n.on, (long long) (samplesPerQuarter / 64.0)) << what << ": note at " << n.on;
            }
        }
    }
}

// With the loop on, a host that plays on past the loop end (playback started
// there or past it, or the play head moved there while playing) does not
// wrap: the sequencer plays what the position says, note for note as with
// the loop off. Blocks 1, 2 and 3 play different pitches, so a step of the
// loop start shows.
TEST (EngineHostLoop, AHostThatPlaysOnPastTheLoopEndPlaysWhatTheLoopOffPlays)
{
    struct PastCase
    {
        const char* what;
        double sampleRate, bpm;
        int blockSize;
        double from;        // where the roll starts
        double jumpAt;      // where the play head moves to `to` while playing; -1: it does not
        double to;
    };
    const double loopStart = 1.0, loopEnd = 5.0;
    const PastCase cases[] = {
        { "start at the loop end", 48000.0, 120.0, 512, 5.0, -1.0, 0.0 },
        { "start 1e-4 quarter past the loop end", 48000.0, 120.0, 512, 5.0 + 1.0e-4, -1.0, 0.0 },
        { "start at the loop end, blocks shorter than a tick", 48000.0, 120.0, 4, 5.0, -1.0, 0.0 },
        { "start at the loop end", 44100.0, 137.0, 2048, 5.0, -1.0, 0.0 },
        { "jump from inside the loop to its end", 48000.0, 120.0, 512, 1.0, 2.3, 5.0 },
        { "jump from inside the loop to 1e-4 quarter past its end", 48000.0, 120.0, 512, 1.0, 2.3, 5.0 + 1.0e-4 },
        { "jump from before the loop to its end", 44100.0, 137.0, 64, 0.0, 0.6, 5.0 },
    };
    const LoopCase pattern { "", 0.0, 0.0, 0, 7, 0 };

    for (const auto& c : cases)
    {
        const std::string what = std::string (c.what) + ", " + std::to_string (c.sampleRate) + " Hz, "
                                 + std::to_string (c.bpm) + " bpm, buffer " + std::to_string (c.blockSize);
        const auto samples = (long long) (6.0 * 60.0 / c.bpm * c.sampleRate);

        auto run = [&] (bool loop)
        {
            EngineRenderer r (c.sampleRate, c.blockSize, c.bpm);
            setUp (r, pattern);
            if (loop)
                r.setLoop (loopStart, loopEnd);
            r.play (c.from);
            if (c.jumpAt >= 0.0)
            {
                while (r.currentPpq() < c.jumpAt)
                    r.renderBlock();
                r.play (c.to);
            }
            r.renderSamples (samples);
            r.stop();
            r.renderBlock();
            EXPECT_TRUE (r.loopWraps.empty()) << what;
            return r.notes();
        };

        const auto expected = run (false);
        const auto notes = run (true);
        ASSERT_GT (expected.size(), 20u) << what;
        EXPECT_EQ (notes.size(), expected.size()) << what;
        if (notes.size() != expected.size())
            continue;
        for (size_t i = 0; i < notes.size(); ++i)
        {
            EXPECT_EQ (notes[i].number, expected[i].number) << what << ", note " << i;
            EXPECT_EQ (notes[i].on, expected[i].on) << what << ", note " << i;
            EXPECT_EQ (notes[i].off, expected[i].off) << what << ", note " << i;
        }
    }
}
