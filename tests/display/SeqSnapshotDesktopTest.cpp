// A snapshot button through the real mouse path on an X display: a right
// press opens the pattern-copy menu, and its drag and release never select
// the snapshot; a left click does.
#include <gtest/gtest.h>
#include "display/DesktopEditorFixture.h"

namespace
{
    // Counts the menus the editor asks for and shows none.
    struct MenuRecorder : QoPlatformActions
    {
        explicit MenuRecorder (int& count) : menus (count) {}
        void copyTextToClipboard (const juce::String&) override {}
        juce::String getTextFromClipboard() override { return {}; }
        bool openFolder (const juce::File&) override { return true; }
        bool openWebLink (const juce::URL&) override { return true; }
        void showMessageAsync (const juce::String&, const juce::String&, const juce::String&, juce::Component*) override {}
        void showQuestionAsync (const juce::String&, const juce::String&, const juce::String&, const juce::String&,
                                juce::Component*, std::function<void (bool)>) override {}
        void showMenuAsync (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)>) override { ++menus; }
        void launchFileChooser (std::unique_ptr<juce::FileChooser>&, const juce::String&, const juce::File&,
                                const juce::String&, int, std::function<void (const juce::File&)>) override {}
        int& menus;
    };
}

using SeqSnapshotDesktop = DesktopEditorFixture;

TEST_F (SeqSnapshotDesktop, RightDragOnASnapshotButtonOnlyOpensTheMenu)
{
    createEditor();
    if (editor == nullptr)
        return;
    int menus = 0;
    editor->setPlatformActions (std::make_unique<MenuRecorder> (menus));
    showEditor (100);

    auto& selector = editor->mainPanel->seqPanel.blockView.unitPanels[2]->controlStrip.snapshotSelector;
    auto& button = *selector.buttons[3];
    auto* peer = editor->getPeer();
    ASSERT_NE (peer, nullptr);

    const auto at = editor->getLocalPoint (&button, button.getLocalBounds().getCentre()).toFloat();
    juce::int64 time = juce::Time::currentTimeMillis();
    // A pen source: JUCE's buttons then judge "over" from the event position
    // rather than from the window system's pointer.
    const auto send = [&] (juce::Point<float> p, juce::ModifierKeys mods)
    {
        time += 30;
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::pen, p, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
        pump (10);
    };
    const juce::ModifierKeys none, right (juce::ModifierKeys::rightButtonModifier),
                             left (juce::ModifierKeys::leftButtonModifier);

    send (at, none);
    send (at, right);
    send (at + juce::Point<float> (2.0f, 1.0f), right);
    send (at + juce::Point<float> (2.0f, 1.0f), none);
    pump (50);

    EXPECT_EQ (menus, 1);
    EXPECT_EQ (selector.selectedIndex, 0);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_FLOAT_EQ (processor->getParameterValue (processor->parameterIds.indexOf ("blk3_snap")), 0.0f);

    send (at, left);
    send (at, none);
    pump (50);
    EXPECT_EQ (menus, 1);
    EXPECT_EQ (selector.selectedIndex, 3);
    EXPECT_FLOAT_EQ (processor->getParameterValue (processor->parameterIds.indexOf ("blk3_snap")), 3.0f);
}
