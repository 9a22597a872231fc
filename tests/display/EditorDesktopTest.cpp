// The editor's desktop actions for real, on an X display: alerts and the
// plug-in menu appear, and the menu's choice runs its command.
#include <gtest/gtest.h>
#include "core/Qoktr2FreeAudioProcessor.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"

namespace juce
{
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    bool haveDisplay()
    {
        const char* d = std::getenv ("DISPLAY");
        return d != nullptr && *d != 0;
    }

    void pump (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (2);
    }

    juce::AlertWindow* findAlert()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
                return alert;
        return nullptr;
    }

    class EditorDesktop : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (! haveDisplay())
                GTEST_SKIP() << "needs an X display (run under xvfb-run)";

            processor = std::make_unique<Qoktr2FreeAudioProcessor>();
            processor->windowScale = 1.0f;
            editor = dynamic_cast<Qoktr2FreeAudioProcessorEditor*> (processor->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
            editor->setVisible (true);
            editor->toFront (true);
            pump (100);
        }

        void TearDown() override
        {
            juce::PopupMenu::dismissAllActiveMenus();
            while (auto* alert = findAlert())
                alert->exitModalState (0);
            pump (50);

            if (editor != nullptr)
            {
                processor->editorBeingDeleted (editor);
                delete editor;
            }
        }

        std::unique_ptr<Qoktr2FreeAudioProcessor> processor;
        Qoktr2FreeAudioProcessorEditor* editor = nullptr;
    };
}

TEST_F (EditorDesktop, AboutAndMissingFolderShowAlerts)
{
    struct Case { int command; juce::String folder; juce::String message; juce::String button; };
    const Case cases[] = {
        { QoMainMenuHandler::cmdAbout, {}, QoMainMenuHandler::getAboutText(), "close" },
        { QoMainMenuHandler::cmdOpenPresetFolder, "/nonexistent/qo-presets", "Preset folder not found", "ok" },
    };

    for (const auto& c : cases)
    {
        if (c.folder.isNotEmpty())
            processor->presetFolder = c.folder;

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

        alert->exitModalState (0);
        pump (100);
    }
}

TEST_F (EditorDesktop, MenuButtonOpensThePluginMenu)
{
    auto& menuButton = editor->mainPanel->menuPanel.buttons[QoPluginMenuPanel::menuButton];
    menuButton.triggerClick();
    pump (300);

    EXPECT_EQ (menuButton.getState(), juce::Button::buttonNormal);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    pump (100);

    // Dismissed without a choice: nothing ran.
    EXPECT_EQ (findAlert(), nullptr);
    EXPECT_EQ (editor->getWidth(), 969);
}
