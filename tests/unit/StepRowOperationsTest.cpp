/*
 * Exercises the processor's step-row edits through flat parameter indices. These edits are
 * rotating a block's steps, rotating and randomising the chainer row, and randomising or clearing
 * one row kind of a block. Block b owns indices from 76 * b. Its step count sits at 76 * b + 2 and
 * means value + 1 steps; its rows of eight start at the offsets in rowStart, and its lock row
 * starts at 76 * b + 68. The chainer row runs from 252 to 315, and its step count (value + 1) sits
 * at 317. Seeded stepRandom and chainerRandom make random results repeatable, and each edit is
 * checked to form one undo step.
 */
#include <gtest/gtest.h>
#include "core/Qoktr2FreeAudioProcessor.h"

namespace
{
    // First parameter of each row kind of block b, as the randomize buttons number them.
    int rowStart (int block, int kind)
    {
        // For example, block 2's row kind 3 starts at 76 * 2 + 36 = 188.
        const int offsets[] = { 4, 12, 28, 36, 44, 52, 60 };
        return 76 * block + offsets[kind];
    }

    // Reads count consecutive parameters starting at index first.
    std::vector<float> values (Qoktr2FreeAudioProcessor& p, int first, int count)
    {
        std::vector<float> v;
        for (int i = 0; i < count; ++i)
            v.push_back (p.getParameterValue (first + i));
        return v;
    }

    // Writes v to consecutive parameters starting at index first.
    void setRow (Qoktr2FreeAudioProcessor& p, int first, std::vector<float> v)
    {
        for (size_t i = 0; i < v.size(); ++i)
            p.setParameterByIndex (first + (int) i, v[i]);
    }
}

// With 4 used steps, only steps 1 to 4 of each row move, and the lock row moves with them.
// Direction 1 turns pitch {1,2,3,4} into {4,1,2,3}, direction 0 turns it into {2,3,4,1}, and
// direction 2 leaves it as it was. The 9s in steps 5 to 8 never move.
TEST (StepRowOperations, BlockRotationMovesEveryRowOfTheUsedStepsOnly)
{
    struct Case { int direction; std::vector<float> pitch; std::vector<float> lock; };
    const Case cases[] = {
        { 1, { 4, 1, 2, 3, 9, 9, 9, 9 }, { 0, 1, 0, 0, 0, 0, 0, 0 } },
        { 0, { 2, 3, 4, 1, 9, 9, 9, 9 }, { 0, 0, 0, 1, 0, 0, 0, 0 } },
        { 2, { 1, 2, 3, 4, 9, 9, 9, 9 }, { 1, 0, 0, 0, 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        Qoktr2FreeAudioProcessor p;
        p.setParameterByIndex (2, 3.0f);  // 4 steps
        setRow (p, 4, { 1, 2, 3, 4, 9, 9, 9, 9 });
        setRow (p, 36, { 0.1f, 0.2f, 0.3f, 0.4f, 0.9f, 0.9f, 0.9f, 0.9f });
        // Index 68 is block 0's first lock, so this locks step 1; the expected lock rows show it
        // moving like any other value.
        p.setParameterByIndex (68, 1.0f);  // step 1 locked

        p.rotateBlockSteps (0, c.direction);
        EXPECT_EQ (values (p, 4, 8), c.pitch) << c.direction;
        EXPECT_EQ (values (p, 68, 8), c.lock) << c.direction;
        // Finds where pitch 1 landed and checks that velocity 0.1 landed there too, so all rows
        // rotate together.
        EXPECT_FLOAT_EQ (p.getParameterValue (36 + (int) (std::find (c.pitch.begin(), c.pitch.end(), 1.0f) - c.pitch.begin())), 0.1f);
        // Index 40 is velocity step 5, outside the used steps, so it keeps 0.9.
        EXPECT_FLOAT_EQ (p.getParameterValue (40), 0.9f);
        // The routing carries the rotated row into the block's current snapshot.
        for (size_t i = 0; i < 8; ++i)
            EXPECT_EQ (p.blockData[0].snapshots[0].pitch[i].load(), (int) c.pitch[i]);
    }
}

TEST (StepRowOperations, AOneStepBlockDoesNotRotate)
{
    Qoktr2FreeAudioProcessor p;
    // Index 78 is block 1's step count; 0 means a single step, which rotation must leave as it is.
    p.setParameterByIndex (78, 0.0f);
    setRow (p, 80, { 5, 6 });
    p.rotateBlockSteps (1, 1);
    EXPECT_EQ (values (p, 80, 2), (std::vector<float> { 5, 6 }));
}

TEST (StepRowOperations, ChainerRotation)
{
    struct Case { float size; int direction; std::vector<float> expected; };
    // The default chainer row repeats 0,1,2. Size 7 means eight steps: {0,1,2,0,1,2,0,1} becomes
    // {1,0,1,2,0,1,2,0} when rotated right and {1,2,0,1,2,0,1,0} when rotated left, while steps 9
    // and 10 keep 2 and 0. Size 1 swaps the first two steps, and size 0 changes nothing.
    const Case cases[] = {
        { 7, 1, { 1, 0, 1, 2, 0, 1, 2, 0, 2, 0 } },
        { 7, 0, { 1, 2, 0, 1, 2, 0, 1, 0, 2, 0 } },
        { 1, 0, { 1, 0, 2, 0, 1, 2, 0, 1, 2, 0 } },
        { 0, 0, { 0, 1, 2, 0, 1, 2, 0, 1, 2, 0 } },
        { 0, 1, { 0, 1, 2, 0, 1, 2, 0, 1, 2, 0 } },
    };
    for (const auto& c : cases)
    {
        Qoktr2FreeAudioProcessor p;
        p.setParameterByIndex (317, c.size);
        p.rotateChainerSteps (c.direction);
        EXPECT_EQ (values (p, 252, 10), c.expected) << c.size << " " << c.direction;
    }

    Qoktr2FreeAudioProcessor p;
    p.setParameterByIndex (317, 63.0f);
    p.rotateChainerSteps (1);
    EXPECT_FLOAT_EQ (p.getParameterValue (252), 0.0f);  // step 64 held 63 % 3 = 0
    EXPECT_FLOAT_EQ (p.getParameterValue (253), 0.0f);
    // Index 315 is step 64, which receives step 63's old value, 62 % 3 = 2.
    EXPECT_FLOAT_EQ (p.getParameterValue (315), 2.0f);
}

TEST (StepRowOperations, ChainerRandomiseWritesBlocksOneToThreeAndClearWritesBlockOne)
{
    Qoktr2FreeAudioProcessor p;
    p.chainerRandom.setSeed (7);
    // Value 31 gives 32 used steps, indices 252 to 283.
    p.setParameterByIndex (317, 31.0f);
    p.setParameterByIndex (300, 9.0f);  // step 49, beyond the used ones
    std::set<int> seen;
    for (int round = 0; round < 5; ++round)
    {
        p.randomiseChainerBlocks (false);
        for (int s = 0; s < 32; ++s)
        {
            const float v = p.getParameterValue (252 + s);
            EXPECT_TRUE (v == 0.0f || v == 1.0f || v == 2.0f) << v;
            seen.insert ((int) v);
        }
    }
    // Over five rounds every one of the values 0, 1 and 2 must have been drawn.
    EXPECT_EQ (seen.size(), 3u);
    EXPECT_FLOAT_EQ (p.getParameterValue (300), 9.0f);

    p.randomiseChainerBlocks (true);
    for (int s = 0; s < 32; ++s)
        EXPECT_FLOAT_EQ (p.getParameterValue (252 + s), 0.0f);
    // Index 284 is step 33, one past the used steps, and keeps its default of 32 % 3 = 2.
    EXPECT_FLOAT_EQ (p.getParameterValue (284), 2.0f);  // step 33 untouched
}

// For every row kind, both randomise and clear must leave the locked step, the unused steps 6 to 8
// and a different row of the same block as they were. Clear writes that kind's rowClearValues
// entry into every remaining step.
TEST (StepRowOperations, RandomiseAndClearSpareLockedAndUnusedSteps)
{
    const float marker[] = { 7, 0, 3, 0.2f, 0.8f, 0.3f, 0.9f };  // a value no default or clear has
    for (bool clear : { false, true })
    {
        for (int kind = 0; kind < 7; ++kind)
        {
            Qoktr2FreeAudioProcessor p;
            p.stepRandom.setSeed (kind + 100);
            // Index 154 = 76 * 2 + 2, so this sets five used steps for the block passed as 2
            // below.
            p.setParameterByIndex (154, 4.0f);   // block 3: 5 steps
            // Index 220 = 76 * 2 + 68 is that block's lock row; adding 1 locks step 2.
            p.setParameterByIndex (220 + 1, 1.0f);  // step 2 locked
            const int first = rowStart (2, kind);
            for (int s = 0; s < 8; ++s)
                p.setParameterByIndex (first + s, marker[kind]);
            // The row used for comparison is row kind 0, or row kind 3 when kind 0 is the one
            // under test.
            const auto otherRow = values (p, rowStart (2, kind == 0 ? 3 : 0), 8);

            p.randomiseStepRow (2, kind, clear);

            EXPECT_FLOAT_EQ (p.getParameterValue (first + 1), marker[kind]) << kind << " locked step";
            for (int s = 5; s < 8; ++s)
                EXPECT_FLOAT_EQ (p.getParameterValue (first + s), marker[kind]) << kind << " unused step " << s;
            EXPECT_EQ (values (p, rowStart (2, kind == 0 ? 3 : 0), 8), otherRow) << kind;

            if (clear)
            {
                for (int s : { 0, 2, 3, 4 })
                    EXPECT_FLOAT_EQ (p.getParameterValue (first + s), p.rowClearValues[(size_t) kind]) << kind;
            }
        }
    }
}

TEST (StepRowOperations, ClearValuesAreTheDefaults)
{
    const float expected[] = { 0.0f, 1.0f, 2.0f, 0.945f, 0.5f, 1.0f, 0.5f };
    for (int kind = 0; kind < 7; ++kind)
    {
        EXPECT_FLOAT_EQ (Qoktr2FreeAudioProcessor().rowClearValues[(size_t) kind], expected[kind]);
        Qoktr2FreeAudioProcessor p;
        // The clear values must match the table's defaults for each row kind's first step of block
        // 0.
        EXPECT_FLOAT_EQ (p.parameterTable.getDefault (rowStart (0, kind)), expected[kind]);
    }
}

// Pitch rows (kind 0) must stay whole numbers from 0 to 11, and octave rows (kind 2) whole numbers
// from 0 to 4. Forty rounds of eight steps must produce at least ten different pitches and every
// octave.
TEST (StepRowOperations, RandomisedRowsStayWholeAndInRange)
{
    Qoktr2FreeAudioProcessor p;
    p.stepRandom.setSeed (3);
    p.setParameterByIndex (2, 7.0f);
    std::set<int> pitches, octaves;
    for (int round = 0; round < 40; ++round)
    {
        p.randomiseStepRow (0, 0, false);
        p.randomiseStepRow (0, 2, false);
        for (int s = 0; s < 8; ++s)
        {
            const float pitch = p.getParameterValue (4 + s);
            const float octave = p.getParameterValue (28 + s);
            EXPECT_EQ (pitch, std::floor (pitch));
            EXPECT_EQ (octave, std::floor (octave));
            EXPECT_TRUE (pitch >= 0.0f && pitch <= 11.0f);
            EXPECT_TRUE (octave >= 0.0f && octave <= 4.0f);
            pitches.insert ((int) pitch);
            octaves.insert ((int) octave);
        }
    }
    EXPECT_GE (pitches.size(), 10u);
    EXPECT_EQ (octaves.size(), 5u);
}

TEST (StepRowOperations, OnOffStepsComeOutOnWithProbabilityPointFour)
{
    Qoktr2FreeAudioProcessor p;
    p.stepRandom.setSeed (11);
    p.setParameterByIndex (2, 7.0f);
    // A range of 0 would freeze a ranged row, so on/off steps changing here shows that the range
    // does not govern them.
    p.setRandomRange (0, 0.0f);  // no range applies to on/off
    int on = 0, total = 0;
    for (int round = 0; round < 500; ++round)
    {
        p.randomiseStepRow (0, 1, false);
        for (int s = 0; s < 8; ++s, ++total)
            on += p.getParameterValue (12 + s) > 0.0f ? 1 : 0;
    }
    // 500 rounds of 8 steps give 4000 draws, and the share that is on must lie within 0.03 of 0.4.
    EXPECT_NEAR ((double) on / total, 0.4, 0.03);
}

TEST (StepRowOperations, TheRangeBoundsHowFarValuesMove)
{
    struct Case { const char* range; float maxMove; };
    // The UI range r for row kind 3 limits how far a value moves to r raised to the power 1.8.
    // Negative values give no movement, while values above 1 and NaN allow the full span. For
    // example, 0.3 allows about 0.114 either way of 0.5.
    const Case cases[] = {
        { "0.3", std::pow (0.3f, 1.8f) },
        { "0", 0.0f },
        { "-1", 0.0f },     // clamped to 0: no NaN, nothing moves
        { "1", 1.0f },
        { "7", 1.0f },
        { "nan", 1.0f },
    };
    for (const auto& c : cases)
    {
        Qoktr2FreeAudioProcessor p;
        p.stepRandom.setSeed (5);
        p.setParameterByIndex (2, 7.0f);
        setRow (p, 36, { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f });
        p.getUiState().setProperty ("rndrange3", c.range, nullptr);

        float lo = 1.0f, hi = 0.0f;
        for (int round = 0; round < 50; ++round)
        {
            // Resets to 0.5 before every round so each round's movement is measured from the same
            // start.
            setRow (p, 36, { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f });
            p.randomiseStepRow (0, 3, false);
            for (int s = 0; s < 8; ++s)
            {
                const float v = p.getParameterValue (36 + s);
                ASSERT_TRUE (std::isfinite (v)) << c.range;
                EXPECT_LE (std::abs (v - 0.5f), c.maxMove + 1.0e-5f) << c.range;
                lo = std::min (lo, v);
                hi = std::max (hi, v);
            }
        }
        // With the full span allowed, fifty rounds must reach near both ends of the 0 to 1 range.
        if (c.maxMove >= 1.0f)
        {
            EXPECT_LT (lo, 0.1f) << c.range;
            EXPECT_GT (hi, 0.9f) << c.range;
        }
    }
}

TEST (StepRowOperations, RandomiseValueInRange)
{
    juce::Random r (1);
    for (int i = 0; i < 200; ++i)
    {
        // Here the range argument is the largest distance itself. A range of 1 is uniform over [0,
        // 1), and 0.25 keeps 0.9 within [0.65, 1] after clamping to the maximum. A range of 0
        // returns the current value unchanged.
        const float uniform = QoParamBase::randomiseValueInRange (r, 0.9f, 1.0f, 0.0f, 1.0f);
        EXPECT_TRUE (uniform >= 0.0f && uniform < 1.0f);
        const float near = QoParamBase::randomiseValueInRange (r, 0.9f, 0.25f, 0.0f, 1.0f);
        EXPECT_TRUE (near >= 0.65f && near <= 1.0f) << near;
        EXPECT_FLOAT_EQ (QoParamBase::randomiseValueInRange (r, 0.4f, 0.0f, 0.0f, 1.0f), 0.4f);
    }
}

TEST (StepRowOperations, EachPressIsOneUndoStep)
{
    Qoktr2FreeAudioProcessor p;
    p.stepRandom.setSeed (9);
    p.setParameterByIndex (2, 7.0f);
    p.setParameterByIndex (317, 15.0f);
    // Indices 0 to 319 span all the block rows and the chainer parameters, including its step
    // count at 317.
    const auto before = values (p, 0, 320);

    p.randomiseStepRow (0, 3, false);
    const auto afterRandomise = values (p, 0, 320);
    p.rotateBlockSteps (0, 1);
    p.randomiseChainerBlocks (false);
    p.rotateChainerSteps (0);
    p.randomiseStepRow (0, 3, true);  // clears the velocities again

    // The last four edits are each undone by one undo, leaving the state right after the first
    // randomise.
    for (int i = 0; i < 4; ++i)
        p.undo();
    EXPECT_EQ (values (p, 0, 320), afterRandomise);
    for (int s = 0; s < 8; ++s)
        EXPECT_FLOAT_EQ (p.blockData[0].snapshots[0].velocity[(size_t) s].load(), afterRandomise[(size_t) (36 + s)]);

    p.undo();
    EXPECT_EQ (values (p, 0, 320), before);
    p.redo();
    EXPECT_EQ (values (p, 0, 320), afterRandomise);
}
