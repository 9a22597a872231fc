// The block-chainer panel in a desktop window on an X display: the grid
// through JUCE's real mouse path (mouse input handed to the window's peer),
// and what the moving light over the playing step repaints.
#include <gtest/gtest.h>
#include "display/DesktopEditorFixture.h"
#include "panels/chainer/QoKTR2_BcMainPanel.h"
#include "support/MessagePump.h"
#include "support/RepaintRecorder.h"

namespace
{
    template <typename Type>
    Type* findChild (juce::Component& root)
    {
        for (auto* child : root.getChildren())
        {
            if (auto* found = dynamic_cast<Type*> (child))
                return found;
            if (auto* found = findChild<Type> (*child))
                return found;
        }
        return nullptr;
    }

    class ChainerGridDisplay : public DesktopEditorFixture
    {
    protected:
        using Source = juce::MouseInputSource::InputSourceType;

        void SetUp() override
        {
            createEditor();
            if (editor == nullptr)
                return;

            // The chainer panel of the page; while the page lacks it, one where the page puts it.
            chainer = findChild<QoKTR2_BcMainPanel> (*editor);
            if (chainer == nullptr)
            {
                ownPanel = std::make_unique<QoKTR2_BcMainPanel>();
                editor->addAndMakeVisible (*ownPanel);
                ownPanel->setBounds (0, 424, 269, 290);
                ownPanel->attach (*processor->valueTreeState);
                chainer = ownPanel.get();
            }

            showEditor (200);

            auto* size = processor->valueTreeState->getParameter ("bc_seqsize");
            size->setValueNotifyingHost (1.0f);   // all 64 steps
            pump (20);
        }

        void TearDown() override
        {
            ownPanel.reset();
            DesktopEditorFixture::TearDown();
        }

        QoGridPanelComp& grid()   { return chainer->gridPage->grid; }

        float step (int column)
        {
            return processor->valueTreeState->getRawParameterValue ("bc_stpblk" + juce::String (column + 1))->load();
        }

        // The grid point of a column's cell of the given value, in the peer's coordinates.
        juce::Point<float> cell (int column, int value)
        {
            const auto r = grid().columnRects[column];
            const juce::Point<int> p (r.getCentreX(), r.getY() + (9 - value) * grid().getCellHeight() + 2);
            return editor->getLocalPoint (&grid(), p).toFloat();
        }

        // JUCE's Linux windowing has no touch sources, so only the mouse is driven.
        void send (Source type, juce::Point<float> at, bool down)
        {
            const auto mods = down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
            editor->getPeer()->handleMouseEvent (type, at, mods, juce::MouseInputSource::defaultPressure,
                                                 juce::MouseInputSource::defaultOrientation,
                                                 juce::Time::currentTimeMillis());
            pump (5);
        }

        // Press at the first point, move through the others, release at the last.
        void stroke (Source type, std::vector<juce::Point<float>> points)
        {
            if (type == Source::mouse)
                send (type, points.front(), false);
            send (type, points.front(), true);
            for (size_t i = 1; i < points.size(); ++i)
                send (type, points[i], true);
            send (type, points.back(), false);
            pump (400);   // past the double-click time
        }

        QoKTR2_BcMainPanel* chainer = nullptr;
        std::unique_ptr<QoKTR2_BcMainPanel> ownPanel;
    };
}

TEST_F (ChainerGridDisplay, ClickAndDragSetTheCellsUnderThePointer)
{
    ASSERT_NE (editor->getPeer(), nullptr);

    stroke (Source::mouse, { cell (3, 6) });
    EXPECT_EQ (step (3), 6.0f);

    std::vector<juce::Point<float>> across;
    for (int column = 5; column <= 12; ++column)
        across.push_back (cell (column, 2));
    stroke (Source::mouse, across);
    for (int column = 5; column <= 12; ++column)
        EXPECT_EQ (step (column), 2.0f) << column;
    EXPECT_EQ (step (13), 1.0f);   // its default, untouched
}

TEST_F (ChainerGridDisplay, MovingTheLightRepaintsOnlyTheTwoStepNumbers)
{
    ASSERT_NE (editor->getPeer(), nullptr);
    auto& page = *chainer->gridPage;
    // Past the light's binding and the editor's first scale-name update (its
    // timer ticks every 500 ms), however late the timers come.
    ASSERT_TRUE (MessagePump::runTimersStartedWithin (juce::jmax (QoKTR2_BcGridSeqPanel::bindDelayMs, 500)));

    // The value's listener, the update and the animator's frames, until the
    // light stands over the step (or the deadline passes).
    auto lightTo = [&] (int step)
    {
        processor->chainerStepValue = step;
        const auto target = page.stepNumberRects[juce::jlimit (0, 63, step)];
        MessagePump::runUntil ([&] { return page.led.getBounds() == target && ! page.ledAnimator.isAnimating(); });
    };
    lightTo (5);

    auto& recorder = RepaintRecorder::install (*editor);
    const auto& numbers = page.stepNumberRects;
    const auto cellArea = numbers[0].getWidth() * numbers[0].getHeight();

    // Steps inside the visible part of the grid; the view stays at its start.
    struct Case { int from, to; };
    const Case cases[] = { { 5, 6 }, { 6, 7 }, { 7, 12 }, { 12, 0 }, { 0, 1 } };
    for (const auto& c : cases)
    {
        lightTo (c.from);
        ASSERT_EQ (page.led.getBounds(), numbers[c.from]);
        recorder.clear();
        lightTo (c.to);
        ASSERT_EQ (page.led.getBounds(), numbers[c.to]);

        juce::RectangleList<int> allowed;
        allowed.add (editor->getLocalArea (&page, numbers[c.from]));
        allowed.add (editor->getLocalArea (&page, numbers[c.to]));

        EXPECT_FALSE (recorder.areas.isEmpty()) << c.to;
        auto outside = recorder.areas;
        outside.subtract (allowed);
        EXPECT_TRUE (outside.isEmpty()) << "repainted beyond the two step numbers, " << c.from << " -> " << c.to
                                        << ": " << outside.getBounds().toString();
        EXPECT_LE (recorder.pixelCount(), 2 * cellArea);
    }

    editor->setCachedComponentImage (nullptr);
}
