/*
 * Checks the scale quantiser of QoRootScaleHandler with table-driven cases, each configuring a
 * handler through setNormal and comparing quantiseNote against an expected MIDI note. A sweep over
 * every listed scale, all twelve roots and both shift settings requires every result for notes
 * 0..127 to be non-negative, within 11 semitones of the note (or of note plus root when shifting),
 * and on a pitch class of the scale's row. Other tests cover custom mode and its customMap, the
 * scaleChanged flag that setters raise and getScaleNoteNames clears, and an out-of-range scale
 * index.
 */
#include <gtest/gtest.h>
#include "engine/QoRootScaleHandler.h"

namespace
{
struct QuantiseCase
{
    const char* what;
    int scale;
    int root;
    bool shift;
    int in;
    int out;
};

// Custom mode is switched off first, so each configuration starts from the same mode whatever the
// reused handler in the sweep held before.
void setNormal (QoRootScaleHandler& h, int scale, int root, bool shift)
{
    h.setCustomMode (false);
    h.setScaleIndex (scale);
    h.setRoot (root);
    h.setShiftMode (shift);
}
} // namespace

TEST (EngineScale, NormalAndShiftedQuantiser)
{
    // Shifted cases match quantising note plus root: with root 2, 61 becomes 63 and falls to 62,
    // and 70 becomes 72 and falls to 71; with root 11, 70 becomes 81 and falls to 80. At note 0
    // with root 2 the scale note below would be negative, so 1 is taken instead.
    const QuantiseCase cases[] = {
        { "chromatic passes", 0, 0, false, 61, 61 },
        { "major C 61", 1, 0, false, 61, 60 },
        { "major C 63", 1, 0, false, 63, 62 },
        { "major C 66", 1, 0, false, 66, 65 },
        { "major C 70", 1, 0, false, 70, 69 },
        { "major D 61 is C#", 1, 2, false, 61, 61 },
        { "major D 60 falls to C#", 1, 2, false, 60, 59 },
        { "major D shift 60", 1, 2, true, 60, 62 },
        { "major D shift 61", 1, 2, true, 61, 62 },
        { "major D shift 70 stays beside the note", 1, 2, true, 70, 71 },
        { "major B shift 70", 1, 11, true, 70, 80 },
        { "octatonic h-w moves up", 25, 0, false, 62, 63 },
        { "below the root still a scale note", 1, 2, false, 1, 1 },
        { "lowest octave takes the next scale note up", 1, 2, false, 0, 1 },
        { "below the root, minor B", 4, 11, false, 3, 2 },
    };

    for (const auto& c : cases)
    {
        QoRootScaleHandler h;
        setNormal (h, c.scale, c.root, c.shift);
        EXPECT_EQ (h.quantiseNote (c.in), c.out) << c.what;
    }
}

TEST (EngineScale, EveryScaleEveryRootKeepsNotesInRangeAndOnTheScale)
{
    QoRootScaleHandler h;
    for (int scale = 0; scale < QoScaleList::numScales; ++scale)
        for (int root = 0; root < 12; ++root)
            for (bool shift : { false, true })
            {
                setNormal (h, scale, root, shift);
                // The row lists the scale's pitch classes counted from the root, so each result is
                // reduced to rel in the same way before the lookup.
                const auto& row = QoScaleList::scaleTable[(size_t) scale];
                for (int n = 0; n <= 127; ++n)
                {
                    const int q = h.quantiseNote (n);
                    ASSERT_GE (q, 0) << scale << " " << root << " " << n;
                    // In shift mode the note is first moved up by the root, so closeness is
                    // measured from there.
                    const int base = shift ? n + root : n;
                    // never more than an octave away from the (shifted) note
                    ASSERT_LE (std::abs (q - base), 11) << scale << " " << root << " " << shift << " " << n;
                    // the result's class relative to the root is a class of the row
                    const int rel = ((q - root) % 12 + 12) % 12;
                    ASSERT_NE (std::find (row.begin(), row.end(), rel), row.end()) << scale << " " << root << " " << n;
                }
            }
}

TEST (EngineScale, CustomScale)
{
    QoRootScaleHandler h;
    // A fresh handler's custom mode lets all twelve classes pass, as the loop below expects.
    h.setCustomMode (true);
    for (int q = 0; q < 12; ++q)
        EXPECT_EQ (h.quantiseNote (60 + q), 60 + q) << "all enabled passes";

    for (int q = 1; q < 12; ++q)
        h.setCustomNote (q, false);
    // With only class 0 left on, 65, 66 and 71 all land on 60 rather than 72, so a replacement
    // stays in the note's own octave.
    EXPECT_EQ (h.quantiseNote (65), 60) << "five down is found before six up";
    EXPECT_EQ (h.quantiseNote (66), 60) << "six up finds class 0 in the same octave";
    EXPECT_EQ (h.quantiseNote (71), 60) << "class 11 replaced by 0 stays in its octave";

    h.setCustomNote (0, false);
    for (int n : { 0, 59, 66, 127 })
        EXPECT_EQ (h.quantiseNote (n), n) << "nothing enabled passes";

    h.setCustomNote (4, true);
    h.setCustomNote (7, true);
    // customMap holds, for each pitch class, the class that replaces it; with only 4 and 7 on,
    // classes 5 and 6 each move one step, and 61 (class 1) rises to 64.
    EXPECT_EQ (h.customMap[5].load(), 4) << "upward first: 6 is off, 4 is found at distance 1 down";
    EXPECT_EQ (h.customMap[6].load(), 7);
    EXPECT_EQ (h.quantiseNote (61), 64);
}

TEST (EngineScale, ScaleChangedFlagAndNames)
{
    QoRootScaleHandler h;
    EXPECT_FALSE (h.scaleChanged.load());
    const auto chromatic = h.getScaleNoteNames();
    EXPECT_EQ (chromatic.joinIntoString (" "), "C C# D D# E F F# G G# A A# B");

    h.setRoot (2);
    EXPECT_TRUE (h.scaleChanged.load());
    EXPECT_EQ (h.getScaleNoteNames().size(), 12);
    EXPECT_FALSE (h.scaleChanged.load());

    h.setScaleIndex (1);
    h.setRoot (0);
    // Names follow the mapping: in scale 1 at root 0 each off-scale class is named after the class
    // it maps to, so C# shows as C and D# as D.
    EXPECT_EQ (h.getScaleNoteNames().joinIntoString (" "), "C C D D E F F G G A A B");

    h.setCustomMode (true);
    h.setCustomNote (1, false);
    EXPECT_TRUE (h.scaleChanged.load());
    EXPECT_EQ (h.getScaleNoteNames()[1], "D");

    h.setShiftMode (true);
    // exchange both confirms that setShiftMode raised the flag and clears it again.
    EXPECT_TRUE (h.scaleChanged.exchange (false));
}

TEST (EngineScale, OutOfRangeScaleIndexMapsEverythingToTheRoot)
{
    QoRootScaleHandler h;
    // An index of 40 is expected to map every note to the root class in the note's octave: 70
    // gives 60 plus 3.
    h.setScaleIndex (40);
    h.setRoot (3);
    EXPECT_EQ (h.quantiseNote (70), 63);
}
