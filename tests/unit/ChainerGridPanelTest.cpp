// The block-chainer grid: which cell a press sets, painting across columns,
// double-click, one undo step per stroke, and the columns enabled by the
// chainer size.
#include "ChainerPanelFixture.h"
#include "support/RenderHarness.h"

namespace
{
    class ChainerGrid : public ChainerPanelFixture {};
}

TEST_F (ChainerGrid, PressSetsTheCellUnderThePointerAt100And150Percent)
{
    for (auto size : { size100, size150 })
    {
        openPanel (size);
        hostSet ("bc_seqsize", 63.0f);

        const int column = 9;
        const auto id = stepId (column);
        const auto rect = grid().columnRects[column];
        const int ch = grid().getCellHeight();
        ASSERT_GT (ch, 0);
        ASSERT_EQ (rect.getHeight(), 10 * ch);

        // y from the column's top -> value: top row "X" (9) down to the bottom
        // row (0); above and below the column clamp; never 10.
        struct Case { int y; int value; };
        const Case cases[] = {
            { -60, 9 }, { -1, 9 }, { 0, 9 }, { ch - 1, 9 }, { ch, 8 }, { 2 * ch, 7 },
            { 5 * ch - 1, 5 }, { 5 * ch, 4 }, { 9 * ch - 1, 1 }, { 9 * ch, 0 },
            { 10 * ch - 1, 0 }, { 10 * ch, 0 }, { 10 * ch + 60, 0 },
        };

        for (const auto& c : cases)
        {
            hostSet (id, 10.0f);   // no press gives 10
            click ({ rect.getCentreX(), rect.getY() + c.y });
            EXPECT_EQ (plain (id), (float) c.value) << "height " << size.h << " y " << c.y;
        }

        // Every pixel of every cell as the grid's look draws it gives that cell.
        auto& slider = grid().sliders[column];
        slider.createComponentSnapshot (slider.getLocalBounds());
        const auto drawn = grid().gridLook->cellRects;
        ASSERT_EQ (drawn.size(), 10);

        int wrong = 0;
        for (int cell = 0; cell < 10; ++cell)
        {
            const auto r = drawn[cell];
            for (int y = r.getY(); y < r.getBottom(); ++y)
            {
                hostSet (id, 10.0f);
                click ({ rect.getX() + r.getCentreX(), rect.getY() + y });
                if (plain (id) != (float) (9 - cell))
                    ++wrong;
            }
        }
        EXPECT_EQ (wrong, 0) << "height " << size.h;
    }
}

TEST_F (ChainerGrid, OneDragPaintsExactlyTheColumnsWithinTheChainerSize)
{
    openPanel();
    hostSet ("bc_seqsize", 19.0f);   // 20 steps

    float before[64];
    for (int i = 0; i < 64; ++i)
    {
        hostSet (stepId (i), (float) (i % 3));
        before[i] = (float) (i % 3);
    }

    // Row 4 from the top, value 5, from left of the grid to beyond its right end.
    const int ch = grid().getCellHeight();
    const int y = grid().columnRects[0].getY() + 4 * ch + ch / 2;
    grid().mouseDown (mouse (grid(), { -20, y }));
    for (int x = -20; x < grid().getWidth() + 20; ++x)
        grid().mouseDrag (mouse (grid(), { x, y }));
    grid().mouseUp (mouse (grid(), { grid().getWidth() + 20, y }));

    for (int i = 0; i < 64; ++i)
        EXPECT_EQ (plain (stepId (i)), i < 20 ? 5.0f : before[i]) << "step " << i + 1;

    // A drag left of the grid paints step 1; right of the last column, nothing.
    hostSet ("bc_seqsize", 63.0f);
    hostSet (stepId (0), 0.0f);
    hostSet (stepId (63), 0.0f);
    grid().mouseDrag (mouse (grid(), { -200, y }));
    EXPECT_EQ (plain (stepId (0)), 5.0f);
    grid().mouseDrag (mouse (grid(), { grid().columnRects[63].getRight() + 1, y }));
    EXPECT_EQ (plain (stepId (63)), 0.0f);

    // Moving without a button paints nothing.
    grid().mouseMove (mouse (grid(), { grid().columnRects[30].getCentreX(), y }, juce::ModifierKeys()));
    EXPECT_EQ (plain (stepId (30)), before[30]);
}

TEST_F (ChainerGrid, DoubleClickRestoresTheDefaultOfEnabledSteps)
{
    openPanel();
    const int y = grid().columnRects[0].getY() + 2;

    // Step 5's default is block 2 (value 1); step 30 lies beyond the size of 8.
    for (int column : { 4, 29 })
    {
        hostSet (stepId (column), 9.0f);
        grid().mouseDoubleClick (mouse (grid(), { grid().columnRects[column].getCentreX(), y },
                                        juce::ModifierKeys::leftButtonModifier, 2));
    }

    EXPECT_EQ (plain (stepId (4)), 1.0f);
    EXPECT_EQ (plain (stepId (29)), 9.0f);
}

TEST_F (ChainerGrid, EachStrokeIsOneUndoStep)
{
    openPanel();
    auto& p = *h.processor;
    p.flushParameterChanges();
    p.undoManager.clearUndoHistory();

    const int ch = grid().getCellHeight();
    const int top = grid().columnRects[0].getY();

    // One stroke over steps 2 to 4 in the top row, then a press on step 6.
    const int y = top + ch / 2;
    grid().mouseDown (mouse (grid(), { grid().columnRects[1].getCentreX(), y }));
    for (int x = grid().columnRects[1].getCentreX(); x <= grid().columnRects[3].getCentreX(); ++x)
        grid().mouseDrag (mouse (grid(), { x, y }));
    grid().mouseUp (mouse (grid(), { grid().columnRects[3].getCentreX(), y }));
    click ({ grid().columnRects[5].getCentreX(), top + 3 * ch + 1 });   // step 6 := 6

    auto steps = [this]
    {
        std::vector<int> v;
        for (int i = 0; i < 7; ++i)
            v.push_back ((int) plain (stepId (i)));
        return v;
    };
    ASSERT_EQ (steps(), (std::vector<int> { 0, 9, 9, 9, 1, 6, 0 }));

    p.undo();
    EXPECT_EQ (steps(), (std::vector<int> { 0, 9, 9, 9, 1, 2, 0 }));
    p.undo();
    EXPECT_EQ (steps(), (std::vector<int> { 0, 1, 2, 0, 1, 2, 0 }));
    p.redo();
    EXPECT_EQ (steps(), (std::vector<int> { 0, 9, 9, 9, 1, 2, 0 }));
}

TEST_F (ChainerGrid, SizeMenuAndHostEnableExactlyThatManyColumns)
{
    openPanel();
    auto& sizeBox = panel->ctrlPanel.sizeBox;

    // The number of enabled columns, which must be the first ones; all stay visible.
    auto enabledColumns = [this]
    {
        int n = 0;
        for (int i = 0; i < 64; ++i)
        {
            if (grid().sliders[i].isEnabled())
            {
                EXPECT_EQ (i, n) << "enabled columns are not the first ones";
                ++n;
            }
            EXPECT_TRUE (grid().sliders[i].isVisible());
        }
        return n;
    };

    EXPECT_EQ (enabledColumns(), 8);   // the default size

    struct Case { bool fromMenu; int size; };
    const Case cases[] = { { true, 8 }, { true, 64 }, { false, 21 }, { false, 1 }, { true, 3 }, { false, 64 } };
    for (const auto& c : cases)
    {
        if (c.fromMenu)
            sizeBox.setSelectedId (c.size, juce::sendNotificationSync);
        else
            hostSet ("bc_seqsize", (float) (c.size - 1));

        EXPECT_EQ (plain ("bc_seqsize"), (float) (c.size - 1)) << c.size;
        EXPECT_EQ (sizeBox.getSelectedId(), c.size);
        EXPECT_EQ (enabledColumns(), c.size);
    }

    // A disabled column ignores presses.
    hostSet ("bc_seqsize", 2.0f);
    hostSet (stepId (5), 0.0f);
    click ({ grid().columnRects[5].getCentreX(), grid().columnRects[5].getY() + 1 });
    EXPECT_EQ (plain (stepId (5)), 0.0f);
}
