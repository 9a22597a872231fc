// Layout of the sequencer page: page, block view, unit panel, control strip,
// step rows and control column at the editor's sizes and at tiny sizes.
#include <gtest/gtest.h>
#include "panels/page/QoKTR2_SeqBlockUnitPanel.h"
#include "panels/page/QoKTR2_SeqCtrlBcPanel.h"
#include "panels/page/QoKTR2_SeqPanelMain.h"
#include "support/EditorHarness.h"
#include "support/RenderHarness.h"

namespace
{
    using R = juce::Rectangle<int>;

    // Rectangles are compared as strings, so a failing EXPECT_EQ prints both sides as readable x,
    // y, width and height.
    std::string str (R r)   { return r.toString().toStdString(); }

    // Every component below the root, with a path for messages.
    void collect (juce::Component& c, const juce::String& path,
                  std::vector<std::pair<juce::String, juce::Component*>>& out)
    {
        // Depth-first: each child is recorded before its own children, with a path of child
        // indices such as "unit/0/2", so a failure names where in the tree the component sits.
        for (int i = 0; i < c.getNumChildComponents(); ++i)
        {
            auto* child = c.getChildComponent (i);
            const auto p = path + "/" + juce::String (i);
            out.push_back ({ p, child });
            collect (*child, p, out);
        }
    }
}

TEST (SeqLayout, PageAndBlockViewInTheEditor)
{
    // Each case gives an editor size and the page's bounds in the editor, followed by the control
    // column, the block view and the three unit panels in the page's coordinates.
    struct Case { int w, h; R page, control, view, cells[3]; };
    const Case cases[] = {
        { 969, 738, { 0, 35, 969, 679 }, { 0, 0, 269, 679 }, { 270, 0, 694, 679 },
          { { 2, 0, 230, 679 }, { 233, 0, 230, 679 }, { 464, 0, 230, 679 } } },
        { 1938, 1476, { 0, 71, 1938, 1357 }, { 0, 0, 538, 1357 }, { 539, 0, 1389, 1357 },
          { { 3, 0, 461, 1357 }, { 465, 0, 461, 1357 }, { 927, 0, 461, 1357 } } },
    };

    // The second case is the first at twice the size, but its values are not exact doubles (page y
    // 35 becomes 71, the view starts at 539 and not 540), so the layout's rounding is pinned down
    // as well.
    for (const auto& c : cases)
    {
        // A fresh harness for each size, so no layout from the previous case carries over.
        EditorHarness h;
        h.editor->setSize (c.w, c.h);
        auto& page = h.editor->mainPanel->seqPanel;
        EXPECT_EQ (str (page.getBounds()), str (c.page));
        EXPECT_EQ (str (page.controlColumn.getBounds()), str (c.control));
        EXPECT_EQ (str (page.blockView.getBounds()), str (c.view));
        // At base size the cells are 230 wide with one-pixel gaps: 2 + 230 + 1 gives 233, then 233
        // + 230 + 1 gives 464, and 464 + 230 ends at 694, the view's width.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (str (page.blockView.unitPanels[i]->getBounds()), str (c.cells[i])) << c.w << " block " << i;
    }
}

TEST (SeqLayout, UnitPanelStacksItsStripsAtBaseAndDoubleSize)
{
    // Per size: the control strip, step number row, toggle holder and lock row in the unit panel,
    // then the six slider rows, then the strip's seven parts in the strip's own coordinates.
    struct Case { int w, h; R control, positions, toggles, lock; R rows[6]; R strip[7]; };
    const Case cases[] = {
        { 230, 679, { 3, 10, 224, 84 }, { 3, 98, 224, 13 }, { 6, 203, 218, 34 }, { 3, 655, 224, 16 },
          { { 6, 115, 218, 84 }, { 6, 241, 218, 58 }, { 6, 303, 218, 84 }, { 6, 391, 218, 84 }, { 6, 479, 218, 84 }, { 6, 567, 218, 84 } },
          // number, direction, clock, size, snapshot, rotate, randomize/clear
          { { 0, 1, 19, 20 }, { 25, 1, 96, 20 }, { 127, 1, 33, 20 }, { 166, 1, 56, 20 },
            { 0, 27, 175, 17 }, { 179, 27, 45, 17 }, { 0, 49, 224, 33 } } },
        { 461, 1357, { 6, 20, 449, 169 }, { 6, 197, 449, 27 }, { 12, 409, 437, 69 }, { 6, 1320, 449, 33 },
          { { 12, 232, 437, 169 }, { 12, 486, 437, 118 }, { 12, 612, 437, 169 }, { 12, 789, 437, 169 }, { 12, 966, 437, 169 }, { 12, 1143, 437, 169 } },
          { { 0, 1, 40, 43 }, { 53, 1, 193, 43 }, { 259, 1, 64, 43 }, { 336, 1, 111, 43 },
            { 0, 56, 351, 30 }, { 360, 56, 89, 30 }, { 0, 95, 449, 72 } } },
        // The control strip example: a strip of 100 x 100.
    };

    for (const auto& c : cases)
    {
        // Built on its own, outside the editor, so its layout depends only on the size it is
        // given.
        QoKTR2_SeqBlockUnitPanel unit (0);
        unit.setSize (c.w, c.h);
        EXPECT_EQ (str (unit.controlStrip.getBounds()), str (c.control)) << c.w;
        EXPECT_EQ (str (unit.stepPositions.getBounds()), str (c.positions)) << c.w;
        EXPECT_EQ (str (unit.toggleHolder.getBounds()), str (c.toggles)) << c.w;
        EXPECT_EQ (str (unit.lockRow.getBounds()), str (c.lock)) << c.w;
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ (str (unit.sliderRows[k]->getBounds()), str (c.rows[k])) << c.w << " row " << k;

        // The strip's parts, in the order the cases list them.
        auto& s = unit.controlStrip;
        const juce::Component* parts[] = { &s.numberLabel, &s.directionSelector, &s.clockMenu, &s.sizeMenu,
                                           &s.snapshotSelector, &s.rotatePair, &s.rcPanel };
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ (str (parts[i]->getBounds()), str (c.strip[i])) << c.w << " strip part " << i;
    }

    // A strip built with 2 shows "3", so its number label shows the constructor's value plus one.
    // At 100 x 100 every part stays inside the strip: the top row ends at 98 and the rotate pair
    // at 100.
    QoKTR2_BlockControlPanel strip (2);
    strip.setSize (100, 100);
    EXPECT_EQ (strip.numberLabel.getText(), "3");
    const std::pair<const juce::Component*, R> expected[] = {
        { &strip.numberLabel, { 0, 1, 23, 25 } }, { &strip.directionSelector, { 26, 1, 43, 25 } },
        { &strip.clockMenu, { 72, 1, 9, 25 } }, { &strip.sizeMenu, { 84, 1, 14, 25 } },
        { &strip.snapshotSelector, { 0, 33, 78, 18 } }, { &strip.rotatePair, { 80, 33, 20, 18 } },
        { &strip.rcPanel, { 0, 57, 100, 41 } },
    };
    for (const auto& e : expected)
        EXPECT_EQ (str (e.first->getBounds()), str (e.second));
}

TEST (SeqLayout, NothingNegativeAtTinySizes)
{
    // Zero, one-pixel, very small and lopsided sizes, where a layout that subtracts fixed margins
    // would produce negative widths or heights.
    for (auto size : { juce::Point<int> (0, 0), { 1, 1 }, { 3, 3 }, { 7, 40 }, { 40, 7 } })
    {
        QoKTR2_SeqBlockUnitPanel unit (1);
        // The step count is set before sizing, so the layout runs with seven steps.
        unit.setNumSteps (7);
        unit.setSize (size.x, size.y);
        // The control column is checked at the same sizes in the same pass.
        QoKTR2_SeqCtrlBcPanel column;
        column.setSize (size.x, size.y);

        std::vector<std::pair<juce::String, juce::Component*>> all;
        collect (unit, "unit", all);
        collect (column, "column", all);
        // Every component under either root, at any depth.
        for (const auto& [path, c] : all)
        {
            EXPECT_GE (c->getWidth(), 0) << path << " at " << size.toString();
            EXPECT_GE (c->getHeight(), 0) << path << " at " << size.toString();
        }
        // The lock row never reaches below the panel.
        EXPECT_LE (unit.lockRow.getBottom(), juce::jmax (0, size.y - 1)) << size.toString();
    }
}

TEST (SeqLayout, StepRowsByNumberOfSteps)
{
    // Slider rows: sliders, value labels and title.
    struct SliderCase { int kind, w, h, sizeIndex; R first, last, firstLabel, title; };
    // One row of kind 0 and one of kind 1, each at its base size. sizeIndex is the index of the
    // last visible step, so 3 shows four sliders and 7 shows eight.
    const SliderCase sliderCases[] = {
        { 0, 218, 84, 3, { 7, 4, 50, 60 }, { 160, 4, 50, 60 }, { 7, 70, 50, 12 }, { 172, 7, 39, 15 } },
        { 1, 218, 58, 7, { 9, 3, 24, 35 }, { 184, 3, 24, 35 }, { 9, 43, 24, 13 }, { 172, 5, 39, 17 } },
    };
    for (const auto& c : sliderCases)
    {
        QoKTR2_MSliderPanel row (c.kind);
        row.setNumSteps (c.sizeIndex);
        row.setSize (c.w, c.h);
        // First and last visible slider. Four 50-wide sliders at a pitch of 51 run from 7 to 7 + 3
        // * 51 = 160. Eight 24-wide sliders at a pitch of 25 run from 9 to 9 + 7 * 25 = 184.
        EXPECT_EQ (str (row.sliders[0]->getBounds()), str (c.first)) << c.kind;
        EXPECT_EQ (str (row.sliders[c.sizeIndex]->getBounds()), str (c.last)) << c.kind;
        EXPECT_EQ (str (row.valueLabels[0]->getBounds()), str (c.firstLabel)) << c.kind;
        EXPECT_EQ (str (row.titleLabel.getBounds()), str (c.title)) << c.kind;
        // All eight slots exist in every row; steps past sizeIndex are hidden rather than removed.
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ (row.sliders[i]->isVisible(), i <= c.sizeIndex) << c.kind << " " << i;
            EXPECT_EQ (row.valueLabels[i]->isVisible(), i <= c.sizeIndex) << c.kind << " " << i;
        }
    }

    // Toggle rows: one button 0.95 of the width centred, four, eight.
    struct ToggleCase { int sizeIndex; R first, last; };
    // Index 0 gives one button of (int)(218 * 0.95) = 207, centred at (218 - 207) / 2 = 5, so its
    // first and last button are the same.
    const ToggleCase toggleCases[] = {
        { 0, { 5, 0, 207, 13 }, { 5, 0, 207, 13 } },
        { 3, { 1, 0, 51, 13 }, { 166, 0, 51, 13 } },
        { 7, { 9, 0, 24, 13 }, { 184, 0, 24, 13 } },
    };
    for (const auto& c : toggleCases)
    {
        StepOnOffPanel row;
        // Here the size comes first and the step count second, the reverse of the slider rows, so
        // re-layout on a step change is covered too.
        row.setSize (218, 13);
        row.setNumSteps (c.sizeIndex);
        EXPECT_EQ (str (row.buttons[0]->getBounds()), str (c.first)) << c.sizeIndex;
        EXPECT_EQ (str (row.buttons[c.sizeIndex]->getBounds()), str (c.last)) << c.sizeIndex;
    }

    // The holder stacks on/off over tie; rows of int(0.45 H) below 3 get no height.
    QoKTR2_StepOnOffDivTiePanel holder;
    // At 34 high the two 13-high rows sit at 2 and 18.
    holder.setSize (218, 34);
    EXPECT_EQ (str (holder.onOffRow.getBounds()), str ({ 0, 2, 218, 13 }));
    EXPECT_EQ (str (holder.tieRow.getBounds()), str ({ 0, 18, 218, 13 }));
    // At 6 high, (int)(6 * 0.45) = 2 is below 3, so both rows collapse to zero height.
    holder.setSize (218, 6);
    EXPECT_EQ (holder.onOffRow.getHeight(), 0);
    EXPECT_EQ (holder.tieRow.getHeight(), 0);

    StepLockPanel lock;
    lock.setSize (224, 16);
    // Four lock buttons 51 wide at a pitch of 52: the first at 8 and the fourth at 8 + 3 * 52 =
    // 164.
    EXPECT_EQ (str (lock.buttons[0]->getBounds()), str ({ 8, 1, 51, 14 }));
    EXPECT_EQ (str (lock.buttons[3]->getBounds()), str ({ 164, 1, 51, 14 }));

    // Step numbers: four cells of 46 x 18, the rest area left of the panel.
    StepPosPanel positions;
    positions.setSize (200, 20);
    // cells holds one area per shown step, four at the default, apart from the labels placed on
    // them.
    ASSERT_EQ (positions.cells.size(), 4);
    const int xs[] = { 6, 53, 100, 147 };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (str (positions.cells[i]), str ({ xs[i], 1, 46, 18 }));
        EXPECT_EQ (str (positions.stepLabels[i]->getBounds()), str ({ xs[i], 1, 46, 18 }));
    }
    // The rest area lies at negative x, outside the panel.
    EXPECT_EQ (str (positions.restArea), str ({ -47, 1, 46, 18 }));

    // With a step count of 0, a single cell spans the row and only the first label stays visible.
    positions.setNumSteps (0);
    ASSERT_EQ (positions.cells.size(), 1);
    EXPECT_EQ (str (positions.cells[0]), str ({ 6, 1, 188, 18 })); // (int)(198 * 0.95) centred
    EXPECT_TRUE (positions.stepLabels[0]->isVisible());
    EXPECT_FALSE (positions.stepLabels[1]->isVisible());
}

TEST (SeqLayout, ControlColumnPartsSettingsAndChainerWithADashedLine)
{
    // For the 10 x 1 column, d = min(1, (int)0.43) = 0, so the chainer starts at y 1 with no
    // height and the settings section keeps the full single row.
    struct Case { int w, h; R settings, chainer; };
    const Case cases[] = {
        { 269, 679, { 0, 0, 269, 385 }, { 0, 389, 269, 290 } },     // d = 291, settings 388 less 3
        { 538, 1357, { 0, 0, 538, 767 }, { 0, 775, 538, 582 } },   // d = 583, settings 774 less 7
        { 10, 1, { 0, 0, 10, 1 }, { 0, 1, 10, 0 } },
    };
    for (const auto& c : cases)
    {
        QoKTR2_SeqCtrlBcPanel column;
        column.setSize (c.w, c.h);
        EXPECT_EQ (str (column.settingsSection.getBounds()), str (c.settings)) << c.h;
        EXPECT_EQ (str (column.chainerPanel.getBounds()), str (c.chainer)) << c.h;
    }

    // The dashed line runs along the chainer area's top edge: dashes and gaps
    // of 0.04 of the width, starting with a dash.
    QoKTR2_SeqCtrlBcPanel column;
    column.setSize (500, 400);
    // The chainer is hidden so that only the column's own painting, including the dashed line,
    // reaches the image.
    column.chainerPanel.setVisible (false);
    const auto image = RenderHarness::render (column);
    // The line is drawn on the chainer area's first row, the one row left between the two panels.
    const auto y = column.chainerArea.getY();
    const auto grey = juce::Colour (0xff808080);
    const auto background = juce::Colour (0xff303030);
    // At width 500 a dash or gap is 0.04 * 500 = 20 pixels. So x 5 lies in the first dash (0 to
    // 19), x 30 in the first gap and x 45 in the second dash.
    EXPECT_TRUE (RenderHarness::near (RenderHarness::pixel (image, 5, y), grey, 40));
    EXPECT_TRUE (RenderHarness::near (RenderHarness::pixel (image, 30, y), background, 8));
    EXPECT_TRUE (RenderHarness::near (RenderHarness::pixel (image, 45, y), grey, 40));
    // Three rows lower is plain background, so the line is a single thin row.
    EXPECT_TRUE (RenderHarness::near (RenderHarness::pixel (image, 5, y + 3), background, 2));
    // About half of the line's pixels are dashes.
    const auto dashed = RenderHarness::countNear (image, { 0, y, 500, 1 }, grey, 40);
    // Equal dashes and gaps cover 250 of the 500 pixels; the bounds leave room for partial dashes
    // at the ends.
    EXPECT_GT (dashed, 200);
    EXPECT_LT (dashed, 300);
}
