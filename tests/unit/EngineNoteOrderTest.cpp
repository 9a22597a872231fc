// The order of the notes within one sample, and steps too quiet to send a
// note at all.
#include <gtest/gtest.h>
#include "tests/support/EngineRenderer.h"

namespace
{
using Event = EngineRenderer::Event;

// The first sample at which a note-on comes before a note-off, or -1.
long long firstOnBeforeOff (const std::vector<Event>& events)
{
    for (size_t i = 0; i + 1 < events.size(); ++i)
        for (size_t k = i + 1; k < events.size() && events[k].sample == events[i].sample; ++k)
            if (events[i].on && ! events[k].on)
                return events[i].sample;
    return -1;
}

// The first note-on of a pitch that still sounds, or -1.
long long firstOnOfASoundingPitch (const std::vector<Event>& events)
{
    std::map<std::pair<int, int>, int> sounding;
    for (const auto& e : events)
    {
        auto& count = sounding[{ e.channel, e.note }];
        if (e.on && count > 0)
            return e.sample;
        count = e.on ? count + 1 : juce::jmax (0, count - 1);
    }
    return -1;
}

// The first note-off with no sounding note of its pitch, or -1.
long long firstStrayOff (const std::vector<Event>& events)
{
    std::map<std::pair<int, int>, int> sounding;
    for (const auto& e : events)
    {
        auto& count = sounding[{ e.channel, e.note }];
        if (! e.on && count == 0)
            return e.sample;
        count += e.on ? 1 : -1;
    }
    return -1;
}

bool hasEvent (const std::vector<Event>& events, long long sample, bool on, int note)
{
    for (const auto& e : events)
        if (e.sample == sample && e.on == on && e.note == note)
            return true;
    return false;
}

// Every step of all three blocks at full gate, so each note ends where the
// next one begins: inside a block, at the hand-over from one block to the
// next (block 1 to 2 with another pitch, block 2 to 3 with the same one) and,
// for some buffer sizes, on an audio block boundary.
void setUpLegato (EngineRenderer& r)
{
    const int pitches[3][4] = { { 0, 2, 4, 5 }, { 7, 9, 11, 2 }, { 2, 4, 0, 9 } };
    for (int b = 0; b < 3; ++b)
        for (int s = 0; s < 4; ++s)
        {
            const auto prefix = "blk" + juce::String (b + 1) + "_";
            r.setParameter (prefix + "gate_stp" + juce::String (s + 1), 1.0f);
            r.setParameter (prefix + "pitch_stp" + juce::String (s + 1), (float) pitches[b][s]);
        }
}
} // namespace

TEST (EngineNoteOrder, NoteOffsComeBeforeNoteOnsInEverySample)
{
    struct Case
    {
        double sampleRate;
        std::vector<int> blockSizes;
        long long firstMeeting;   // a sample where one note ends and the next begins
        long long handOver;       // where block 1 hands over to block 2
    };
    // At 48 kHz every step is 6000 samples, so every note meets the next one,
    // also at each hand-over; 500 and 1000 put the meetings on block starts.
    const Case cases[] = { { 44100.0, { 64, 512 }, 5512, 22050 },
                           { 48000.0, { 64, 100, 441, 500, 512, 1000, 2048 }, 6000, 24000 } };

    for (const auto& c : cases)
        for (int blockSize : c.blockSizes)
        {
            SCOPED_TRACE (juce::String (c.sampleRate) + " Hz, buffer " + juce::String (blockSize));
            EngineRenderer r (c.sampleRate, blockSize, 120.0);
            setUpLegato (r);
            r.play();
            r.renderSamples ((long long) (c.sampleRate * 7.0));   // past block 3 and back to block 1

            const auto& events = r.events;
            ASSERT_GT (r.noteOns().size(), 24u);
            EXPECT_EQ (firstOnBeforeOff (events), -1);
            EXPECT_EQ (firstOnOfASoundingPitch (events), -1);
            EXPECT_EQ (firstStrayOff (events), -1);

            // The meetings the order matters for are there.
            EXPECT_TRUE (hasEvent (events, c.firstMeeting, false, 60));
            EXPECT_TRUE (hasEvent (events, c.firstMeeting, true, 62));
            EXPECT_TRUE (hasEvent (events, c.handOver, true, 67));
            if (c.sampleRate == 48000.0)
            {
                EXPECT_TRUE (hasEvent (events, c.handOver, false, 65)) << "block 1's last note ends at the hand-over";
                // Block 2's last step and block 3's first share a pitch.
                EXPECT_TRUE (hasEvent (events, 2 * c.handOver, false, 62));
                EXPECT_TRUE (hasEvent (events, 2 * c.handOver, true, 62));
            }
        }
}

TEST (EngineNoteOrder, ASameSampleNoteOnOfASoundingPitchEndsItFirstAndNoteOnsKeepTheirOrder)
{
    // Step 2 of the same pitch moved so early that it starts while step 1
    // sounds, beside notes of other pitches ending in the same sample.
    EngineRenderer r (48000.0, 512, 120.0);
    setUpLegato (r);
    r.setParameter ("blk1_pitch_stp2", 0.0f);
    r.setParameter ("blk1_shift_stp2", 0.0f);
    r.play();
    r.renderSamples (30000);

    EXPECT_EQ (firstOnBeforeOff (r.events), -1);
    EXPECT_EQ (firstOnOfASoundingPitch (r.events), -1);
    EXPECT_EQ (firstStrayOff (r.events), -1);
    const auto ons = r.noteOns();
    ASSERT_GE (ons.size(), 3u);
    EXPECT_EQ (ons[1].note, 60);
    EXPECT_LT (ons[1].sample, 6000);
    EXPECT_TRUE (hasEvent (r.events, ons[1].sample, false, 60)) << "step 1 ends where step 2 begins";
}

TEST (EngineNoteOrder, AStepWhoseVelocityByteIsZeroSendsNothing)
{
    // Step 2 of block 1 at the given velocity; the other steps as they are.
    struct Case
    {
        float velocity;
        int expectedByte;   // 0: the step is silent
    };
    const Case cases[] = { { 0.0f, 0 }, { 0.001f, 0 }, { 0.0039f, 0 }, { 0.004f, 1 },
                           { 0.012f, 2 }, { 0.5f, 64 }, { 1.0f, 127 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("velocity " + juce::String (c.velocity, 6));
        ASSERT_EQ ((int) juce::MidiMessage::floatValueToMidiByte (c.velocity), c.expectedByte)
            << "the table follows JUCE's rounding";

        EngineRenderer r (48000.0, 512, 120.0);
        r.setParameter ("blk1_pitch_stp2", 2.0f);
        r.setParameter ("blk1_vel_stp2", c.velocity);
        r.play();
        r.renderSamples (23000);   // block 1's four steps

        EXPECT_EQ (firstStrayOff (r.events), -1);
        int stepTwoEvents = 0;
        for (const auto& e : r.events)
        {
            EXPECT_TRUE (! e.on || e.velocity > 0) << "note-on of velocity 0 at " << e.sample;
            if (e.note == 62)
                ++stepTwoEvents;
        }
        if (c.expectedByte == 0)
        {
            EXPECT_EQ (stepTwoEvents, 0) << "a silent step sends neither a note-on nor a note-off";
        }
        else
        {
            EXPECT_EQ (stepTwoEvents, 2);
            EXPECT_TRUE (hasEvent (r.events, 6000, true, 62));
            for (const auto& e : r.noteOns())
            {
                if (e.note == 62)
                {
                    EXPECT_EQ (e.velocity, c.expectedByte);
                }
            }
        }
        EXPECT_EQ (r.noteOns().size(), (size_t) (c.expectedByte == 0 ? 3 : 4));
    }
}

TEST (EngineNoteOrder, ASilentStepAfterATiedNoteLeavesNothingHanging)
{
    // Step 1 is tied into a silent step 2 of the same or another pitch, and
    // into a tied silent step that leads on to an audible one.
    struct Case
    {
        const char* what;
        float secondPitch;
        bool secondTied;
    };
    const Case cases[] = { { "same pitch", 0.0f, false }, { "other pitch", 2.0f, false },
                           { "same pitch, tied on", 0.0f, true }, { "other pitch, tied on", 2.0f, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EngineRenderer r (48000.0, 512, 120.0);
        r.setParameter ("blk1_tie_stp1", 1.0f);
        r.setParameter ("blk1_tie_stp2", c.secondTied ? 1.0f : 0.0f);
        r.setParameter ("blk1_pitch_stp2", c.secondPitch);
        r.setParameter ("blk1_vel_stp2", 0.001f);
        r.setParameter ("blk1_pitch_stp3", 4.0f);
        r.play();
        r.renderSamples (23000);   // block 1's four steps

        EXPECT_EQ (firstStrayOff (r.events), -1);
        EXPECT_EQ (firstOnOfASoundingPitch (r.events), -1);
        for (const auto& e : r.events)
            EXPECT_NE (e.note, c.secondPitch == 0.0f ? -1 : 62) << "the silent step sent " << (e.on ? "a note-on" : "a note-off");

        const auto notes = r.notes();
        ASSERT_EQ (notes.size(), 3u) << "steps 1, 3 and 4";
        EXPECT_EQ (notes[0].number, 60);
        EXPECT_EQ (notes[0].on, 0);
        EXPECT_GT (notes[0].off, 0) << "the tied note ends";
        EXPECT_EQ (notes[1].number, 64);
        EXPECT_EQ (notes[1].on, 12000);
    }
}
