// The frame of the editor as drawn: top-bar buttons, tab bar, logos, the
// information icon, and a picture of the whole editor for people to look at.
#include <gtest/gtest.h>
#include "support/EditorHarness.h"
#include "support/MessagePump.h"

namespace
{
    juce::Image render (juce::Component& c)
    {
        // The snapshot includes child components and is taken at scale 1.
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    // Visits every pixel and counts those for which the predicate holds.
    int countPixels (const juce::Image& image, std::function<bool (juce::Colour)> test)
    {
        int n = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                n += test (image.getPixelAt (x, y)) ? 1 : 0;
        return n;
    }

    // Compares red, green and blue separately within the tolerance and ignores alpha; with the
    // default of 24, 0x454545 and 0x303030 differ by 21 per channel and count as near.
    bool near (juce::Colour a, juce::Colour b, int tolerance = 24)
    {
        return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
               && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
    }

    const juce::Colour black (0xff000000), light (0xffcccccc), outline (0xff454545);
}

TEST (EditorShellLooks, TopBarButtonStates)
{
    EditorHarness h;
    auto& save = h.editor->mainPanel->menuPanel.buttons[QoPluginMenuPanel::saveButton];
    // The probe sits 3 pixels in from the left and 4 up from the bottom, inside the button body.
    const auto probe = juce::Point<int> (3, save.getHeight() - 4);

    const auto normal = render (save);
    EXPECT_TRUE (near (normal.getPixelAt (probe.x, probe.y), black));

    // Held down: filled light, text dark.
    save.setState (juce::Button::buttonDown);
    const auto down = render (save);
    EXPECT_TRUE (near (down.getPixelAt (probe.x, probe.y), light));
    // More than 5 dark pixels on the light fill shows that the text is drawn dark.
    EXPECT_GT (countPixels (down, [] (juce::Colour c) { return c.getBrightness() < 0.3f; }), 5);

    // Hovered: a light outline only, the inside stays dark.
    save.setState (juce::Button::buttonOver);
    const auto over = render (save);
    EXPECT_TRUE (near (over.getPixelAt (probe.x, probe.y), black));
    // The top-middle pixel lies on the outline, so it must be bright while the body probe stays
    // black.
    EXPECT_GT (over.getPixelAt (save.getWidth() / 2, 0).getBrightness(), 0.5f);
    // The state is put back to normal before the test ends.
    save.setState (juce::Button::buttonNormal);
}

TEST (EditorShellLooks, JoinedGroupsHaveSquareInnerCorners)
{
    EditorHarness h;
    auto& bar = h.editor->mainPanel->menuPanel;

    // The flags say which top corners should be square: the outer ends of each joined group are
    // rounded and the joins are square.
    struct Case { juce::Button* button; bool leftSquare, rightSquare; };
    const Case cases[] = {
        { &bar.buttons[QoPluginMenuPanel::versionButton], false, true },
        { &bar.buttons[QoPluginMenuPanel::editionButton], true, true },
        { &bar.buttons[QoPluginMenuPanel::menuButton], true, false },
        { &bar.undoRedoButtons[QoPluginMenuPanel::undoButton], false, true },
        { &bar.undoRedoButtons[QoPluginMenuPanel::redoButton], true, false },
    };

    for (const auto& c : cases)
    {
        const auto image = render (*c.button);
        const auto w = image.getWidth();
        // A square corner puts the outline right into the corner pixel; a
        // rounded one leaves it the background colour.
        EXPECT_EQ (near (image.getPixelAt (0, 0), outline, 40), c.leftSquare) << c.button->getButtonText();
        EXPECT_EQ (near (image.getPixelAt (w - 1, 0), outline, 40), c.rightSquare) << c.button->getButtonText();
    }
}

TEST (EditorShellLooks, IconsAreDrawnInTheirButtons)
{
    EditorHarness h;
    auto& bar = h.editor->mainPanel->menuPanel;
    for (auto* button : { &bar.buttons[QoPluginMenuPanel::menuButton], &bar.buttons[QoPluginMenuPanel::previousButton],
                          &bar.undoRedoButtons[0], &bar.undoRedoButtons[1] })
    {
        const auto image = render (*button);
        // More than 10 bright pixels means an icon was drawn; the component ID labels any failure.
        EXPECT_GT (countPixels (image, [] (juce::Colour c) { return c.getBrightness() > 0.5f; }), 10)
            << button->getComponentID();
    }

    // The undo and redo icons are mirror images of each other.
    for (auto icon : { QoShellIcons::Icon::undo, QoShellIcons::Icon::menu, QoShellIcons::Icon::leftArrow,
                       QoShellIcons::Icon::information })
        EXPECT_FALSE (QoShellIcons::loadIcon (icon).isEmpty());
    const auto undo = QoShellIcons::loadIcon (QoShellIcons::Icon::undo).getBounds();
    const auto redo = QoShellIcons::loadIcon (QoShellIcons::Icon::redo).getBounds();
    // Equal width and height of the undo and redo bounds, within 1e-3, is the check made for the
    // mirror pair.
    EXPECT_NEAR (undo.getWidth(), redo.getWidth(), 1.0e-3);
    EXPECT_NEAR (undo.getHeight(), redo.getHeight(), 1.0e-3);
}

TEST (EditorShellLooks, MainPanelRectanglesAt100And200Percent)
{
    using Rect = juce::Rectangle<int>;
    // Each case gives a window scale, the expected tab-bar depth and the exact bounds of the
    // product logo, top bar, wheel button and maker logo; the 200% values are listed as they are,
    // not computed by doubling (depth 35 becomes 71).
    struct Case { float scale; int depth; Rect product, menu, wheel, maker; };
    const Case cases[] = {
        { 1.0f, 35, { 80, 1, 77, 33 }, { 168, 7, 537, 21 }, { 719, 9, 145, 17 }, { 879, 4, 79, 27 } },
        { 2.0f, 71, { 160, 1, 155, 69 }, { 338, 14, 1072, 43 }, { 1439, 19, 290, 33 }, { 1760, 7, 155, 57 } },
    };

    EditorHarness h;
    for (const auto& c : cases)
    {
        // The editor is closed and reopened so it is built at the new scale.
        h.close();
        h.processor->windowScale = c.scale;
        h.open();
        auto& panel = *h.editor->mainPanel;
        EXPECT_EQ (panel.tabs.getTabBarDepth(), c.depth);
        EXPECT_EQ (panel.tabs.getBounds(), panel.getLocalBounds());
        EXPECT_EQ (panel.logoLabels[0].getBounds(), c.product) << c.scale;
        EXPECT_EQ (panel.menuPanel.getBounds(), c.menu) << c.scale;
        EXPECT_EQ (panel.mouseWheelButton.getBounds(), c.wheel) << c.scale;
        EXPECT_EQ (panel.logoLabels[1].getBounds(), c.maker) << c.scale;

        // The "SEQ" tab is as wide as the lower limit of twice the depth.
        auto* tab = panel.tabs.getTabbedButtonBar().getTabButton (0);
        ASSERT_NE (tab, nullptr);
        EXPECT_EQ (tab->getButtonText(), "SEQ");
        // At 100% the tab is 2 × 35 = 70 pixels wide, and at 200% it is 2 × 71 = 142.
        EXPECT_EQ (tab->getWidth(), 2 * c.depth);
    }
}

TEST (EditorShellLooks, LabelsAndInfoIconDraw)
{
    EditorHarness h;
    auto& panel = *h.editor->mainPanel;
    EXPECT_EQ (panel.logoLabels[0].getText(), "QO-KTR2");
    EXPECT_EQ (panel.logoLabels[1].getText(), "QO-Plugins");

    for (auto& label : panel.logoLabels)
        EXPECT_GT (countPixels (render (label), [] (juce::Colour c) { return c.getBrightness() > 0.2f; }), 20);

    const auto info = render (h.editor->infoLabel);
    // More than 50 pixels close to the light colour means the disc is drawn.
    EXPECT_GT (countPixels (info, [] (juce::Colour c) { return near (c, light, 8); }), 50);
    // The "i" is cut out of the disc: its middle column shows the background.
    EXPECT_TRUE (near (info.getPixelAt (info.getWidth() / 2, info.getHeight() * 2 / 3), black, 60));
}

TEST (EditorShellLooks, WholeEditorPictureAt100Percent)
{
    EditorHarness h;
    // A fixed preset name and a message pump make the top bar's text the same on every run.
    h.processor->setPresetName ("init");
    MessagePump::drain();

    const auto image = render (*h.editor);
    // At 100% the whole editor is 969 by 738 pixels.
    ASSERT_EQ (image.getWidth(), 969);
    ASSERT_EQ (image.getHeight(), 738);

    // Something of the frame shows: the tab, the logos, the top bar.
    EXPECT_GT (countPixels (image, [] (juce::Colour c) { return c.getBrightness() > 0.3f; }), 500);

    const auto folder = juce::File (QO_TEST_OUTPUT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile ("editor-100.png");
    // Any old file is deleted first, so the size check measures this run's output.
    file.deleteFile();
    {
        // The stream is scoped so it is closed before the file size is read.
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
    EXPECT_GT (file.getSize(), 1000);
}

namespace
{
    // True when every step-slider row of the page has the wheel option as given.
    bool allRowsWheel (QoKTR2_SeqPanelMain& page, bool on)
    {
        // Returns false at the first row that differs; a page with no unit panels or rows counts
        // as matching.
        for (auto* unit : page.blockView.unitPanels)
            for (auto* row : unit->sliderRows)
                if (row->wheelControl != on)
                    return false;
        return true;
    }
}

TEST (EditorShellLooks, MouseWheelToggleFollowsAndStoresTheInterfaceState)
{
    struct Case { juce::var stored; bool on; };
    // Absent, empty, 0 and "0" count as off; 1, "0.5" and "1" count as on, so any non-zero value,
    // numeric or as text, switches the option on.
    const Case cases[] = { { juce::var(), false }, { "", false }, { 0.0, false }, { "0", false },
                           { 1.0, true }, { "0.5", true }, { "1", true } };

    for (const auto& c : cases)
    {
        EditorHarness h;
        auto ui = h.processor->valueTreeState->state.getChildWithName ("uistate");
        ASSERT_TRUE (ui.isValid());
        // A void var stands for "no stored property", so the property is removed.
        if (c.stored.isVoid())
            ui.removeProperty ("mwtoslider", nullptr);
        else
            ui.setProperty ("mwtoslider", c.stored, nullptr);

        // The editor is opened after the state is set, so it starts from the stored value.
        h.open();
        auto& panel = *h.editor->mainPanel;
        EXPECT_EQ (panel.mouseWheelButton.getToggleState(), c.on) << c.stored.toString();
        EXPECT_TRUE (allRowsWheel (panel.seqPanel, c.on)) << c.stored.toString();
    }

    EditorHarness h;
    auto& panel = *h.editor->mainPanel;
    auto ui = h.processor->valueTreeState->state.getChildWithName ("uistate");
    // Two clicks turn the option on and then off; each click must update the button, every row and
    // the stored property as 1.0 or 0.0.
    for (bool expected : { true, false })
    {
        panel.mouseWheelButton.triggerClick();
        MessagePump::drain();
        EXPECT_EQ (panel.mouseWheelButton.getToggleState(), expected);
        EXPECT_TRUE (allRowsWheel (panel.seqPanel, expected));
        EXPECT_DOUBLE_EQ ((double) ui.getProperty ("mwtoslider"), expected ? 1.0 : 0.0);
    }
    EXPECT_EQ (panel.mouseWheelButton.getButtonText(), "Mouse Wheel > Slider Control");
}

TEST (EditorShellLooks, StoredMainTabSelectsATabAndIsKept)
{
    struct Case { juce::var stored; };
    // Every stored value, valid or not, must leave the editor on tab 0 showing the sequencer page,
    // and opening must not rewrite the stored property.
    const Case cases[] = { { 0 }, { "abc" }, { 1 }, { -1 }, { "7" }, { "" } };

    for (const auto& c : cases)
    {
        EditorHarness h;
        auto ui = h.processor->valueTreeState->state.getChildWithName ("uistate");
        ui.setProperty ("maintab", c.stored, nullptr);
        h.open();

        auto& tabs = h.editor->mainPanel->tabs;
        EXPECT_EQ (tabs.getCurrentTabIndex(), 0) << c.stored.toString();
        EXPECT_EQ (tabs.getCurrentContentComponent(), &h.editor->mainPanel->seqPanel);
        EXPECT_EQ (ui.getProperty ("maintab").toString(), c.stored.toString());
    }

    // Inside the editor a tab change is stored.
    EditorHarness h;
    auto ui = h.processor->valueTreeState->state.getChildWithName ("uistate");
    // A stored 5 is replaced by 0 once the tab change is reported.
    ui.setProperty ("maintab", 5, nullptr);
    h.editor->mainPanel->tabs.currentTabChanged (0, "SEQ");
    EXPECT_EQ ((int) ui.getProperty ("maintab"), 0);
}

TEST (EditorShellLooks, ScaleNamesReachThePage)
{
    EditorHarness h;
    juce::StringArray names;
    // The names N0 to N10 are distinct, so a list that is truncated or reordered would fail the
    // comparison.
    for (int i = 0; i < 11; ++i)
        names.add ("N" + juce::String (i));
    h.editor->mainPanel->setScaleNoteNames (names);
    // Each unit panel's first slider row must hold the same names list.
    for (auto* unit : h.editor->mainPanel->seqPanel.blockView.unitPanels)
        EXPECT_EQ (unit->sliderRows[0]->noteNames, names);
}
