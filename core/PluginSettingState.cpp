#include "core/PluginSettingState.h"

#include <cmath>

namespace
{
const char* const keyPresetLocation = "presetLocation";
const char* const keyTindraLocation = "presetLocation_tindra";
const char* const keyOpenGl = "openglonoff";
const char* const keyWindowWidth = "window_width";
const char* const keyWindowHeight = "window_height";
const char* const keyWindowScale = "window_scalefactor";
const char* const keyCornerResizer = "resize_rightcorner";
} // namespace

PluginSettingState::PluginSettingState()
    : tindra3PresetFolder (juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                               .getChildFile ("QO-Plugins/QO-Tindra3")
                               .getFullPathName())
{
    storePresetName ("Preset");
    presetFolder = juce::String();
}

PluginSettingState::~PluginSettingState()
{
    presetFolderChooser.reset();
}

juce::PropertiesFile::Options PluginSettingState::getSettingsFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "QO-KTR2 free";
    options.filenameSuffix = "ini";
    options.folderName = "QO-Plugins";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.processLock = nullptr;
    return options;
}

juce::File PluginSettingState::getDefaultPresetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("QO-Plugins/QO-KTR2_free");
}

float PluginSettingState::limitScale (double scale)
{
    // A non-number (a hand-edited "nan") would pass any clamp unchanged.
    if (! std::isfinite (scale))
        return 1.0f;
    return (float) juce::jlimit ((double) minWindowScale, (double) maxWindowScale, scale);
}

void PluginSettingState::loadSettings()
{
    appProperties.setStorageParameters (getSettingsFileOptions());
    auto* settings = appProperties.getUserSettings();
    if (settings == nullptr)
        return;

    const auto folder = settings->getValue (keyPresetLocation, getDefaultPresetFolder().getFullPathName());
    if (folder.isNotEmpty())
        presetFolder = folder;

    tindra3PresetFolder = settings->getValue (keyTindraLocation, tindra3PresetFolder);
    openGlOnOff = settings->getBoolValue (keyOpenGl, false);

    const int width = settings->getIntValue (keyWindowWidth, defaultWindowWidth);
    const int height = settings->getIntValue (keyWindowHeight, defaultWindowHeight);
    windowScale = limitScale (settings->getDoubleValue (keyWindowScale, 1.0));
    useCornerResizer = settings->getBoolValue (keyCornerResizer, true);

    if (width != windowWidth)
    {
        windowWidth = width;
        windowHeight = height;
    }
}

bool PluginSettingState::saveSettings()
{
    if (appProperties.getStorageParameters().applicationName.isEmpty())
        appProperties.setStorageParameters (getSettingsFileOptions());

    auto* settings = appProperties.getUserSettings();
    if (settings == nullptr)
        return false;

    const bool haveSize = windowWidth >= 1;
    settings->setValue (keyPresetLocation, presetFolder.toString());
    settings->setValue (keyTindraLocation, tindra3PresetFolder);
    settings->setValue (keyOpenGl, openGlOnOff);
    settings->setValue (keyWindowWidth, haveSize ? windowWidth : defaultWindowWidth);
    settings->setValue (keyWindowHeight, haveSize ? windowHeight : defaultWindowHeight);
    settings->setValue (keyWindowScale, (double) limitScale ((double) windowScale));
    settings->setValue (keyCornerResizer, useCornerResizer);
    return settings->saveIfNeeded();
}

PluginSettingState::WindowSize PluginSettingState::getWindowSize() const
{
    if (windowWidth >= 1)
        return { windowWidth, windowHeight };
    return defaultWindowSize;
}

void PluginSettingState::setWindowSize (int width, int height)
{
    if (width != windowWidth)
    {
        windowWidth = width;
        windowHeight = height;
    }
}

void PluginSettingState::setWindowScale (float scale)
{
    if (scale != windowScale)
    {
        windowScale = scale;
        saveSettings();
    }
}

void PluginSettingState::setUseCornerResizer (bool shouldUse)
{
    if (shouldUse != useCornerResizer)
    {
        useCornerResizer = shouldUse;
        saveSettings();
    }
}

void PluginSettingState::setPresetName (const juce::String& name)
{
    storePresetName (name);
}

void PluginSettingState::storePresetName (const juce::String& name)
{
    {
        const juce::SpinLock::ScopedLockType sl (sharedTextLock);
        sharedPresetName = name;
    }
    presetName = name;
}

void PluginSettingState::setLastPresetFile (const juce::String& path)
{
    const juce::SpinLock::ScopedLockType sl (sharedTextLock);
    lastPresetFile = path;
}

juce::String PluginSettingState::getPresetNameText() const
{
    const juce::SpinLock::ScopedLockType sl (sharedTextLock);
    return sharedPresetName;
}

juce::String PluginSettingState::getLastPresetFile() const
{
    const juce::SpinLock::ScopedLockType sl (sharedTextLock);
    return lastPresetFile;
}

void PluginSettingState::markPresetModified()
{
    auto name = presetName.toString();
    if (name.containsChar ('*'))
        return;

    if (name.isEmpty())
        name = "Preset";
    storePresetName (name + "*");
}

void PluginSettingState::choosePresetFolder()
{
    const auto start = juce::File (presetFolder.toString()).getParentDirectory();
    auto done = [this] (const juce::File& chosen) { onPresetFolderChosen (chosen); };

    if (launchFolderChooser)
        launchFolderChooser (start, std::move (done));
    else
        launchNativeFolderChooser (start, std::move (done));
}

void PluginSettingState::launchNativeFolderChooser (const juce::File& startFolder,
                                                    std::function<void (const juce::File&)> onChosen)
{
    presetFolderChooser = std::make_unique<juce::FileChooser> ("Select Preset Folder of QO-KTR2 free",
                                                               startFolder, juce::String(), true);
    // The chooser lives in presetFolderChooser, which this object owns, so the
    // callback never outlives it.
    presetFolderChooser->launchAsync (juce::FileBrowserComponent::openMode
                                          | juce::FileBrowserComponent::canSelectDirectories,
                                      [onChosen] (const juce::FileChooser& chooser)
                                      { onChosen (chooser.getResult()); });
}

void PluginSettingState::onPresetFolderChosen (const juce::File& chosen)
{
    const auto path = chosen.getFullPathName();
    if (path.isEmpty())
        return;

    presetFolder = path;
    saveSettings();
}
