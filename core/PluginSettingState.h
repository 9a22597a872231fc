#pragma once

#include <atomic>
#include <functional>
#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "core/QoMidiLearnHandler.h"

// The processor's settings side: the settings file shared by every instance
// (preset folder, window size and scale, corner-resizer option), the preset
// name, the current preset file, the last save folder, the tag of the state
// element and the flag that is set while a state is being applied.
class PluginSettingState : public QoMidiLearnHandler
{
public:
    struct WindowSize
    {
        int width;
        int height;
    };

    static constexpr int defaultWindowWidth = 678;
    static constexpr int defaultWindowHeight = 516;
    static constexpr float minWindowScale = 0.4f;
    static constexpr float maxWindowScale = 8.0f;

    PluginSettingState();
    ~PluginSettingState() override;

    // Options of the settings file; with them JUCE puts the file in the
    // user's settings folder ($HOME/QO-Plugins on Linux).
    static juce::PropertiesFile::Options getSettingsFileOptions();
    // The documents folder's "QO-Plugins/QO-KTR2_free".
    static juce::File getDefaultPresetFolder();

    // Reads the settings file; called once at the end of the processor's construction.
    void loadSettings();
    // Writes every key and saves the file at once; false when there is no
    // settings file or it could not be written.
    bool saveSettings();

    WindowSize getWindowSize() const;
    void setWindowSize (int width, int height);
    void setWindowScale (float scale);
    void setUseCornerResizer (bool shouldUse);

    // Message thread only (the preset name is a Value that the editor shows).
    void setPresetName (const juce::String& name);
    void setLastPresetFile (const juce::String& path);

    // The preset name and the current preset file for any thread: the state
    // writer runs on whatever thread the host calls it from.
    juce::String getPresetNameText() const;
    juce::String getLastPresetFile() const;
    // Appends "*" to the preset name unless it already holds one.
    void markPresetModified();

    // Lets the user choose the preset folder; cancelling changes nothing.
    void choosePresetFolder();
    void onPresetFolderChosen (const juce::File& chosen);

    // Shows the folder chooser and calls back with the chosen folder (an empty
    // File when cancelled). Replaceable so that tests need no dialog.
    std::function<void (const juce::File& startFolder, std::function<void (const juce::File&)> onChosen)> launchFolderChooser;

    juce::ApplicationProperties appProperties;
    bool openGlOnOff = false;
    juce::String lastSaveFolder;
    juce::Value presetName;
    juce::Value presetFolder;
    juce::String tindra3PresetFolder;
    int windowWidth = defaultWindowWidth;
    int windowHeight = defaultWindowHeight;
    const WindowSize defaultWindowSize { defaultWindowWidth, defaultWindowHeight };
    float windowScale = 1.0f;
    bool useCornerResizer = true;
    const juce::String editionId { "QOKTR2FREE" };
    // Read by the parameter listener, which may run on a host thread.
    std::atomic<bool> restoringState { false };
    std::unique_ptr<juce::FileChooser> presetFolderChooser;

private:
    static float limitScale (double scale);
    void storePresetName (const juce::String& name);

    // Copies of the preset name and the current preset file that other
    // threads may read while the message thread changes them.
    mutable juce::SpinLock sharedTextLock;
    juce::String sharedPresetName;
    juce::String lastPresetFile;

    void launchNativeFolderChooser (const juce::File& startFolder, std::function<void (const juce::File&)> onChosen);

    JUCE_DECLARE_NON_COPYABLE (PluginSettingState)
};
