// The top bar: its ten buttons, their layout, the live preset name and the
// buttons' actions.
#include <gtest/gtest.h>
#include "support/EditorHarness.h"
#include "support/MessagePump.h"

namespace
{
    using Rect = juce::Rectangle<int>;

    // The reference is taken again after each reopen, because opening the harness builds a new
    // editor.
    QoPluginMenuPanel& topBar (EditorHarness& h) { return h.editor->mainPanel->menuPanel; }

    juce::Image render (juce::Component& c)
    {
        // Renders c and its children at scale 1 for pixel comparison.
        return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    }

    bool sameImage (const juce::Image& a, const juce::Image& b)
    {
        // Images of different size never compare equal; otherwise each pixel is compared.
        if (a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }
}

TEST (TopBar, ButtonsTextsIdsTooltipsAndEdges)
{
    struct Case { const char* text; const char* id; const char* tooltip; int edges; bool clickable; };
    using B = juce::Button;
    // Entries 0 to 7 are the panel's buttons array and entries 8 and 9 its undoRedoButtons. The
    // version and edition buttons take no clicks, for themselves or their children.
    const Case cases[] = {
        { "ver 1.6.0", "", "", B::ConnectedOnRight, false },
        { "Free", "", "", B::ConnectedOnLeft | B::ConnectedOnRight, false },
        { "Menu", "menu", "Menu  :  opens the plugin menu", B::ConnectedOnLeft, true },
        { "Preset", "preset", "Preset  :  ", B::ConnectedOnRight, true },
        { "<", "preset_left", "Preset Select Arrow  :  ", B::ConnectedOnLeft | B::ConnectedOnRight, true },
        { "<", "preset_right", "Preset Select Arrow  :  ", B::ConnectedOnLeft | B::ConnectedOnRight, true },
        { "Save", "save", "Save  :  overwrites current active preset", B::ConnectedOnLeft | B::ConnectedOnRight, true },
        { "Save as", "saveas", "Save as  :  creats a preset with a new name", B::ConnectedOnLeft, true },
        { "Undo", "undo", "Undo  :  negates the last edit", B::ConnectedOnRight, true },
        { "Redo", "redo", "Redo  :  negates the last redo", B::ConnectedOnLeft, true },
    };

    QoPluginMenuPanel bar;
    for (int i = 0; i < 10; ++i)
    {
        auto& button = i < 8 ? bar.buttons[i] : bar.undoRedoButtons[i - 8];
        const auto& c = cases[i];
        EXPECT_EQ (button.getButtonText(), juce::String (c.text)) << i;
        EXPECT_EQ (button.getComponentID(), juce::String (c.id)) << i;
        EXPECT_EQ (button.getTooltip(), juce::String (c.tooltip)) << i;
        EXPECT_EQ (button.getConnectedEdgeFlags(), c.edges) << i;
        // Both flags start as true so a value of false can only come from
        // getInterceptsMouseClicks.
        bool self = true, children = true;
        button.getInterceptsMouseClicks (self, children);
        EXPECT_EQ (self, c.clickable) << i;
        if (! c.clickable)
        {
            EXPECT_FALSE (children) << i;
        }
        EXPECT_EQ (button.getParentComponent(), &bar) << i;
        EXPECT_TRUE (button.isVisible()) << i;
    }
    EXPECT_TRUE (bar.isOpaque());
}

TEST (TopBar, LayoutAt100And200Percent)
{
    // The 200 % areas are not simply double the 100 % ones; for example, the bar is 1072 wide
    // rather than 1074.
    struct Case { float scale; Rect bar; Rect areas[10]; };
    const Case cases[] = {
        { 1.0f, { 168, 7, 537, 21 },
          { { 2, 1, 59, 19 }, { 61, 1, 67, 19 }, { 128, 1, 31, 19 }, { 177, 1, 148, 19 }, { 325, 1, 14, 19 },
            { 339, 1, 14, 19 }, { 353, 1, 36, 19 }, { 389, 1, 48, 19 }, { 463, 2, 34, 18 }, { 497, 2, 34, 18 } } },
        { 2.0f, { 338, 14, 1072, 43 },
          { { 2, 1, 118, 41 }, { 120, 1, 134, 41 }, { 254, 1, 62, 41 }, { 352, 1, 295, 41 }, { 647, 1, 28, 41 },
            { 675, 1, 28, 41 }, { 703, 1, 72, 41 }, { 775, 1, 95, 41 }, { 925, 2, 69, 40 }, { 994, 2, 69, 40 } } },
    };

    EditorHarness h;
    for (const auto& c : cases)
    {
        // The editor is closed before windowScale changes and reopened so it is laid out at the
        // new scale.
        h.close();
        h.processor->windowScale = c.scale;
        h.open();
        auto& bar = topBar (h);
        EXPECT_EQ (bar.getBounds(), c.bar) << c.scale;

        for (int i = 0; i < 10; ++i)
        {
            auto& button = i < 8 ? bar.buttons[i] : bar.undoRedoButtons[i - 8];
            EXPECT_EQ (button.getBounds(), c.areas[i]) << "scale " << c.scale << " button " << i;
            // Only the next button is mirrored, in place.
            const auto shown = button.getBoundsInParent();
            EXPECT_EQ (shown, c.areas[i]) << "scale " << c.scale << " button " << i;
            EXPECT_EQ (button.isTransformed(), i == QoPluginMenuPanel::nextButton) << i;
        }

        // The mirror maps the next button's left edge onto its right edge.
        auto& next = bar.buttons[QoPluginMenuPanel::nextButton];
        // A point one pixel inside the next button's left edge maps to about the last local
        // column, which shows a horizontal mirror.
        const auto leftEdge = next.getLocalPoint (&bar, juce::Point<int> (next.getX() + 1, next.getY() + 2));
        EXPECT_NEAR (leftEdge.x, next.getWidth() - 1, 1);
    }
}

TEST (TopBar, ShowsThePresetNameLive)
{
    EditorHarness h;
    auto& preset = topBar (h).buttons[QoPluginMenuPanel::presetButton];
    auto& p = *h.processor;

    // The names include texts of other top-bar buttons, which must still appear as plain preset
    // names.
    const juce::String names[] = { "Bass", "Undo", "Menu", "<", "Lead 2*" };
    for (const auto& name : names)
    {
        p.setPresetName (name);
        // The name reaches the button asynchronously, so messages are pumped before each check.
        MessagePump::drain();
        EXPECT_EQ (preset.getButtonText(), name);
    }

    // An empty name leaves the shown name.
    p.setPresetName ({});
    MessagePump::drain();
    EXPECT_EQ (preset.getButtonText(), "Lead 2*");

    h.editor->menuItemSelected (QoMainMenuHandler::cmdInitialize);
    MessagePump::drain();
    // Initialising gives the name "init*".
    EXPECT_EQ (preset.getButtonText(), "init*");

    // A reopened editor shows the current name at once.
    h.open();
    EXPECT_EQ (topBar (h).buttons[QoPluginMenuPanel::presetButton].getButtonText(), "init*");
}

TEST (TopBar, APresetNamedLikeAnIconButtonShowsItsName)
{
    EditorHarness h;
    auto& bar = topBar (h);
    auto& preset = bar.buttons[QoPluginMenuPanel::presetButton];
    auto& undo = bar.undoRedoButtons[QoPluginMenuPanel::undoButton];

    // The Preset button with the text "Undo" and a button of the same size
    // drawn as the undo icon must not look alike.
    juce::TextButton iconButton ("Undo");
    iconButton.setComponentID ("undo");
    iconButton.setLookAndFeel (&bar.presetButtonLook.get());
    // Copying the preset button's colours, edges and size leaves the component ID as the only
    // difference between the two buttons.
    for (auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                     juce::TextButton::textColourOnId, juce::TextButton::textColourOffId })
        iconButton.setColour (id, preset.findColour (id));
    iconButton.setConnectedEdges (preset.getConnectedEdgeFlags());
    iconButton.setBounds (preset.getLocalBounds());

    h.processor->setPresetName ("Undo");
    MessagePump::drain();
    ASSERT_EQ (preset.getButtonText(), "Undo");

    juce::TextButton textButton ("Undo");
    textButton.setComponentID ("preset");
    textButton.setLookAndFeel (&bar.presetButtonLook.get());
    for (auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                     juce::TextButton::textColourOnId, juce::TextButton::textColourOffId })
        textButton.setColour (id, preset.findColour (id));
    textButton.setConnectedEdges (preset.getConnectedEdgeFlags());
    textButton.setBounds (preset.getLocalBounds());

    EXPECT_TRUE (sameImage (render (preset), render (textButton)));
    EXPECT_FALSE (sameImage (render (preset), render (iconButton)));

    QoShellIcons::Icon icon {};
    float inset = 0.0f;
    // The preset button gets no icon despite its text, while the real undo button does.
    EXPECT_FALSE (QoCLAF_PresetButton::getIconFor (preset, icon, inset));
    EXPECT_TRUE (QoCLAF_PresetButton::getIconFor (undo, icon, inset));

    // Detaches the borrowed look before the buttons are destroyed.
    iconButton.setLookAndFeel (nullptr);
    textButton.setLookAndFeel (nullptr);
}

TEST (TopBar, UndoAndRedoStepThroughTheHistory)
{
    EditorHarness h;
    auto& p = *h.processor;
    auto& bar = topBar (h);
    const auto swing = p.parameterIds.indexOf ("global_swg");
    ASSERT_GE (swing, 0);

    // Nothing to undo or redo: nothing changes.
    p.undoManager.clearUndoHistory();
    const auto before = p.getParameterValue (swing);
    bar.undoRedoButtons[QoPluginMenuPanel::undoButton].triggerClick();
    bar.undoRedoButtons[QoPluginMenuPanel::redoButton].triggerClick();
    MessagePump::drain();
    EXPECT_FLOAT_EQ (p.getParameterValue (swing), before);

    // The transaction boundaries make the swing change exactly one undo step.
    p.undoManager.beginNewTransaction();
    p.setParameterByIndex (swing, 1.75f);
    p.valueTreeState->copyState(); // lets the parameter tree record the change
    p.undoManager.beginNewTransaction();

    bar.undoRedoButtons[QoPluginMenuPanel::undoButton].triggerClick();
    MessagePump::drain();
    EXPECT_FLOAT_EQ (p.getParameterValue (swing), before);

    bar.undoRedoButtons[QoPluginMenuPanel::redoButton].triggerClick();
    MessagePump::drain();
    EXPECT_FLOAT_EQ (p.getParameterValue (swing), 1.75f);

    // The editor's own forward does the same.
    h.editor->undoOrRedo (false);
    EXPECT_FLOAT_EQ (p.getParameterValue (swing), before);
    h.editor->undoOrRedo (true);
    EXPECT_FLOAT_EQ (p.getParameterValue (swing), 1.75f);
}

TEST (TopBar, VersionAndEditionIgnoreClicks)
{
    EditorHarness h;
    auto& bar = topBar (h);
    auto& version = bar.buttons[QoPluginMenuPanel::versionButton];
    const auto centre = version.getBounds().getCentre();
    // The version button does not intercept clicks, so the component found at its centre is
    // something else and its state stays normal.
    EXPECT_NE (bar.getComponentAt (centre), &version);
    EXPECT_EQ (version.getState(), juce::Button::buttonNormal);
}
