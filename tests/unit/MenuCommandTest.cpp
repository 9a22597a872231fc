// The plug-in menu: its items as built, and every command run through a fake
// of the desktop actions.
#include <gtest/gtest.h>
#include "support/EditorHarness.h"
#include "support/MessagePump.h"
#include "editor/QoLinuxPlatformActions.h"

namespace
{
    struct Entry
    {
        int id;             // 0 for separators and sub-menus
        juce::String text;  // "-" for a separator
        bool ticked;
        bool hasSubMenu;
    };

    std::vector<Entry> flatten (const juce::PopupMenu& menu)
    {
        std::vector<Entry> entries;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            entries.push_back ({ item.itemID, item.isSeparator ? juce::String ("-") : item.text, item.isTicked,
                                 item.subMenu != nullptr });
            EXPECT_TRUE (item.isSeparator || item.isEnabled) << item.text;
        }
        return entries;
    }

    juce::File makeTempFolder (const juce::String& name)
    {
        auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                          .getChildFile ("qo-menu-test-" + juce::String::toHexString (juce::Random().nextInt64()))
                          .getChildFile (name);
        folder.createDirectory();
        return folder;
    }

    int parameterIndex (Qoktr2FreeAudioProcessor& p, const juce::String& id)
    {
        return p.parameterIds.indexOf (id);
    }
}

TEST (MenuCommands, PluginMenuItemsInOrder)
{
    QoMainMenuHandler handler;

    for (bool corner : { false, true })
    {
        const auto entries = flatten (handler.buildPluginMenu (corner));
        const std::vector<std::pair<int, const char*>> expected = {
            { 100000001, "Save" }, { 100000002, "Save as..." }, { 100000015, "Copy to Clipboard" },
            { 100000016, "Paste From Clipboard" }, { 0, "-" }, { 100000003, "Initialize All Param Values" },
            { 0, "-" }, { 100000006, "Set Preset Folder Location" }, { 100000007, "Open Preset Folder" },
            { 0, "-" }, { 100000018, "Use Corner Resizer" }, { 0, "Resize" }, { 0, "-" },
            { 100000014, "Reset Window Size" }, { 0, "-" }, { 100000008, "Visit QO-Plugins" },
            { 100000009, "Go to Manual Page" }, { 100000010, "Bug Report" }, { 0, "-" }, { 100000013, "About" }
        };

        ASSERT_EQ (entries.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (entries[i].id, expected[i].first) << i;
            EXPECT_EQ (entries[i].text, juce::String (expected[i].second)) << i;
            EXPECT_EQ (entries[i].hasSubMenu, entries[i].text == "Resize") << i;
            EXPECT_EQ (entries[i].ticked, corner && entries[i].id == 100000018) << i;
        }
    }

    // The "Resize" sub-menu: sixteen percentages in rising order.
    const auto menu = handler.buildPluginMenu (false);
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        if (it.getItem().subMenu == nullptr)
            continue;

        const auto items = flatten (*it.getItem().subMenu);
        ASSERT_EQ (items.size(), 16u);
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_EQ (items[(size_t) i].id, 100000019 + i);
            EXPECT_EQ (items[(size_t) i].text, juce::String (50 + 10 * i) + "%");
            EXPECT_FALSE (items[(size_t) i].ticked);
        }
    }
}

TEST (MenuCommands, MenuButtonShowsTheMenuUnderItAndRunsTheChoice)
{
    EditorHarness h;
    auto& menuButton = h.editor->mainPanel->menuPanel.buttons[QoPluginMenuPanel::menuButton];
    menuButton.setState (juce::Button::buttonDown);
    menuButton.triggerClick();
    MessagePump::drain();

    ASSERT_EQ (h.platform->menus.size(), 1u);
    const auto& shown = h.platform->menus[0];
    EXPECT_EQ (shown.options.getMinimumWidth(), 242);
    EXPECT_EQ (shown.options.getStandardItemHeight(), 29);
    EXPECT_EQ (shown.options.getMaximumNumColumns(), 16);
    EXPECT_EQ (shown.options.getTargetComponent(), &menuButton);
    EXPECT_EQ (menuButton.getState(), juce::Button::buttonNormal);

    // Dismissing runs nothing; a choice runs its command.
    shown.onResult (0);
    EXPECT_TRUE (h.platform->messages.empty());
    shown.onResult (QoMainMenuHandler::cmdAbout);
    ASSERT_EQ (h.platform->messages.size(), 1u);

    // A callback that arrives after the editor has gone does nothing.
    auto late = shown.onResult;
    h.close();
    late (QoMainMenuHandler::cmdAbout);
}

TEST (MenuCommands, CopyPutsTheStateTextOnTheClipboard)
{
    EditorHarness h;
    h.editor->menuItemSelected (QoMainMenuHandler::cmdCopyToClipboard);
    EXPECT_EQ (h.platform->clipboardWrites, 1);
    EXPECT_EQ (h.platform->clipboard, h.processor->getStateAsXmlText());
    EXPECT_TRUE (h.platform->clipboard.contains ("QOKTR2FREE"));
}

TEST (MenuCommands, PasteRestoresAValidStateAndIgnoresGarbage)
{
    EditorHarness h;
    auto& p = *h.processor;
    const auto swing = parameterIndex (p, "global_swg");
    ASSERT_GE (swing, 0);

    p.setParameterByIndex (swing, 1.5f);
    h.editor->menuItemSelected (QoMainMenuHandler::cmdCopyToClipboard);
    const auto copied = h.platform->clipboard;
    p.setParameterByIndex (swing, 0.5f);

    h.editor->stopTimer (Qoktr2FreeAudioProcessorEditor::scaleNamesTimer);
    h.editor->menuItemSelected (QoMainMenuHandler::cmdPasteFromClipboard);
    EXPECT_FLOAT_EQ (p.getParameterValue (swing), 1.5f);
    EXPECT_EQ (h.editor->getTimerInterval (Qoktr2FreeAudioProcessorEditor::scaleNamesTimer), 50);

    const juce::String garbage[] = { "", "not xml at all", "<QOKTR2FREE", "<QOKTR2FREE a=\"1\"><X", "<OTHER global_swg=\"0.0\"/>",
                                     copied.substring (0, copied.length() / 2) };
    for (const auto& text : garbage)
    {
        p.setPresetName ("Kept");
        const auto before = p.getStateAsXmlText();
        h.platform->clipboard = text;
        h.editor->stopTimer (Qoktr2FreeAudioProcessorEditor::scaleNamesTimer);
        h.editor->menuItemSelected (QoMainMenuHandler::cmdPasteFromClipboard);
        EXPECT_EQ (p.getStateAsXmlText(), before) << text.substring (0, 40);
        EXPECT_EQ (p.presetName.toString(), "Kept");
        EXPECT_EQ (h.editor->getTimerInterval (Qoktr2FreeAudioProcessorEditor::scaleNamesTimer), 50);
    }
}

TEST (MenuCommands, InitializeResetsValuesSnapshotsAndName)
{
    EditorHarness h;
    auto& p = *h.processor;
    const auto chainerSnap = parameterIndex (p, "bc_seqsnap");
    const auto chainerSize = parameterIndex (p, "bc_seqsize");
    const auto chainerStep1 = parameterIndex (p, "bc_stpblk1");
    const auto blockSnap = parameterIndex (p, "blk1_snap");
    const auto blockPitch = parameterIndex (p, "blk1_pitch_stp1");
    ASSERT_TRUE (chainerSnap >= 0 && chainerSize >= 0 && chainerStep1 >= 0 && blockSnap >= 0 && blockPitch >= 0);

    // Non-default patterns in snapshot 0 and in snapshot 3 of the chainer and
    // of block 1, which is left on snapshot 3.
    for (float snap : { 0.0f, 3.0f })
    {
        p.setParameterByIndex (chainerSnap, snap);
        p.setParameterByIndex (chainerSize, 5.0f);
        p.setParameterByIndex (chainerStep1, 2.0f);
        p.setParameterByIndex (blockSnap, snap);
        p.setParameterByIndex (blockPitch, 0.9f);
    }
    p.setRandomRange (0, 0.3f);
    p.setPresetName ("Bass");
    p.setLastPresetFile ("/tmp/Bass.zip");

    h.editor->menuItemSelected (QoMainMenuHandler::cmdInitialize);

    for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
        EXPECT_FLOAT_EQ (p.getParameterValue (i), p.parameterTable.getDefault (i)) << p.parameterIds[i];

    EXPECT_EQ (p.presetName.toString(), "init*");
    EXPECT_TRUE (p.getLastPresetFile().isEmpty());
    EXPECT_NEAR ((double) p.valueTreeState->state.getChildWithName ("uistate").getProperty ("rndrange1"), 0.3, 1.0e-6);
}

TEST (MenuCommands, InitializeResetsEveryStoredPatternOfEveryBlock)
{
    EditorHarness h;
    auto& p = *h.processor;
    const auto blockSnap = parameterIndex (p, "blk1_snap");
    const auto blockPitch = parameterIndex (p, "blk1_pitch_stp1");
    ASSERT_TRUE (blockSnap >= 0 && blockPitch >= 0);

    // Stored patterns that differ from the defaults in every snapshot of all
    // 8 blocks, and block 1 left on snapshot 4 through its parameters.
    for (auto& block : p.blockData)
    {
        for (auto& snap : block.snapshots)
        {
            snap.size = 6;
            snap.direction = 2;
            snap.pitch[2] = 9;
            snap.tie[5] = true;
            snap.velocity[1] = 0.2f;
        }
    }
    p.setParameterByIndex (blockSnap, 4.0f);
    p.setParameterByIndex (blockPitch, 5.0f);

    h.editor->menuItemSelected (QoMainMenuHandler::cmdInitialize);

    const Qoktr2FreeAudioProcessor fresh;
    for (size_t b = 0; b < p.blockData.size(); ++b)
    {
        EXPECT_EQ (p.blockData[b].currentSnapshot.load(), 0) << "block " << b;
        for (size_t s = 0; s < (size_t) BlockData::numSnapshots; ++s)
        {
            const auto& got = p.blockData[b].snapshots[s];
            const auto& want = fresh.blockData[b].snapshots[s];
            EXPECT_EQ (got.size.load(), want.size.load()) << "block " << b << " snapshot " << s;
            EXPECT_EQ (got.direction.load(), want.direction.load()) << "block " << b << " snapshot " << s;
            for (size_t i = 0; i < (size_t) BlockSnapshot::numSteps; ++i)
            {
                EXPECT_EQ (got.pitch[i].load(), want.pitch[i].load()) << "block " << b << " snapshot " << s;
                EXPECT_EQ (got.tie[i].load(), want.tie[i].load()) << "block " << b << " snapshot " << s;
                EXPECT_EQ (got.velocity[i].load(), want.velocity[i].load()) << "block " << b << " snapshot " << s;
            }
        }
    }

    // Recalling another snapshot afterwards brings back defaults, not the old pattern.
    p.setParameterByIndex (blockSnap, 4.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (blockPitch), p.parameterTable.getDefault (blockPitch));
    EXPECT_FLOAT_EQ (p.getParameterValue (parameterIndex (p, "blk1_pitch_stp3")), 0.0f);
}

TEST (MenuCommands, SetPresetFolderLetsTheUserChoose)
{
    EditorHarness h;
    auto& p = *h.processor;
    const auto chosen = makeTempFolder ("Chosen");
    int launches = 0;
    p.launchFolderChooser = [&] (const juce::File&, std::function<void (const juce::File&)> onChosen)
    {
        ++launches;
        onChosen (chosen);
    };

    h.editor->menuItemSelected (QoMainMenuHandler::cmdSetPresetFolder);
    EXPECT_EQ (launches, 1);
    EXPECT_EQ (p.presetFolder.toString(), chosen.getFullPathName());
    chosen.getParentDirectory().deleteRecursively();
}

TEST (MenuCommands, OpenPresetFolderOpensOnlyAnExistingDirectory)
{
    const auto base = makeTempFolder ("Presets");
    const auto shellName = base.getChildFile ("$(touch pwned)");
    shellName.createDirectory();
    const auto plainFile = base.getChildFile ("run-me.sh");
    plainFile.replaceWithText ("#!/bin/sh\ntouch pwned\n", false, false, "\n");
    plainFile.setExecutePermission (true);

    struct Case { juce::String folderText; bool opens; bool alerts; };
    const Case cases[] = {
        { base.getFullPathName(), true, false },
        { shellName.getFullPathName(), true, false },
        { "", false, false },
        { base.getChildFile ("missing").getFullPathName(), false, true },
        { plainFile.getFullPathName(), false, true },
        { "relative/folder", false, true },
    };

    for (const auto& c : cases)
    {
        EditorHarness h;
        h.processor->presetFolder = c.folderText;
        h.editor->menuItemSelected (QoMainMenuHandler::cmdOpenPresetFolder);

        ASSERT_EQ (h.platform->openedFolders.size(), c.opens ? 1 : 0) << c.folderText;
        if (c.opens)
        {
            EXPECT_EQ (h.platform->openedFolders[0].getFullPathName(), c.folderText);
        }

        ASSERT_EQ (h.platform->messages.size(), c.alerts ? 1u : 0u) << c.folderText;
        if (c.alerts)
        {
            EXPECT_EQ (h.platform->messages[0].message, "Preset folder not found");
            EXPECT_EQ (h.platform->messages[0].button, "ok");
            EXPECT_TRUE (h.platform->messages[0].title.isEmpty());
            EXPECT_EQ (h.platform->messages[0].associated, h.editor);
        }
    }

    base.getParentDirectory().deleteRecursively();
}

TEST (MenuCommands, FolderOpenerGetsTheFolderAsOneArgumentWithoutAShell)
{
    const auto base = makeTempFolder ("Opener");
    const auto folder = base.getChildFile ("$(touch pwned)");
    folder.createDirectory();
    const auto record = base.getChildFile ("argument.txt");
    const auto opener = base.getChildFile ("fake-opener");
    opener.replaceWithText ("#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record.getFullPathName() + "'\n",
                       false, false, "\n");
    opener.setExecutePermission (true);

    QoLinuxPlatformActions actions (opener.getFullPathName());
    EXPECT_FALSE (actions.openFolder (base.getChildFile ("missing")));
    EXPECT_FALSE (actions.openFolder (opener)); // a file, even an executable one, is no folder
    ASSERT_TRUE (actions.openFolder (folder));

    // The opener runs as a process of its own: wait for what it writes.
    const auto deadline = juce::Time::getMillisecondCounter() + 30000;
    while (record.getSize() == 0 && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep (10);

    EXPECT_EQ (record.loadFileAsString(), "1|" + folder.getFullPathName());
    EXPECT_FALSE (base.getChildFile ("pwned").exists());
    EXPECT_FALSE (folder.getChildFile ("pwned").exists());
    EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("pwned").exists());
    base.getParentDirectory().deleteRecursively();
}

TEST (MenuCommands, UseCornerResizerTogglesAndSaves)
{
    EditorHarness h;
    auto& p = *h.processor;
    const auto settingsFile = PluginSettingState::getSettingsFileOptions().getDefaultFile();

    for (bool expected : { false, true })
    {
        settingsFile.deleteFile();
        h.editor->stopTimer (Qoktr2FreeAudioProcessorEditor::storeSizeTimer);
        h.editor->menuItemSelected (QoMainMenuHandler::cmdUseCornerResizer);
        EXPECT_EQ (p.useCornerResizer, expected);
        EXPECT_TRUE (settingsFile.existsAsFile());
        EXPECT_TRUE (h.editor->isTimerRunning (Qoktr2FreeAudioProcessorEditor::storeSizeTimer));
        // The resizer itself changes only when the editor is next opened.
        EXPECT_TRUE (h.editor->isResizable());
    }
}

TEST (MenuCommands, WebLinksAndAbout)
{
    EditorHarness h;
    h.editor->menuItemSelected (QoMainMenuHandler::cmdVisitWebsite);
    h.editor->menuItemSelected (QoMainMenuHandler::cmdManualPage);
    h.editor->menuItemSelected (QoMainMenuHandler::cmdBugReport);
    ASSERT_EQ (h.platform->openedLinks.size(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE (h.platform->openedLinks[i].startsWith ("https://")) << h.platform->openedLinks[i];
        EXPECT_EQ (h.platform->openedLinks[i], h.editor->webLinks[i].getURL().toString (true));
    }
    EXPECT_NE (h.platform->openedLinks[0], h.platform->openedLinks[1]);
    EXPECT_NE (h.platform->openedLinks[1], h.platform->openedLinks[2]);

    h.editor->menuItemSelected (QoMainMenuHandler::cmdAbout);
    ASSERT_EQ (h.platform->messages.size(), 1u);
    EXPECT_TRUE (h.platform->messages[0].title.isEmpty());
    EXPECT_TRUE (h.platform->messages[0].message.contains ("QO-KTR2 free"));
    EXPECT_TRUE (h.platform->messages[0].message.contains ("QO-Plugins"));
    EXPECT_EQ (h.platform->messages[0].button, "close");
    EXPECT_EQ (h.platform->messages[0].associated, h.editor);
}

TEST (MenuCommands, UnknownAndNegativeIdsChangeNothing)
{
    EditorHarness h;
    const auto before = h.processor->getStateAsXmlText();
    for (int id : { -1, -100000001, 100000004, 100000099 })
        h.editor->menuItemSelected (id);
    EXPECT_EQ (h.processor->getStateAsXmlText(), before);
    EXPECT_TRUE (h.platform->messages.empty());
    EXPECT_EQ (h.editor->getWidth(), 969);
}
