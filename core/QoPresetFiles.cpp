#include "core/QoPresetFiles.h"
#include "core/QoXmlGuard.h"
#include "core/Qoktr2FreeAudioProcessor.h"

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
 #include <sys/stat.h>
#endif

namespace
{
// Whether the file is a regular file, or a symbolic link to one. Only such a
// file is listed, loaded or replaced as a preset: opening a named pipe to
// read blocks until something writes to it, and a device or a socket holds
// no preset either, though JUCE counts every one of them as a file.
bool isRegularFile (const juce::File& file)
{
   #if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    struct stat info {};
    return stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
   #else
    return file.existsAsFile();
   #endif
}

// The files of the list that are regular files.
juce::Array<juce::File> regularFilesOf (const juce::Array<juce::File>& files)
{
    juce::Array<juce::File> result;
    for (auto& file : files)
        if (isRegularFile (file))
            result.add (file);
    return result;
}
} // namespace

QoPresetFiles::QoPresetFiles (Qoktr2FreeAudioProcessor& p) : processor (p) {}

QoPresetFiles::~QoPresetFiles() = default;

//==============================================================================
void QoPresetFiles::savePreset (int mode, juce::Component* associatedComponent)
{
    juce::WeakReference<QoPresetFiles> safeThis (this);

    if (mode == 0 && processor.getLastPresetFile().isNotEmpty())
    {
        const juce::File current (processor.getLastPresetFile());
        auto onAnswer = [safeThis, current] (bool yes)
        {
            if (yes && safeThis != nullptr)
                safeThis->writePreset (current.withFileExtension (presetExtension),
                                       current.withFileExtension (archiveExtension));
        };

        if (askOverwrite)
        {
            askOverwrite (overwriteQuestion, associatedComponent, std::move (onAnswer));
        }
        else
        {
            juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, {}, overwriteQuestion,
                                                "yes", "no", associatedComponent,
                                                juce::ModalCallbackFunction::create ([onAnswer] (int result)
                                                                                     { onAnswer (result != 0); }));
        }
        return;
    }

    const auto startFolder = juce::File (processor.lastSaveFolder.isNotEmpty() ? processor.lastSaveFolder
                                                                                : processor.presetFolder.toString());
    auto onChosen = [safeThis] (const juce::File& chosen)
    {
        if (safeThis != nullptr)
            safeThis->saveChosenPresetFile (chosen);
    };

    if (chooseSaveFile)
    {
        chooseSaveFile (startFolder, std::move (onChosen));
        return;
    }

    saveAsChooser = std::make_unique<juce::FileChooser> ("save preset as...", startFolder, "*.qopreset; *.zip", true);
    saveAsChooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                    | juce::FileBrowserComponent::warnAboutOverwriting,
                                [onChosen] (const juce::FileChooser& chooser) { onChosen (chooser.getResult()); });
}

juce::File QoPresetFiles::entryFileForChosenFile (const juce::File& chosen)
{
    auto file = chosen;
    if (file.getFileExtension() == archiveExtension)
        file = file.withFileExtension ({});
    if (! file.hasFileExtension (presetExtension))
        file = juce::File (file.getFullPathName() + presetExtension);
    return file;
}

bool QoPresetFiles::saveChosenPresetFile (const juce::File& chosen)
{
    if (chosen == juce::File())
        return false;

    const auto entryFile = entryFileForChosenFile (chosen);
    const auto archive = entryFile.withFileExtension (archiveExtension);

    archive.getParentDirectory().createDirectory();
    processor.lastSaveFolder = entryFile.getParentDirectory().getFullPathName();

    if (! writePreset (entryFile, archive))
        return false;

    processor.setLastPresetFile (archive.getFullPathName());
    return true;
}

bool QoPresetFiles::writePreset (const juce::File& entryFile, const juce::File& archive)
{
    const auto previousName = processor.presetName.toString();
    processor.setPresetName (entryFile.getFileNameWithoutExtension());

    const auto xmlText = processor.createStateXml()->toString();
    if (writeArchive (archive, entryFile.getFileName(), xmlText))
        return true;

    processor.setPresetName (previousName);
    return false;
}

bool QoPresetFiles::writeArchive (const juce::File& archive, const juce::String& entryName, const juce::String& xmlText)
{
    // A read-only preset is not replaced, nor is anything that is not a
    // regular file (a folder, a named pipe, a device).
    if (archive.exists() && (! isRegularFile (archive) || ! archive.hasWriteAccess()))
        return false;

    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8(), true), 1,
                      entryName, juce::Time::getCurrentTime());

    juce::TemporaryFile temp (archive);
    juce::int64 bytesWritten = 0;
    {
        juce::FileOutputStream out (temp.getFile(), 16384);
        if (! out.openedOk())
            return false;
        if (! builder.writeToStream (out, nullptr))
            return false;
        out.flush();
        if (out.getStatus().failed())
            return false;
        bytesWritten = out.getPosition();
    }

    // The stream does not report a short write (a full disk, a size limit),
    // so the file on disk must hold every byte before it replaces the old one.
    if (bytesWritten <= 0 || temp.getFile().getSize() != bytesWritten)
        return false;

    return temp.overwriteTargetFileWithTemporary();
}

//==============================================================================
QoPresetFiles::LoadResult QoPresetFiles::loadPresetFile (const juce::File& file)
{
    try
    {
        return readPresetFile (file);
    }
    catch (...)
    {
        // As in QoPluginState::loadStateFromXmlText: the file is refused whole.
        return LoadResult::unreadable;
    }
}

QoPresetFiles::LoadResult QoPresetFiles::readPresetFile (const juce::File& file)
{
    if (! isRegularFile (file))
        return LoadResult::unreadable;

    juce::ZipFile zip (file);
    if (zip.getNumEntries() < 1)
        return LoadResult::unreadable;

    const auto* entry = zip.getEntry (0);
    if (entry == nullptr || entry->uncompressedSize > maxEntryBytes)
        return LoadResult::unreadable;

    std::unique_ptr<juce::InputStream> stream (zip.createStreamForEntry (0));
    if (stream == nullptr)
        return LoadResult::unreadable;

    // The stored size may lie: read no more than the cap in any case.
    juce::MemoryBlock data;
    stream->readIntoMemoryBlock (data, (ssize_t) maxEntryBytes + 1);
    if ((juce::int64) data.getSize() > maxEntryBytes)
        return LoadResult::unreadable;

    // The bytes are checked before anything decodes them.
    QoXmlGuard::CutValues cutValues;
    const auto xml = QoXmlGuard::parseUtf8 (data.getData(), data.getSize(), &cutValues);
    if (xml == nullptr)
        return LoadResult::unreadable;

    // XML of another kind becomes the current file; a state that the reader
    // refuses changes nothing at all.
    if (! xml->hasTagName (processor.editionId))
    {
        processor.setLastPresetFile (file.getFullPathName());
        return LoadResult::foreignRoot;
    }

    if (! processor.restoreState (xml.get(), true, cutValues))
        return LoadResult::unreadable;

    processor.setLastPresetFile (file.getFullPathName());
    return LoadResult::restored;
}

QoPresetFiles::LoadResult QoPresetFiles::loadPresetByMenuId (int itemId)
{
    return loadPresetFile (getPresetFile (itemId));
}

//==============================================================================
void QoPresetFiles::addPresetItems (juce::PopupMenu& menu, const juce::Array<juce::File>& files,
                                    const juce::String& currentFilePath)
{
    const juce::File current = juce::File::isAbsolutePath (currentFilePath) ? juce::File (currentFilePath) : juce::File();

    for (auto& file : files)
    {
        const int id = presetFiles.size() + 1;
        menu.addItem (id, file.getFileNameWithoutExtension(), true, current != juce::File() && file == current);
        presetFiles.add (file.getFullPathName());
    }
}

void QoPresetFiles::buildPresetMenu (juce::PopupMenu& menu, const juce::String& folderPath,
                                     const juce::String& currentFilePath)
{
    if (! juce::File::isAbsolutePath (folderPath))
        return;

    const juce::File folder (folderPath);
    if (! folder.isDirectory())
        return;

    // Symbolic links are followed, but never round a cycle.
    auto folders = folder.findChildFiles (juce::File::findDirectories | juce::File::ignoreHiddenFiles, true, "*",
                                          juce::File::FollowSymlinks::noCycles);
    folders.sort();

    for (auto& sub : folders)
    {
        auto files = regularFilesOf (sub.findChildFiles (juce::File::findFiles, false, presetWildcard,
                                                         juce::File::FollowSymlinks::noCycles));
        files.sort();

        juce::PopupMenu subMenu;
        addPresetItems (subMenu, files, currentFilePath);
        menu.addSubMenu (sub.getFileName(), subMenu, true);
    }

    auto files = regularFilesOf (folder.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, false,
                                                        presetWildcard, juce::File::FollowSymlinks::noCycles));
    files.sort();
    addPresetItems (menu, files, currentFilePath);
}

juce::PopupMenu QoPresetFiles::rebuildPresetMenu (const juce::String& folderPath, const juce::String& currentFilePath)
{
    presetFiles.clear();
    juce::PopupMenu menu;
    buildPresetMenu (menu, folderPath, currentFilePath);
    return menu;
}

juce::File QoPresetFiles::getPresetFile (int itemId) const
{
    if (itemId < 1 || itemId > presetFiles.size())
        return {};

    const juce::File file (presetFiles[itemId - 1]);
    return isRegularFile (file) ? file : juce::File();
}

int QoPresetFiles::getAdjacentPresetIndex (bool forward, const juce::String& currentFilePath,
                                           const juce::String& folderPath)
{
    rebuildPresetMenu (folderPath, currentFilePath);
    const int n = presetFiles.size();

    if (n == 0)
        return 0;
    if (currentFilePath.isEmpty())
        return forward ? 1 : n;

    const int i = presetFiles.indexOf (currentFilePath);
    if (i < 0)
        return 1;
    if (forward)
        return i == n - 1 ? 1 : i + 2;
    return i == 0 ? n : i;
}

QoPresetFiles::LoadResult QoPresetFiles::selectAdjacentPreset (int direction)
{
    const int id = getAdjacentPresetIndex (direction == 1, processor.getLastPresetFile(), processor.presetFolder.toString());
    if (id < 1 || id > presetFiles.size())
        return LoadResult::unreadable;
    return loadPresetByMenuId (id);
}

//==============================================================================
juce::PopupMenu::Options QoPresetFiles::presetMenuOptions (int editorWidth, juce::Component* presetButton)
{
    return juce::PopupMenu::Options()
        .withMinimumWidth ((int) (0.23f * (float) editorWidth))
        .withStandardItemHeight ((int) (0.03f * (float) editorWidth))
        .withMaximumNumColumns (8)
        .withTargetComponent (presetButton);
}

void QoPresetFiles::showPresetMenu (juce::Rectangle<int> editorBounds, juce::Component* presetButton,
                                    const juce::String& folderPath, const juce::String& currentFilePath,
                                    std::function<void (int)> onChosen)
{
    auto menu = rebuildPresetMenu (folderPath, currentFilePath);
    const auto options = presetMenuOptions (editorBounds.getWidth(), presetButton);

    juce::WeakReference<QoPresetFiles> safeThis (this);
    auto callback = [safeThis, onChosen] (int result)
    {
        if (result <= 0 || safeThis == nullptr)
            return;
        if (onChosen)
            onChosen (result);
        else
            safeThis->loadPresetByMenuId (result);
    };

    if (showMenu)
        showMenu (menu, options, std::move (callback));
    else
        menu.showMenuAsync (options, std::move (callback));
}
