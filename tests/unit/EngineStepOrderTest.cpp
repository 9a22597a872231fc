/*
 * Tests the step-order logic of QoWendel and QoBlkWendel, where computeStepIndex turns a running
 * position into a step index for a direction mode, length and cycle. The run helper feeds
 * positions 0..count-1 and collects the results, so one expected table serves both types. Other
 * tests cover random mode's spread, shuffleStepOrder and fixed seeds, and the reflecting random
 * walk.
 */
#include <gtest/gtest.h>
#include "engine/QoWendel.h"
#include "engine/QoBlkWendel.h"
#include <algorithm>
#include <numeric>

namespace
{
// run passes 0 as the third argument together with the object's own stepValues, so both clock
// types are driven identically.
template <typename Base>
std::vector<int> run (Base& base, int mode, int length, int cycle, int count)
{
    std::vector<int> out;
    for (int p = 0; p < count; ++p)
        out.push_back (base.computeStepIndex (p, mode, 0, length, cycle, base.stepValues.data()));
    return out;
}
} // namespace

TEST (EngineStepOrder, DirectionsMapPositionsToSteps)
{
    struct Case { const char* what; int mode; int length; int cycle; std::vector<int> expected; };
    // Ping-pong repeats with period 2 x (length - 1) without doubling the ends, while ping-pong
    // ends plays each end twice. A cycle of 1 moves the start, so position 0 gives step 4 at
    // length 6 and step 0 at length 8.
    const Case cases[] = {
        { "forward 5", 0, 5, 0, { 0, 1, 2, 3, 4, 0, 1, 2, 3, 4 } },
        { "backward 5", 1, 5, 0, { 4, 3, 2, 1, 0, 4, 3, 2, 1, 0 } },
        { "ping-pong 4", 2, 4, 0, { 0, 1, 2, 3, 2, 1, 0, 1 } },
        { "ping-pong ends 4", 3, 4, 0, { 0, 1, 2, 3, 3, 2, 1, 0 } },
        { "forward 8 cycle 1", 0, 8, 1, { 0, 1, 2 } },
        { "forward 6 cycle 1", 0, 6, 1, { 4, 5, 0 } },
        { "ping-pong 1", 2, 1, 0, { 0, 0, 0 } },
        { "ping-pong ends 1", 3, 1, 0, { 0, 0, 0 } },
        { "length 0 counts as 1", 0, 0, 0, { 0, 0 } },
        { "length above the table is limited", 0, 99, 0, { 0, 1 } },
    };

    for (const auto& c : cases)
    {
        QoWendel chainerClock;
        EXPECT_EQ (run (chainerClock, c.mode, c.length, c.cycle, (int) c.expected.size()), c.expected) << c.what;
        // QoBlkWendel is only run up to length 8, matching the eight entries its stepOrder holds.
        if (c.length <= 8)
        {
            QoBlkWendel blockClock;
            EXPECT_EQ (run (blockClock, c.mode, c.length, c.cycle, (int) c.expected.size()), c.expected) << c.what;
        }
    }
}

TEST (EngineStepOrder, LengthOneGivesStepZeroInEveryMode)
{
    QoWendel clock;
    for (int mode = 0; mode <= 5; ++mode)
        for (int p = 0; p < 20; ++p)
            EXPECT_EQ (clock.computeStepIndex (p, mode, 0, 1, 0, clock.stepValues.data()), 0) << mode;
}

TEST (EngineStepOrder, RandomModeStaysInRangeAndVaries)
{
    QoWendel clock;
    std::vector<int> seen (6, 0);
    for (int i = 0; i < 600; ++i)
    {
        const int s = clock.computeStepIndex (i, 4, 0, 6, 0, clock.stepValues.data());
        ASSERT_GE (s, 0);
        ASSERT_LT (s, 6);
        ++seen[(size_t) s];
    }
    // 600 draws over 6 steps average 100 a step; requiring more than 30 for each step catches one
    // that is never or seldom chosen.
    for (int count : seen)
        EXPECT_GT (count, 30);
}

TEST (EngineStepOrder, ShuffleIsAPermutationOfTheFirstEntries)
{
    // Only the first count entries are permuted and the rest keep their own index; mode 5 then
    // plays stepOrder position by position.
    for (int count : { 1, 5, 8, 64 })
    {
        QoWendel clock;
        clock.shuffleStepOrder (count);
        std::vector<int> head (clock.stepOrder.begin(), clock.stepOrder.begin() + count);
        std::sort (head.begin(), head.end());
        std::vector<int> expected ((size_t) count);
        std::iota (expected.begin(), expected.end(), 0);
        EXPECT_EQ (head, expected) << count;
        for (int i = count; i < 64; ++i)
            EXPECT_EQ (clock.stepOrder[(size_t) i], i);

        // the shuffled direction plays exactly that order
        for (int p = 0; p < count; ++p)
            EXPECT_EQ (clock.computeStepIndex (p, 5, 0, count, 0, clock.stepValues.data()), clock.stepOrder[(size_t) p]);
    }

    QoBlkWendel block;
    // A count of 99 exceeds QoBlkWendel's eight entries, which must still form a permutation of
    // 0..7.
    block.shuffleStepOrder (99);
    std::vector<int> all (block.stepOrder.begin(), block.stepOrder.end());
    std::sort (all.begin(), all.end());
    EXPECT_EQ (all, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7 }));
}

TEST (EngineStepOrder, FixedSeedsRepeatTheShuffle)
{
    QoWendel a, b;
    a.setFixedSeed (42);
    b.setFixedSeed (42);
    a.shuffleStepOrder (64);
    b.shuffleStepOrder (64);
    EXPECT_EQ (a.stepOrder, b.stepOrder);
}

TEST (EngineStepOrder, RandomWalkReflectsAtTheEnds)
{
    QoWendel clock;
    // k is the walker's offset, updated through the reference and kept in 0..length-1. The result
    // is base plus k wrapped at 16, so 14 plus 3 gives 1, and a starting value of -1 is brought to
    // 0.
    int k = -1;
    EXPECT_EQ (clock.randomWalkStep (3, 4, k), 3);
    EXPECT_EQ (k, 0);
    for (int i = 0; i < 200; ++i)
    {
        const int p = clock.randomWalkStep (14, 4, k);
        ASSERT_GE (k, 0);
        ASSERT_LE (k, 3);
        EXPECT_EQ (p, (14 + k) % 16);
    }
    int single = 0;
    clock.randomWalkStep (5, 1, single);
    EXPECT_EQ (single, 0);
}
