// How the sequencer follows the host's song position: positions that hosts
// round to ticks change no note beyond the rounding, and a real relocation
// restarts at the new position without two notes of one pitch sounding.
#include <gtest/gtest.h>
#include <functional>
#include "tests/support/BusySong.h"

namespace
{
using Note = EngineRenderer::Note;

struct Pattern
{
    const char* name;
    std::function<void (EngineRenderer&)> setUp;
    // A tied note's remaining length is kept from the end of the audio block
    // in which it began until the next step arrives, so where tied notes end
    // follows the buffer boundaries; only patterns without ties compare ends.
    bool compareEnds = true;
};

const Pattern defaultPattern { "default", [] (EngineRenderer&) {} };
const Pattern busyPattern { "busy", [] (EngineRenderer& r) { setUpBusySong (r); }, false };
const Pattern mixedPattern { "mixed", [] (EngineRenderer& r) { setUpMixedSong (r); } };

struct HostRun
{
    const Pattern* pattern;
    double sampleRate;
    double bpm;
    double from;            // quarter note at which the transport starts
    double quarters;        // how long it plays
    double loopStart = 0.0, loopEnd = 0.0;
};

std::string describe (const HostRun& run, int blockSize, int ticks)
{
    return std::string (run.pattern->name) + " at " + std::to_string (run.sampleRate) + " Hz, "
           + std::to_string (run.bpm) + " bpm from " + std::to_string (run.from) + ", buffer "
           + std::to_string (blockSize) + ", " + std::to_string (ticks) + " ticks"
           + (run.loopEnd > 0.0 ? ", loop " + std::to_string (run.loopStart) + "-" + std::to_string (run.loopEnd) : "");
}

long long lengthInSamples (const HostRun& run)
{
    return (long long) (run.quarters * 60.0 / run.bpm * run.sampleRate);
}

// Plays the run and stops; every note has ended by the last block.
EngineRenderer& render (EngineRenderer& r, const HostRun& run, int ticks)
{
    run.pattern->setUp (r);
    r.playHead.ticksPerQuarter = ticks;
    if (run.loopEnd > 0.0)
        r.setLoop (run.loopStart, run.loopEnd);
    r.play (run.from);
    r.renderSamples (lengthInSamples (run));
    r.stop();
    r.renderBlock();
    return r;
}

// The notes that begin before the given sample.
std::vector<Note> notesBefore (const std::vector<Note>& notes, long long end)
{
    std::vector<Note> out;
    for (const auto& n : notes)
        if (n.on < end)
            out.push_back (n);
    return out;
}

// Samples by which a position rounded to the nearest tick can move an onset.
int roundingInSamples (const HostRun& run, int ticks)
{
    const double samplesPerQuarter = 60.0 / run.bpm * run.sampleRate;
    return (int) std::ceil (0.5 / ticks * samplesPerQuarter) + 1;
}

// The same notes, each onset and each end within the tolerance. Ends that
// the minimum length of 50 samples after a note's audio block sets depend on
// where the note falls in its block and are compared only for longer notes;
// ends from the stop after the given sample are not compared.
void expectSameNotes (const std::vector<Note>& actual, const std::vector<Note>& expected, int tolerance,
                      int blockSize, long long end, bool compareEnds, const std::string& what)
{
    ASSERT_EQ (actual.size(), expected.size()) << what;
    int comparedEnds = 0;
    for (size_t i = 0; i < actual.size(); ++i)
    {
        ASSERT_EQ (actual[i].number, expected[i].number) << what << ", note " << i;
        ASSERT_EQ (actual[i].velocity, expected[i].velocity) << what << ", note " << i;
        ASSERT_NEAR ((double) actual[i].on, (double) expected[i].on, tolerance) << what << ", note " << i;
        ASSERT_GE (actual[i].off, 0) << what << ", note " << i << " never ends";
        const long long length = expected[i].off - expected[i].on;
        if (compareEnds && length > blockSize + 50 + tolerance && actual[i].off - actual[i].on > blockSize + 50
            && expected[i].off < end && actual[i].off < end)
        {
            EXPECT_NEAR ((double) actual[i].off, (double) expected[i].off, tolerance) << what << ", end of note " << i;
            ++comparedEnds;
        }
    }
    if (compareEnds && blockSize <= 256)
    {
        EXPECT_GT (comparedEnds, 0) << what;
    }
}
} // namespace

TEST (EngineHostPosition, PositionsRoundedToTicksPlayTheExactHostsNotes)
{
    const HostRun runs[] = {
        { &defaultPattern, 48000.0, 120.0, 0.0, 16.0 },
        { &defaultPattern, 44100.0, 137.0, 0.0, 16.0 },
        { &defaultPattern, 44100.0, 130.0, 3.3, 10.0, 4.0, 8.0 },
        { &defaultPattern, 96000.0, 175.0, 1.5, 8.0 },
        { &busyPattern, 48000.0, 120.0, 0.0, 10.0 },
        { &busyPattern, 44100.0, 137.0, 2.5, 10.0 },
        { &mixedPattern, 44100.0, 120.0, 0.0, 12.0 },
        { &mixedPattern, 48000.0, 97.0, 61.0, 8.0 },
        { &mixedPattern, 48000.0, 133.0, 1.0, 12.0, 2.5, 7.5 },
    };

    for (const auto& run : runs)
        for (int blockSize : { 64, 128, 256, 480, 512, 1024, 2048 })
        {
            // Notes that the end of the run cuts short or that begin within the
            // rounding of its end are left out.
            const auto end = lengthInSamples (run) - 2 * roundingInSamples (run, 960);
            EngineRenderer exactHost (run.sampleRate, blockSize, run.bpm);
            const auto expected = notesBefore (render (exactHost, run, 0).notes(), end);
            ASSERT_GT (expected.size(), 30u) << describe (run, blockSize, 0);

            if (run.pattern == &defaultPattern && run.sampleRate == 48000.0)
            {
                ASSERT_EQ (expected.size(), 64u);
                for (size_t i = 0; i + 1 < expected.size(); ++i)
                {
                    ASSERT_EQ (expected[i].on, 6000 * (long long) i) << "the exact host's grid, note " << i;
                    ASSERT_EQ (expected[i].off - expected[i].on, 3000) << "note " << i;
                }
            }

            for (int ticks : { 1920, 960 })
            {
                const auto what = describe (run, blockSize, ticks);
                EngineRenderer roundingHost (run.sampleRate, blockSize, run.bpm);
                render (roundingHost, run, ticks);
                EXPECT_EQ (roundingHost.mostNotesOfOnePitch(), 1) << what;
                expectSameNotes (notesBefore (roundingHost.notes(), end), expected, roundingInSamples (run, ticks),
                                 blockSize, end, run.pattern->compareEnds, what);
            }
        }
}

TEST (EngineHostPosition, ANudgeSmallerThanAStepRestartsNothing)
{
    // A host that moves the position by 1/128 quarter note (a drifting or
    // resampling host, a tempo change inside a block) moves the following
    // chainer steps by as much and restarts no block.
    EngineRenderer plain;
    plain.play();
    plain.renderSamples (22050 * 4);
    const auto expected = plain.notes();

    for (double nudge : { 1.0 / 128.0, -1.0 / 128.0 })
    {
        EngineRenderer r;
        r.play();
        r.renderBlocks (60);
        r.play (r.currentPpq() + nudge);
        r.renderSamples (22050 * 4 - r.renderedSamples);
        const auto notes = r.notes();
        ASSERT_EQ (notes.size(), expected.size()) << nudge;
        for (size_t i = 0; i < notes.size(); ++i)
            EXPECT_NEAR ((double) notes[i].on, (double) expected[i].on, 22050.0 / 128.0 + 1.0) << nudge << ", note " << i;
        for (const auto& e : r.noteOns())
            EXPECT_FALSE (e.block == 60 && e.offset == 0) << nudge << ": no restart at the nudge";
    }
}

TEST (EngineHostPosition, RelocationsRestartAtTheNewPosition)
{
    // Jumps of a step or more while playing, forward and back, exactly and
    // rounded to ticks. Block 1 plays 60, 62, 64, 65 at gate 0.9, blocks 2
    // and 3 play 60 throughout, so the restarted block's first note often
    // meets a sounding note of its pitch.
    struct Case
    {
        const char* what;
        double from, to;
        bool byDistance = false;    // to is a distance from where the jump happens
    };
    const Case cases[] = {
        { "forward one block step", 1.1, 1.35 },
        { "back one block step", 2.6, 2.35 },
        { "forward by the shortest step", 2.1, 1.0 / 32.0, true },
        { "forward several chainer steps onto a boundary", 1.5, 6.0 },
        { "back one chainer step", 5.2, 4.2 },
        { "back to the start", 3.7, 0.0 },
        { "across the 64-step cycle", 62.4, 1.8 },
    };

    for (const auto& c : cases)
        for (int ticks : { 0, 960 })
        {
            const std::string what = std::string (c.what) + (ticks > 0 ? ", rounded" : ", exact");
            EngineRenderer r (44100.0, 512);
            r.playHead.ticksPerQuarter = ticks;
            const float pitches[] = { 0, 2, 4, 5 };
            for (int s = 1; s <= 8; ++s)
                for (int b = 1; b <= 3; ++b)
                {
                    r.setParameter ("blk" + juce::String (b) + "_gate_stp" + juce::String (s), 0.9f);
                    if (b == 1)
                        r.setParameter ("blk1_pitch_stp" + juce::String (s), pitches[(s - 1) % 4]);
                }

            r.play (std::floor (c.from));
            while (r.currentPpq() < c.from)
                r.renderBlock();
            const int jumpBlock = r.blockIndex;
            const long long jumpSample = r.renderedSamples;
            const double to = c.byDistance ? r.currentPpq() + c.to : c.to;
            r.play (to);
            r.renderSamples (22050 * 2);
            r.stop();
            r.renderBlock();

            const int chainerStep = (int) std::floor (to + 1.0e-9) % 8;
            EXPECT_EQ (r.published[(size_t) jumpBlock].chainerStep, chainerStep) << what;
            bool restarted = false;
            for (const auto& e : r.noteOns())
                if (e.block == jumpBlock && e.offset == 0)
                    restarted = e.note == 60;
            EXPECT_TRUE (restarted) << what << ": the chainer step's block starts over with its first step";

            // the next chainer step comes on the new position's grid
            const double toNextStep = std::floor (to + 1.0e-9) + 1.0 - to;
            const auto nextStep = jumpSample + (long long) std::floor (toNextStep * 22050.0 + 1.0e-6);
            bool onGrid = false;
            for (const auto& e : r.noteOns())
                onGrid = onGrid || std::abs (e.sample - nextStep) <= (ticks > 0 ? 13 : 1);
            EXPECT_TRUE (onGrid) << what << ": a note-on near sample " << nextStep;

            EXPECT_EQ (r.mostNotesOfOnePitch(), 1) << what;
            for (const auto& n : r.notes())
                EXPECT_GE (n.off, 0) << what << ": note at " << n.on << " never ends";
        }
}

TEST (EngineHostPosition, ARestartEndsTheSoundingNoteOfItsPitchFirst)
{
    // A host that prepares again while playing restarts the chainer: the note
    // that sounds ends at the sample where the same pitch starts again.
    EngineRenderer r (44100.0, 512);
    r.play();
    r.renderBlocks (2);
    r.processor.prepareToPlay (44100.0, 512);
    r.renderBlock();
    ASSERT_EQ (r.noteOns().size(), 2u);
    ASSERT_EQ (r.events.size(), 3u);
    EXPECT_FALSE (r.events[1].on);
    EXPECT_EQ (r.events[1].sample, r.events[2].sample) << "ends where the new note starts";
    EXPECT_TRUE (r.events[2].on);
    EXPECT_EQ (r.mostNotesOfOnePitch(), 1);
}
