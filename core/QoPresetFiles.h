#pragma once

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

class Qoktr2FreeAudioProcessor;

// Preset files: ".zip" archives in the preset folder, each holding one
// "<name>.qopreset" entry with the plug-in state as XML text. Saving (with an
// overwrite question) and saving as (with a file chooser), loading, the preset
// menu with one sub-menu per folder, and stepping to the next or previous
// preset. Only regular files (or symbolic links to them) are listed, loaded
// or replaced.
//
// The overwrite question, the file chooser and the menu are asynchronous and
// reached through replaceable functions, so every operation behind them runs
// without a display.
class QoPresetFiles
{
public:
    static constexpr const char* presetWildcard = "*.zip";
    static constexpr const char* presetExtension = ".qopreset";
    static constexpr const char* archiveExtension = ".zip";
    // Far above any real state (about 150 KB); a larger entry is not read.
    static constexpr juce::int64 maxEntryBytes = 4 * 1024 * 1024;

    enum class LoadResult
    {
        unreadable,  // no regular file, not an archive, no entry, not acceptable XML, a refused state: nothing changed
        foreignRoot, // XML of another kind: the file became the current one, nothing else changed
        restored
    };

    explicit QoPresetFiles (Qoktr2FreeAudioProcessor& processor);
    ~QoPresetFiles();

    //==============================================================================
    // Saving. mode 0: save over the current file after asking, or save as when
    // there is none; mode 1: save as.
    void savePreset (int mode, juce::Component* associatedComponent = nullptr);
    // Completion of the save-as chooser: an empty file (cancelled) does nothing.
    bool saveChosenPresetFile (const juce::File& chosen);
    // Writes the state into the archive, named after the entry file's name.
    // The archive is written to a temporary file first and replaces the old
    // one only when complete; on failure the old file and the preset name stay.
    bool writePreset (const juce::File& entryFile, const juce::File& archive);

    // The archive's file name for a name typed into the save-as chooser.
    static juce::File entryFileForChosenFile (const juce::File& chosen);

    //==============================================================================
    // No exception leaves it: one makes the file unreadable.
    LoadResult loadPresetFile (const juce::File& file);
    LoadResult loadPresetByMenuId (int itemId);

    //==============================================================================
    // The preset menu: every sub-folder of the folder at any depth as a
    // sub-menu of the top level (sorted by path), then the folder's own
    // presets. Item ids are positions in presetFiles + 1.
    void buildPresetMenu (juce::PopupMenu& menu, const juce::String& folderPath, const juce::String& currentFilePath);
    juce::PopupMenu rebuildPresetMenu (const juce::String& folderPath, const juce::String& currentFilePath);
    juce::File getPresetFile (int itemId) const;
    // The id to load for next (forward) or previous; 0 when there is none.
    int getAdjacentPresetIndex (bool forward, const juce::String& currentFilePath, const juce::String& folderPath);
    // direction 0 previous, 1 next; loads the preset found.
    LoadResult selectAdjacentPreset (int direction);

    static juce::PopupMenu::Options presetMenuOptions (int editorWidth, juce::Component* presetButton);
    // Shows the menu of the folder; a chosen item goes to onChosen (by
    // default it is loaded).
    void showPresetMenu (juce::Rectangle<int> editorBounds, juce::Component* presetButton,
                         const juce::String& folderPath, const juce::String& currentFilePath,
                         std::function<void (int)> onChosen = {});

    //==============================================================================
    static constexpr const char* overwriteQuestion = "Overwrite existing file?";

    // Seams: asks the question and answers true for "yes".
    std::function<void (const juce::String& question, juce::Component* associatedComponent,
                        std::function<void (bool)> answer)> askOverwrite;
    // Lets the user choose a file to save to; an empty File when cancelled.
    std::function<void (const juce::File& startFolder, std::function<void (const juce::File&)> chosen)> chooseSaveFile;
    // Shows a menu asynchronously and passes the chosen id (0 when closed).
    std::function<void (const juce::PopupMenu&, const juce::PopupMenu::Options&, std::function<void (int)>)> showMenu;

    juce::StringArray presetFiles;
    std::unique_ptr<juce::FileChooser> saveAsChooser;

private:
    LoadResult readPresetFile (const juce::File& file);
    void addPresetItems (juce::PopupMenu& menu, const juce::Array<juce::File>& files, const juce::String& currentFilePath);
    bool writeArchive (const juce::File& archive, const juce::String& entryName, const juce::String& xmlText);

    Qoktr2FreeAudioProcessor& processor;

    JUCE_DECLARE_WEAK_REFERENCEABLE (QoPresetFiles)
    JUCE_DECLARE_NON_COPYABLE (QoPresetFiles)
};
