/*
 * Tests how PluginSettingState reads, writes and checks its per-user settings file, a JUCE
 * PropertiesFile found through the state's own file options. The helpers write that file directly,
 * as another instance would, and parse its XML to see exactly which keys a save stored. The
 * fixture deletes the file before and after each test, so each test starts with no stored
 * settings. Between them the tests cover the defaults, round trips through a new instance, range
 * limits on the scale, the window-size rules, saves that happen at once on change, the
 * modified-preset mark and the injectable folder chooser.
 */
#include <gtest/gtest.h>
#include "core/PluginSettingState.h"

namespace
{
// Resolves the path from the same options the state uses, so the tests and the code under test
// always look at one file.
juce::File settingsFile()
{
    return PluginSettingState::getSettingsFileOptions().getDefaultFile();
}

// Writes a settings file the way another instance would.
void storeSettings (const juce::StringPairArray& values)
{
    // The old file is removed first, so the saved file holds only the given keys. With an empty
    // array, this writes a file that exists but has no keys.
    settingsFile().deleteFile();
    juce::PropertiesFile file (PluginSettingState::getSettingsFileOptions());
    for (auto& key : values.getAllKeys())
        file.setValue (key, values[key]);
    // In a void helper, a fatal gtest failure only returns from this helper; the calling test
    // carries on.
    ASSERT_TRUE (file.save());
}

// The stored keys of the settings file, in file order, with their values.
std::vector<std::pair<juce::String, juce::String>> readStoredKeys()
{
    std::vector<std::pair<juce::String, juce::String>> result;
    // parseXML gives null for a missing or unreadable file, which leaves the result empty. Each
    // VALUE element holds one key in its name and val attributes.
    if (auto xml = juce::parseXML (settingsFile()))
        for (auto* e : xml->getChildWithTagNameIterator ("VALUE"))
            result.emplace_back (e->getStringAttribute ("name"), e->getStringAttribute ("val"));
    return result;
}

class SettingsFile : public ::testing::Test
{
protected:
    void SetUp() override { settingsFile().deleteFile(); }
    void TearDown() override { settingsFile().deleteFile(); }
};
} // namespace

TEST_F (SettingsFile, LivesUnderTheTemporaryHomeNamedAfterThePlugin)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    // The test stops here unless the home directory has been redirected under /tmp, so a real
    // user's settings are never deleted.
    ASSERT_TRUE (home.getFullPathName().startsWith ("/tmp/")) << "tests must not touch the real home";
    EXPECT_EQ (settingsFile(), home.getChildFile ("QO-Plugins").getChildFile ("QO-KTR2 free.ini"));
    EXPECT_TRUE (PluginSettingState::getDefaultPresetFolder().isAChildOf (home));
}

TEST_F (SettingsFile, WithoutAFileGivesTheDefaultsAndTheFirstSaveWritesAllSevenKeys)
{
    PluginSettingState s;
    // The constructor reads nothing: the folder stays empty until loadSettings, though the preset
    // name already has its default.
    EXPECT_TRUE (s.presetFolder.toString().isEmpty()) << "the file is not read before loadSettings";
    EXPECT_EQ (s.presetName.toString(), juce::String ("Preset"));
    EXPECT_FALSE (s.restoringState);

    s.loadSettings();
    const auto documents = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    EXPECT_EQ (s.presetFolder.toString(), documents.getChildFile ("QO-Plugins/QO-KTR2_free").getFullPathName());
    EXPECT_EQ (s.tindra3PresetFolder, documents.getChildFile ("QO-Plugins/QO-Tindra3").getFullPathName());
    EXPECT_EQ (s.getWindowSize().width, 678);
    EXPECT_EQ (s.getWindowSize().height, 516);
    EXPECT_FLOAT_EQ (s.windowScale, 1.0f);
    EXPECT_TRUE (s.useCornerResizer);
    EXPECT_FALSE (s.openGlOnOff);
    // loadSettings fills in defaults but does not create the file; only an explicit save does.
    EXPECT_FALSE (settingsFile().exists()) << "loading alone writes nothing";

    ASSERT_TRUE (s.saveSettings());
    const auto stored = readStoredKeys();
    const std::vector<std::pair<juce::String, juce::String>> expected {
        { "presetLocation", s.presetFolder.toString() },
        { "presetLocation_tindra", s.tindra3PresetFolder },
        { "openglonoff", "0" },
        { "window_width", "678" },
        { "window_height", "516" },
        { "window_scalefactor", "1.0" },
        { "resize_rightcorner", "1" },
    };
    // The exact count means no extra keys are written. Each key is then found by name, so the
    // order in the file does not matter. The scale is stored as "1.0".
    EXPECT_EQ (stored.size(), expected.size());
    for (auto& [key, value] : expected)
    {
        auto it = std::find_if (stored.begin(), stored.end(), [&] (auto& kv) { return kv.first == key; });
        ASSERT_NE (it, stored.end()) << key;
        EXPECT_EQ (it->second, value) << key;
    }
}

TEST_F (SettingsFile, StoredValuesAreReadBackByANewInstance)
{
    // Starts from an existing but empty file. The inner scope destroys the first instance before a
    // second one reads what it saved.
    storeSettings ({});
    {
        PluginSettingState s;
        s.loadSettings();
        s.presetFolder = "/tmp/somewhere/presets";
        s.tindra3PresetFolder = "/tmp/other";
        s.openGlOnOff = true;
        s.setWindowSize (900, 700);
        s.windowScale = 1.5f;
        s.useCornerResizer = false;
        ASSERT_TRUE (s.saveSettings());
    }
    PluginSettingState t;
    t.loadSettings();
    EXPECT_EQ (t.presetFolder.toString(), juce::String ("/tmp/somewhere/presets"));
    EXPECT_EQ (t.tindra3PresetFolder, juce::String ("/tmp/other"));
    EXPECT_TRUE (t.openGlOnOff);
    EXPECT_EQ (t.getWindowSize().width, 900);
    EXPECT_EQ (t.getWindowSize().height, 700);
    EXPECT_FLOAT_EQ (t.windowScale, 1.5f);
    EXPECT_FALSE (t.useCornerResizer);
}

TEST_F (SettingsFile, ScaleFactorIsKeptWithinItsRangeOnReadingAndWriting)
{
    struct Case { const char* stored; float read; };
    // Stored values are limited to 0.4..8 on load. Non-finite values fall back to 1.0, while text
    // that is not a number reads as 0.4, the same as a value below the range.
    const Case cases[] { { "12", 8.0f }, { "0.1", 0.4f }, { "0.4", 0.4f }, { "8", 8.0f }, { "2.5", 2.5f },
                         { "-3", 0.4f }, { "nan", 1.0f }, { "inf", 1.0f }, { "rubbish", 0.4f } };
    for (auto& c : cases)
    {
        juce::StringPairArray values;
        values.set ("window_scalefactor", c.stored);
        storeSettings (values);
        PluginSettingState s;
        s.loadSettings();
        EXPECT_FLOAT_EQ (s.windowScale, c.read) << c.stored;
    }

    PluginSettingState s;
    s.loadSettings();
    // Writing is limited too: a scale of 12 set in memory comes back as 8 after a save and a fresh
    // load.
    for (float written : { 12.0f, 0.1f })
    {
        s.windowScale = written;
        ASSERT_TRUE (s.saveSettings());
        PluginSettingState t;
        t.loadSettings();
        EXPECT_FLOAT_EQ (t.windowScale, juce::jlimit (0.4f, 8.0f, written));
    }
}

TEST_F (SettingsFile, StoredHeightIsTakenOnlyWithAWidthOtherThanTheCurrentOne)
{
    struct Case { const char* width; const char* height; int readWidth; int readHeight; };
    // A stored height is used only together with a width other than 678. With 678x600 the height
    // is ignored and stays 516. With no width at all the defaults stay. With width 700 and no
    // height, the height stays 516.
    const Case cases[] { { "678", "600", 678, 516 }, { "700", "600", 700, 600 }, { nullptr, "600", 678, 516 },
                         { "700", nullptr, 700, 516 } };
    for (auto& c : cases)
    {
        juce::StringPairArray values;
        if (c.width != nullptr)
            values.set ("window_width", c.width);
        if (c.height != nullptr)
            values.set ("window_height", c.height);
        storeSettings (values);
        PluginSettingState s;
        s.loadSettings();
        EXPECT_EQ (s.getWindowSize().width, c.readWidth) << c.width << "x" << c.height;
        EXPECT_EQ (s.getWindowSize().height, c.readHeight) << c.width << "x" << c.height;
    }
}

TEST_F (SettingsFile, WindowSizeSettersStoreOnlyWhatDiffers)
{
    PluginSettingState s;
    // The same width as the current one makes the call drop the height as well.
    s.setWindowSize (678, 900);
    EXPECT_EQ (s.getWindowSize().height, 516) << "same width: the height is not taken";
    s.setWindowSize (800, 600);
    EXPECT_EQ (s.getWindowSize().width, 800);
    EXPECT_EQ (s.getWindowSize().height, 600);
    EXPECT_FALSE (settingsFile().exists()) << "setWindowSize saves nothing";

    // A zero width makes getWindowSize report the defaults, and a save followed by a load keeps
    // those defaults.
    s.windowWidth = 0;
    EXPECT_EQ (s.getWindowSize().width, 678);
    EXPECT_EQ (s.getWindowSize().height, 516);
    ASSERT_TRUE (s.saveSettings());
    PluginSettingState t;
    t.loadSettings();
    EXPECT_EQ (t.getWindowSize().width, 678);
    EXPECT_EQ (t.getWindowSize().height, 516);
}

TEST_F (SettingsFile, ScaleAndCornerOptionAreSavedAtOnceWhenTheyChange)
{
    PluginSettingState s;
    s.loadSettings();
    // setWindowScale saves only when the value changes. setUseCornerResizer likewise saves by
    // itself, so the second instance sees false without an explicit saveSettings.
    s.setWindowScale (1.0f);
    EXPECT_FALSE (settingsFile().exists()) << "an unchanged scale saves nothing";

    s.setWindowScale (2.0f);
    ASSERT_TRUE (settingsFile().exists());
    {
        PluginSettingState t;
        t.loadSettings();
        EXPECT_FLOAT_EQ (t.windowScale, 2.0f);
    }

    s.setUseCornerResizer (false);
    PluginSettingState t;
    t.loadSettings();
    EXPECT_FALSE (t.useCornerResizer);
}

TEST_F (SettingsFile, EmptyStoredPresetLocationLeavesThePresetFolderEmpty)
{
    juce::StringPairArray values;
    // An empty stored value is taken as it is, not replaced by the documents default.
    values.set ("presetLocation", "");
    storeSettings (values);
    PluginSettingState s;
    s.loadSettings();
    EXPECT_TRUE (s.presetFolder.toString().isEmpty());
}

TEST_F (SettingsFile, MarkPresetModifiedAppendsOneStar)
{
    struct Case { const char* before; const char* after; };
    // A star is added only when the name contains none, anywhere in it, so "a*b" is kept as it is.
    // An empty name becomes "Preset*". A second call changes nothing.
    const Case cases[] { { "Bass", "Bass*" }, { "Bass*", "Bass*" }, { "init*", "init*" }, { "", "Preset*" },
                         { "a*b", "a*b" }, { "Preset", "Preset*" } };
    for (auto& c : cases)
    {
        PluginSettingState s;
        s.setPresetName (c.before);
        s.markPresetModified();
        EXPECT_EQ (s.presetName.toString(), juce::String (c.after)) << c.before;
        s.markPresetModified();
        EXPECT_EQ (s.presetName.toString(), juce::String (c.after)) << "twice: " << c.before;
    }
}

TEST_F (SettingsFile, ChoosingAPresetFolderStoresAndSavesItCancellingChangesNothing)
{
    PluginSettingState s;
    s.loadSettings();
    const auto original = s.presetFolder.toString();

    juce::File startSeen;
    juce::File answer;
    // The replacement chooser answers at once through done, so choosePresetFolder finishes within
    // the call. It records the start folder it was given.
    s.launchFolderChooser = [&] (const juce::File& start, std::function<void (const juce::File&)> done)
    {
        startSeen = start;
        done (answer);
    };

    // An empty File counts as a cancel: the folder keeps its value and nothing is saved. The
    // chooser starts at the parent of the current folder.
    answer = juce::File();
    s.choosePresetFolder();
    EXPECT_EQ (startSeen, juce::File (original).getParentDirectory());
    EXPECT_EQ (s.presetFolder.toString(), original);
    EXPECT_FALSE (settingsFile().exists()) << "a cancelled chooser writes nothing";

    answer = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("chosen presets");
    s.choosePresetFolder();
    EXPECT_EQ (s.presetFolder.toString(), answer.getFullPathName());
    PluginSettingState t;
    t.loadSettings();
    EXPECT_EQ (t.presetFolder.toString(), answer.getFullPathName()) << "the new folder is saved at once";
}
