// Presets from the editor: the menu's Save and Save as, the top bar's preset
// browser, previous and next, and dropping a preset file.
#include <gtest/gtest.h>
#include "support/EditorHarness.h"
#include "support/MessagePump.h"

namespace
{
    // Each test gets a fresh harness and a newly created directory under the home folder as its
    // preset folder; the current preset file and last save folder are reset so choosers start from
    // that directory, and TearDown removes it with everything in it.
    class EditorPresets : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Asking for a child name that does not exist yet keeps leftovers from earlier runs
            // from being reused.
            folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                         .getNonexistentChildFile ("qo-editor-presets", {}, false);
            ASSERT_TRUE (folder.createDirectory());
            h.processor->presetFolder = folder.getFullPathName();
            h.processor->setLastPresetFile ({});
            h.processor->lastSaveFolder = {};
            // Swing is the marker value: each saved preset gets its own swing, so the value read
            // back tells which preset was loaded.
            swing = h.processor->parameterIds.indexOf ("global_swg");
            ASSERT_GE (swing, 0);
        }

        void TearDown() override { folder.deleteRecursively(); }

        QoPluginMenuPanel& bar() { return h.editor->mainPanel->menuPanel; }

        // Saves the current values through "Save as..." and the chooser.
        juce::File saveAs (const juce::String& name, float swingValue)
        {
            h.processor->setParameterByIndex (swing, swingValue);
            const auto before = h.platform->choosers.size();
            h.editor->menuItemSelected (QoMainMenuHandler::cmdSaveAs);
            EXPECT_EQ (h.platform->choosers.size(), before + 1);
            h.platform->choosers.back().onChosen (folder.getChildFile (name));
            return folder.getChildFile (name + ".zip");
        }

        EditorHarness h;
        juce::File folder;
        int swing = -1;
    };
}

TEST_F (EditorPresets, SaveAsAsksForAFileAndWritesThePreset)
{
    h.editor->menuItemSelected (QoMainMenuHandler::cmdSaveAs);
    ASSERT_EQ (h.platform->choosers.size(), 1u);
    const auto& chooser = h.platform->choosers[0];
    EXPECT_EQ (chooser.title, "save preset as...");
    EXPECT_EQ (chooser.start, folder);
    EXPECT_EQ (chooser.patterns, "*.qopreset; *.zip");
    EXPECT_NE (chooser.flags & juce::FileBrowserComponent::saveMode, 0);
    EXPECT_NE (chooser.flags & juce::FileBrowserComponent::warnAboutOverwriting, 0);

    // Cancelling writes nothing.
    chooser.onChosen ({});
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    const auto archive = saveAs ("Bass1", 1.5f);
    EXPECT_TRUE (archive.existsAsFile());
    EXPECT_EQ (h.processor->getLastPresetFile(), archive.getFullPathName());
    // The preset button's text is checked only after pending messages are pumped.
    MessagePump::drain();
    EXPECT_EQ (bar().buttons[QoPluginMenuPanel::presetButton].getButtonText(), "Bass1");

    // Without a current file, "Save" asks for a name too.
    h.processor->setLastPresetFile ({});
    h.editor->menuItemSelected (QoMainMenuHandler::cmdSave);
    EXPECT_EQ (h.platform->choosers.size(), 3u);
    EXPECT_TRUE (h.platform->questions.empty());
}

TEST_F (EditorPresets, SaveOverTheCurrentPresetAsksFirst)
{
    // The saved bytes are kept, and swing is then changed, so a real overwrite yields a file with
    // different bytes.
    const auto archive = saveAs ("Lead", 1.5f);
    juce::MemoryBlock savedBytes;
    ASSERT_TRUE (archive.loadFileAsData (savedBytes));
    h.processor->setParameterByIndex (swing, 0.25f);

    // Declining comes first: the question count goes 1 then 2, the bytes stay equal after "no" and
    // differ after "yes".
    for (bool yes : { false, true })
    {
        bar().buttons[QoPluginMenuPanel::saveButton].triggerClick();
        MessagePump::drain();
        ASSERT_EQ (h.platform->questions.size(), yes ? 2u : 1u);
        const auto& question = h.platform->questions.back();
        EXPECT_EQ (question.message, "Overwrite existing file?");
        EXPECT_EQ (question.first, "yes");
        EXPECT_EQ (question.second, "no");
        question.onAnswer (yes);
        juce::MemoryBlock nowBytes;
        ASSERT_TRUE (archive.loadFileAsData (nowBytes));
        EXPECT_EQ (nowBytes == savedBytes, ! yes);
    }

    // The saved value comes back from the file.
    h.processor->setParameterByIndex (swing, 1.0f);
    // Dropping the archive must restore 0.25, the value written by the accepted overwrite, not the
    // 1.0 set just before.
    h.editor->filesDropped ({ archive.getFullPathName() }, 0, 0);
    EXPECT_FLOAT_EQ (h.processor->getParameterValue (swing), 0.25f);
}

TEST_F (EditorPresets, PreviousAndNextStepThroughTheFolder)
{
    // Swing values 0.25, 0.5 and 0.75 identify A, B and C; the table below expects stepping in
    // that name order.
    const auto a = saveAs ("A", 0.25f);
    const auto b = saveAs ("B", 0.5f);
    const auto c = saveAs ("C", 0.75f);
    // Clearing the current file tests where "next" starts when no preset is loaded.
    h.processor->setLastPresetFile ({});

    struct Step { int button; float swingValue; juce::File file; };
    const Step steps[] = {
        { QoPluginMenuPanel::nextButton, 0.25f, a },     // no current file: next gives the first
        { QoPluginMenuPanel::nextButton, 0.5f, b },
        { QoPluginMenuPanel::nextButton, 0.75f, c },
        { QoPluginMenuPanel::nextButton, 0.25f, a },     // wraps to the first
        { QoPluginMenuPanel::previousButton, 0.75f, c }, // and back to the last
        { QoPluginMenuPanel::previousButton, 0.5f, b },
    };

    for (const auto& step : steps)
    {
        // The click runs synchronously, so the 50 ms timer that the load starts
        // is checked before any message pumping could let it fire and stop.
        bar().buttons[step.button].onClick();
        EXPECT_TRUE (h.editor->isTimerRunning (Qoktr2FreeAudioProcessorEditor::presetLoadedTimer));
        MessagePump::drain();
        EXPECT_FLOAT_EQ (h.processor->getParameterValue (swing), step.swingValue) << step.file.getFileName();
        EXPECT_EQ (h.processor->getLastPresetFile(), step.file.getFullPathName());
        EXPECT_EQ (bar().buttons[QoPluginMenuPanel::presetButton].getButtonText(),
                   step.file.getFileNameWithoutExtension());
    }
}

TEST_F (EditorPresets, PresetButtonShowsTheFolderMenuAndLoadsTheChoice)
{
    saveAs ("A", 0.25f);
    const auto b = saveAs ("B", 0.5f);
    auto& presetButton = bar().buttons[QoPluginMenuPanel::presetButton];

    // The button is held down before the click; after the menu shows it must be back in its normal
    // state.
    presetButton.setState (juce::Button::buttonDown);
    presetButton.triggerClick();
    MessagePump::drain();
    ASSERT_EQ (h.platform->menus.size(), 1u);
    const auto& shown = h.platform->menus[0];
    EXPECT_EQ (shown.options.getMinimumWidth(), 222);
    EXPECT_EQ (shown.options.getStandardItemHeight(), 29);
    EXPECT_EQ (shown.options.getMaximumNumColumns(), 8);
    EXPECT_EQ (shown.options.getTargetComponent(), &presetButton);
    EXPECT_EQ (presetButton.getState(), juce::Button::buttonNormal);

    int idOfB = 0;
    // The ID for "B" is looked up by its text rather than assumed, and must be positive to be a
    // real item.
    for (juce::PopupMenu::MenuItemIterator it (shown.menu); it.next();)
        if (it.getItem().text == "B")
            idOfB = it.getItem().itemID;
    ASSERT_GT (idOfB, 0);

    h.processor->setParameterByIndex (swing, 1.0f);
    // Result 0 means the menu was dismissed, so swing stays at 1.0; choosing B then loads 0.5 and
    // makes B the current file.
    shown.onResult (0);
    EXPECT_FLOAT_EQ (h.processor->getParameterValue (swing), 1.0f);
    shown.onResult (idOfB);
    EXPECT_FLOAT_EQ (h.processor->getParameterValue (swing), 0.5f);
    EXPECT_EQ (h.processor->getLastPresetFile(), b.getFullPathName());

    // An empty preset folder setting shows no menu.
    h.processor->presetFolder = juce::String();
    presetButton.triggerClick();
    MessagePump::drain();
    EXPECT_EQ (h.platform->menus.size(), 1u);
}

TEST_F (EditorPresets, DroppingAPresetLoadsOnlyAnExactZip)
{
    const auto archive = saveAs ("Drop", 0.25f);
    const auto upper = folder.getChildFile ("Drop.ZIP");
    ASSERT_TRUE (archive.copyFileTo (upper));

    // Judged by these cases, only the first dropped path decides: ".ZIP" in upper case alone does
    // not load, a ".txt" first blocks the exact archive after it, and the exact archive first
    // loads.
    struct Case { juce::StringArray files; bool loads; };
    const Case cases[] = {
        { { upper.getFullPathName() }, false },
        { { folder.getChildFile ("x.txt").getFullPathName(), archive.getFullPathName() }, false },
        { { archive.getFullPathName(), upper.getFullPathName() }, true },
    };

    for (const auto& c : cases)
    {
        // Swing is reset to 1.0 before every drop, so a load shows as 0.25.
        h.processor->setParameterByIndex (swing, 1.0f);
        h.editor->filesDropped (c.files, 5, 5);
        EXPECT_FLOAT_EQ (h.processor->getParameterValue (swing), c.loads ? 0.25f : 1.0f)
            << c.files.joinIntoString (",");
    }
}
