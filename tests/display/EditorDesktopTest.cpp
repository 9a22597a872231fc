// The editor's desktop actions for real, on an X display: alerts and the
// plug-in menu appear, and the menu's choice runs its command.
#include <gtest/gtest.h>
#include "display/DesktopEditorFixture.h"

namespace
{
    // Alerts appear as top-level desktop components, so the first AlertWindow among them is the
    // one the editor opened.
    juce::AlertWindow* findAlert()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                return alert;
        return nullptr;
    }

    class EditorDesktop : public DesktopEditorFixture
    {
    protected:
        void SetUp() override
        {
            openEditor (100);
        }

        void TearDown() override
        {
            // Closes any menu and every alert that a failed check left open, then pumps, so those
            // windows are handled before the base TearDown deletes the editor.
            juce::PopupMenu::dismissAllActiveMenus();
            while (auto* alert = findAlert())
                alert->exitModalState (0);
            pump (50);

            DesktopEditorFixture::TearDown();
        }
    };
}

TEST_F (EditorDesktop, AboutAndMissingFolderShowAlerts)
{
    // Each case holds a menu command, an optional preset folder to set first, the message printed
    // on failure, and the text expected on the alert's only button.
    struct Case { int command; juce::String folder; juce::String message; juce::String button; };
    const Case cases[] = {
        { QoMainMenuHandler::cmdAbout, {}, QoMainMenuHandler::getAboutText(), "close" },
        { QoMainMenuHandler::cmdOpenPresetFolder, "/nonexistent/qo-presets", "Preset folder not found", "ok" },
    };

    for (const auto& c : cases)
    {
        if (c.folder.isNotEmpty())
            processor->presetFolder = c.folder;

        // Calls the editor's menu handler directly, the same path a menu choice takes; the pump
        // lets the alert come up.
        editor->menuItemSelected (c.command);
        pump (200);

        auto* alert = findAlert();
        ASSERT_NE (alert, nullptr) << c.message;
        EXPECT_EQ (alert->getNumButtons(), 1);
        bool found = false;
        for (auto* child : alert->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*> (child))
                found = found || b->getButtonText() == c.button;
        EXPECT_TRUE (found) << c.button;

        // The alert is closed before the next case, so findAlert cannot return the previous case's
        // window.
        alert->exitModalState (0);
        pump (100);
    }
}

TEST_F (EditorDesktop, MenuButtonOpensThePluginMenu)
{
    auto& menuButton = editor->mainPanel->menuPanel.buttons[QoPluginMenuPanel::menuButton];
    menuButton.triggerClick();
    // The popup menu is shown through the message queue, so it needs pumping before it exists.
    pump (300);

    EXPECT_EQ (menuButton.getState(), juce::Button::buttonNormal);
    // dismissAllActiveMenus returns true only when a menu was open, which shows that the click
    // opened one.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pump (100);

    // Dismissed without a choice: nothing ran.
    EXPECT_EQ (findAlert(), nullptr);
    EXPECT_EQ (editor->getWidth(), 969);
}
