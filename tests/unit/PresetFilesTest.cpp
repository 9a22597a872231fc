#include <gtest/gtest.h>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include "core/Qoktr2FreeAudioProcessor.h"
#include "core/QoPresetFiles.h"

namespace
{
class PresetFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                     .getNonexistentChildFile ("qo-presets", {}, false);
        ASSERT_TRUE (folder.createDirectory());
        processor.presetFolder = folder.getFullPathName();
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::String stateText() { return processor.getStateAsXmlText(); }

    // Saves the processor's state as a preset through the save-as chooser seam.
    juce::File saveAs (const juce::File& chosen)
    {
        presets.chooseSaveFile = [chosen] (const juce::File&, std::function<void (const juce::File&)> done) { done (chosen); };
        presets.savePreset (1);
        return juce::File (processor.getLastPresetFile());
    }

    // An archive with the given entries (name, text).
    juce::File makeZip (const juce::String& name, const std::vector<std::pair<juce::String, juce::String>>& entries)
    {
        juce::ZipFile::Builder builder;
        for (auto& [entryName, text] : entries)
            builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 9,
                              entryName, juce::Time::getCurrentTime());
        auto file = folder.getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        EXPECT_TRUE (builder.writeToStream (out, nullptr));
        return file;
    }

    juce::File folder;
    Qoktr2FreeAudioProcessor processor;
    QoPresetFiles presets { processor };
};

struct MenuLine
{
    int id;
    juce::String text;
    bool ticked;
    const juce::PopupMenu* subMenu;
};

std::vector<MenuLine> linesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuLine> lines;
    juce::PopupMenu::MenuItemIterator it (menu);
    while (it.next())
    {
        auto& item = it.getItem();
        lines.push_back ({ item.itemID, item.text, item.isTicked, item.subMenu.get() });
    }
    return lines;
}

// The single entry of an archive: name, text and compression method.
struct ArchiveEntry
{
    int numEntries = 0;
    juce::String name;
    juce::String text;
    int method = -1;
};

// The time the action takes, in milliseconds. An action that opens one of
// the named pipes to read waits until something opens it to write: from a
// second on, the pipes are opened for writing again and again until the
// action ends, so that such an action shows as slow instead of hanging.
double millisecondsBesidePipes (const std::vector<juce::File>& pipes, const std::function<void()>& action)
{
    std::atomic<bool> done { false };
    std::thread opener ([&]
                        {
                            const auto start = juce::Time::getMillisecondCounter();
                            while (! done.load())
                            {
                                std::this_thread::sleep_for (std::chrono::milliseconds (20));
                                if (juce::Time::getMillisecondCounter() - start < 1000)
                                    continue;
                                for (auto& pipe : pipes)
                                {
                                    const int fd = ::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK);
                                    if (fd >= 0)
                                        ::close (fd);
                                }
                            }
                        });

    const auto start = juce::Time::getMillisecondCounterHiRes();
    action();
    const auto ms = juce::Time::getMillisecondCounterHiRes() - start;
    done = true;
    opener.join();
    return ms;
}

bool isFifo (const juce::File& file)
{
    struct stat info {};
    return lstat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode);
}

ArchiveEntry readArchive (const juce::File& file)
{
    ArchiveEntry result;
    juce::ZipFile zip (file);
    result.numEntries = zip.getNumEntries();
    if (result.numEntries > 0)
    {
        result.name = zip.getEntry (0)->filename;
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (0));
        result.text = in->readEntireStreamAsString();
    }
    juce::MemoryBlock raw;
    file.loadFileAsData (raw);
    if (raw.getSize() > 10)
        result.method = (int) juce::ByteOrder::littleEndianShort (static_cast<const char*> (raw.getData()) + 8);
    return result;
}
} // namespace

//==============================================================================
TEST_F (PresetFiles, SaveAsNamesTheArchiveTheEntryAndThePreset)
{
    struct Case { const char* chosen; const char* archive; const char* entry; const char* name; };
    const Case cases[] {
        { "Bass1", "Bass1.zip", "Bass1.qopreset", "Bass1" },
        { "Bass1.zip", "Bass1.zip", "Bass1.qopreset", "Bass1" },
        { "Bass1.qopreset", "Bass1.zip", "Bass1.qopreset", "Bass1" },
        { "Bass1.QOPRESET", "Bass1.zip", "Bass1.QOPRESET", "Bass1" },
        { "x.ZIP", "x.ZIP.zip", "x.ZIP.qopreset", "x.ZIP" },
        { "x.old", "x.old.zip", "x.old.qopreset", "x.old" },
        { "sub/dir/Lead", "sub/dir/Lead.zip", "Lead.qopreset", "Lead" },
    };

    for (auto& c : cases)
    {
        const auto chosen = folder.getChildFile (c.chosen);
        const auto saved = saveAs (chosen);
        const auto archive = folder.getChildFile (c.archive);

        EXPECT_EQ (saved, archive) << c.chosen;
        EXPECT_TRUE (archive.existsAsFile()) << c.chosen;
        EXPECT_FALSE (archive.withFileExtension (".qopreset").exists()) << "no loose entry file: " << c.chosen;
        EXPECT_EQ (processor.presetName.toString(), juce::String (c.name)) << c.chosen;
        EXPECT_EQ (processor.lastSaveFolder, archive.getParentDirectory().getFullPathName()) << c.chosen;

        const auto entry = readArchive (archive);
        EXPECT_EQ (entry.numEntries, 1) << c.chosen;
        EXPECT_EQ (entry.name, juce::String (c.entry)) << c.chosen;
        EXPECT_EQ (entry.method, 8) << "deflated: " << c.chosen;
        archive.deleteFile();
    }
}

TEST_F (PresetFiles, ArchiveHoldsTheStateAsTextThatAnotherInstanceLoads)
{
    processor.setParameterByIndex (5, 7.0f);
    processor.setParameterByIndex (300, 4.0f);
    const auto archive = saveAs (folder.getChildFile ("Keys"));
    const auto entry = readArchive (archive);
    EXPECT_TRUE (entry.text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<QOKTR2FREE "));
    EXPECT_TRUE (entry.text.contains ("presetName=\"Keys\""));

    Qoktr2FreeAudioProcessor other;
    QoPresetFiles otherPresets (other);
    EXPECT_EQ (otherPresets.loadPresetFile (archive), QoPresetFiles::LoadResult::restored);
    for (int i = 0; i < 320; ++i)
        EXPECT_EQ (other.getParameterValue (i), processor.getParameterValue (i)) << i;
    EXPECT_EQ (other.presetName.toString(), juce::String ("Keys"));
    EXPECT_EQ (other.getLastPresetFile(), archive.getFullPathName());
    EXPECT_FALSE (other.isTimerRunning (2)) << "loading never marks the preset modified";
}

TEST_F (PresetFiles, SavingAsLeavesAnUnrelatedFileOfTheEntrysNameAlone)
{
    const auto unrelated = folder.getChildFile ("Pad.qopreset");
    ASSERT_TRUE (unrelated.replaceWithText ("my own notes"));
    saveAs (folder.getChildFile ("Pad.zip"));
    EXPECT_TRUE (folder.getChildFile ("Pad.zip").existsAsFile());
    EXPECT_EQ (unrelated.loadFileAsString(), juce::String ("my own notes"));
}

TEST_F (PresetFiles, CancelledSaveAsChangesNothingAndStartsInTheRightFolder)
{
    juce::File startSeen;
    presets.chooseSaveFile = [&] (const juce::File& start, std::function<void (const juce::File&)> done)
    {
        startSeen = start;
        done ({});
    };
    presets.savePreset (1);
    EXPECT_EQ (startSeen, folder) << "without a last save folder the chooser starts in the preset folder";
    EXPECT_TRUE (processor.getLastPresetFile().isEmpty());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    saveAs (folder.getChildFile ("deeper/One"));
    presets.chooseSaveFile = [&] (const juce::File& start, std::function<void (const juce::File&)> done)
    {
        startSeen = start;
        done ({});
    };
    processor.setLastPresetFile ({});
    presets.savePreset (0);
    EXPECT_EQ (startSeen, folder.getChildFile ("deeper")) << "save without a current file is save as";
}

TEST_F (PresetFiles, SaveAsksBeforeOverwritingAndNoLeavesTheDiskAlone)
{
    const auto archive = saveAs (folder.getChildFile ("Drums"));
    juce::MemoryBlock original;
    ASSERT_TRUE (archive.loadFileAsData (original));

    bool chooserUsed = false;
    presets.chooseSaveFile = [&] (const juce::File&, std::function<void (const juce::File&)>) { chooserUsed = true; };

    juce::String question;
    bool answer = false;
    presets.askOverwrite = [&] (const juce::String& q, juce::Component*, std::function<void (bool)> done)
    {
        question = q;
        done (answer);
    };

    processor.setParameterByIndex (5, 9.0f);
    processor.setPresetName ("Drums*");
    answer = false;
    presets.savePreset (0);
    EXPECT_EQ (question, juce::String ("Overwrite existing file?"));
    EXPECT_FALSE (chooserUsed);
    juce::MemoryBlock afterNo;
    archive.loadFileAsData (afterNo);
    EXPECT_EQ (afterNo, original);
    EXPECT_EQ (processor.presetName.toString(), juce::String ("Drums*"));

    answer = true;
    presets.savePreset (0);
    EXPECT_EQ (processor.presetName.toString(), juce::String ("Drums"));
    EXPECT_EQ (processor.getLastPresetFile(), archive.getFullPathName());
    const auto entry = readArchive (archive);
    EXPECT_EQ (entry.name, juce::String ("Drums.qopreset"));
    EXPECT_TRUE (entry.text.contains ("blk1_pitch_stp2=\"9.0\""));
    EXPECT_FALSE (folder.getChildFile ("Drums.qopreset").exists());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left";

    // The question comes also when the current file has gone; yes writes it.
    archive.deleteFile();
    question = {};
    presets.savePreset (0);
    EXPECT_EQ (question, juce::String ("Overwrite existing file?"));
    EXPECT_TRUE (archive.existsAsFile());
}

TEST_F (PresetFiles, AFailedOverwriteKeepsTheOldFileAndReportsNoSuccess)
{
    const auto archive = saveAs (folder.getChildFile ("Keep"));
    juce::MemoryBlock original;
    ASSERT_TRUE (archive.loadFileAsData (original));
    processor.setPresetName ("Keep*");
    processor.setParameterByIndex (5, 9.0f);

    // A file-size limit below the archive's size makes every write fail, as
    // a full disk would.
    rlimit previous {};
    ASSERT_EQ (getrlimit (RLIMIT_FSIZE, &previous), 0);
    auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = 512;
    ASSERT_EQ (setrlimit (RLIMIT_FSIZE, &small), 0);

    const bool overwritten = presets.writePreset (archive.withFileExtension (".qopreset"), archive);
    presets.chooseSaveFile = [&] (const juce::File&, std::function<void (const juce::File&)> done)
    { done (folder.getChildFile ("Other")); };
    const bool savedAs = presets.saveChosenPresetFile (folder.getChildFile ("Other"));

    setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, previousHandler);

    EXPECT_FALSE (overwritten);
    EXPECT_FALSE (savedAs);
    juce::MemoryBlock after;
    archive.loadFileAsData (after);
    EXPECT_EQ (after, original) << "the old preset is intact";
    EXPECT_EQ (processor.presetName.toString(), juce::String ("Keep*")) << "nothing claims the preset was saved";
    EXPECT_EQ (processor.getLastPresetFile(), archive.getFullPathName());
    EXPECT_FALSE (folder.getChildFile ("Other.zip").exists());
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles), 1) << "no temporary file is left";

    // Something that is not a file at the archive's path is not replaced either.
    const auto blocker = folder.getChildFile ("Dir.zip");
    ASSERT_TRUE (blocker.createDirectory());
    EXPECT_FALSE (presets.saveChosenPresetFile (folder.getChildFile ("Dir")));
    EXPECT_TRUE (blocker.isDirectory());
    EXPECT_EQ (processor.getLastPresetFile(), archive.getFullPathName());
}

//==============================================================================
TEST_F (PresetFiles, UnreadableFilesChangeNothingForeignXmlBecomesTheCurrentFile)
{
    processor.setParameterByIndex (5, 4.0f);
    processor.setPresetName ("Current");
    processor.setLastPresetFile ("/tmp/current.zip");

    const auto notZip = folder.getChildFile ("text.zip");
    notZip.replaceWithText ("just text");
    const juce::String bigText = "<QOKTR2FREE presetName=\"big\" x=\""
                                 + juce::String::repeatedString ("a", (int) QoPresetFiles::maxEntryBytes) + "\"/>";

    enum class Outcome { unreadable, foreign };
    struct Case { juce::String name; juce::File file; Outcome outcome; };
    const std::vector<Case> cases {
        { "missing file", folder.getChildFile ("missing.zip"), Outcome::unreadable },
        { "not a zip", notZip, Outcome::unreadable },
        { "empty zip", makeZip ("empty.zip", {}), Outcome::unreadable },
        { "not xml", makeZip ("notxml.zip", { { "a.qopreset", "hello there" } }), Outcome::unreadable },
        { "entity", makeZip ("entity.zip", { { "a.qopreset",
              "<!DOCTYPE QOKTR2FREE [<!ENTITY n \"E\">]><QOKTR2FREE presetName=\"&n;\"/>" } }), Outcome::unreadable },
        { "oversized", makeZip ("big.zip", { { "a.qopreset", bigText } }), Outcome::unreadable },
        { "folder", folder.getChildFile ("adir.zip"), Outcome::unreadable },
        { "foreign root", makeZip ("foreign.zip", { { "a.qopreset", "<OTHERSYNTH presetName=\"x\"/>" } }),
          Outcome::foreign },
    };
    folder.getChildFile ("adir.zip").createDirectory();

    // The state without the current file, which a foreign root changes.
    auto values = [&]
    {
        auto xml = processor.createStateXml();
        xml->removeAttribute ("lastPresetFolder");
        return xml->toString();
    };

    for (auto& c : cases)
    {
        const auto before = values();
        const auto lastBefore = processor.getLastPresetFile();
        const auto result = presets.loadPresetFile (c.file);
        EXPECT_EQ (values(), before) << c.name;
        EXPECT_EQ (processor.presetName.toString(), juce::String ("Current")) << c.name;
        if (c.outcome == Outcome::unreadable)
        {
            EXPECT_EQ (result, QoPresetFiles::LoadResult::unreadable) << c.name;
            EXPECT_EQ (processor.getLastPresetFile(), lastBefore) << c.name;
        }
        else
        {
            EXPECT_EQ (result, QoPresetFiles::LoadResult::foreignRoot) << c.name;
            EXPECT_EQ (processor.getLastPresetFile(), c.file.getFullPathName()) << c.name;
        }
    }
}

TEST_F (PresetFiles, LoadingTakesTheFirstEntryWhateverItsName)
{
    Qoktr2FreeAudioProcessor other;
    other.setParameterByIndex (6, 3.0f);
    other.setPresetName ("Theirs");
    const auto file = makeZip ("two.zip", { { "whatever.xml", other.getStateAsXmlText() }, { "b.txt", "x" } });
    EXPECT_EQ (presets.loadPresetFile (file), QoPresetFiles::LoadResult::restored);
    EXPECT_EQ (processor.getParameterValue (6), 3.0f);
    EXPECT_EQ (processor.presetName.toString(), juce::String ("Theirs"));
}

//==============================================================================
TEST_F (PresetFiles, MenuListsEverySubFolderFirstThenTheFoldersOwnPresetsWithTheTick)
{
    auto touch = [&] (const char* path) { ASSERT_TRUE (folder.getChildFile (path).create()); };
    touch ("r2.zip");
    touch ("r1.zip");
    touch (".hidden.zip");
    touch ("notes.txt");
    touch ("A/a1.zip");
    touch ("A/.h.zip");
    touch ("A/B/b1.zip");
    touch (".hiddendir/x.zip");
    folder.getChildFile ("C").createDirectory();

    const auto current = folder.getChildFile ("A/B/b1.zip").getFullPathName();
    const auto menu = presets.rebuildPresetMenu (folder.getFullPathName(), current);
    const auto top = linesOf (menu);

    ASSERT_EQ (top.size(), 5u);
    EXPECT_EQ (top[0].text, juce::String ("A"));
    EXPECT_EQ (top[1].text, juce::String ("B")) << "nested folders are sub-menus of the top level";
    EXPECT_EQ (top[2].text, juce::String ("C"));
    ASSERT_NE (top[0].subMenu, nullptr);
    ASSERT_NE (top[1].subMenu, nullptr);
    ASSERT_NE (top[2].subMenu, nullptr);
    EXPECT_EQ (top[3].text, juce::String ("r1"));
    EXPECT_EQ (top[3].id, 4);
    EXPECT_EQ (top[4].text, juce::String ("r2"));
    EXPECT_EQ (top[4].id, 5);

    const auto a = linesOf (*top[0].subMenu);
    ASSERT_EQ (a.size(), 2u);
    EXPECT_EQ (a[0].text, juce::String (".h")) << "hidden presets inside sub-folders are listed";
    EXPECT_EQ (a[0].id, 1);
    EXPECT_EQ (a[1].text, juce::String ("a1"));
    EXPECT_EQ (a[1].id, 2);
    const auto b = linesOf (*top[1].subMenu);
    ASSERT_EQ (b.size(), 1u);
    EXPECT_EQ (b[0].id, 3);
    EXPECT_TRUE (b[0].ticked);
    EXPECT_TRUE (linesOf (*top[2].subMenu).empty()) << "an empty folder still shows";

    int ticks = 0;
    for (auto& line : top)
        ticks += line.ticked ? 1 : 0;
    for (auto& line : a)
        ticks += line.ticked ? 1 : 0;
    EXPECT_EQ (ticks, 0);

    ASSERT_EQ (presets.presetFiles.size(), 5);
    EXPECT_EQ (presets.getPresetFile (3), folder.getChildFile ("A/B/b1.zip"));
    EXPECT_EQ (presets.getPresetFile (5), folder.getChildFile ("r2.zip"));
    EXPECT_EQ (presets.getPresetFile (0), juce::File());
    EXPECT_EQ (presets.getPresetFile (6), juce::File());
    folder.getChildFile ("r2.zip").deleteFile();
    EXPECT_EQ (presets.getPresetFile (5), juce::File()) << "a vanished file gives no file";

    EXPECT_EQ (presets.rebuildPresetMenu (folder.getChildFile ("nope").getFullPathName(), {}).getNumItems(), 0);
    EXPECT_EQ (presets.presetFiles.size(), 0);
    EXPECT_EQ (presets.rebuildPresetMenu ({}, {}).getNumItems(), 0);
}

TEST_F (PresetFiles, NextAndPreviousWrapAroundTheList)
{
    for (auto name : { "p1", "p2", "p3" })
    {
        Qoktr2FreeAudioProcessor other;
        other.setPresetName (name);
        makeZip (juce::String (name) + ".zip", { { juce::String (name) + ".qopreset", other.getStateAsXmlText() } });
    }
    const auto path = [&] (const char* n) { return folder.getChildFile (n).getFullPathName(); };
    const auto dir = folder.getFullPathName();

    struct Case { juce::String current; bool forward; int id; };
    const std::vector<Case> cases {
        { path ("p1.zip"), true, 2 },  { path ("p2.zip"), true, 3 },  { path ("p3.zip"), true, 1 },
        { path ("p1.zip"), false, 3 }, { path ("p2.zip"), false, 1 }, { path ("p3.zip"), false, 2 },
        { {}, true, 1 },               { {}, false, 3 },
        { path ("gone.zip"), true, 1 }, { path ("gone.zip"), false, 1 },
    };
    for (auto& c : cases)
        EXPECT_EQ (presets.getAdjacentPresetIndex (c.forward, c.current, dir), c.id) << c.current << " " << c.forward;
    EXPECT_EQ (presets.getAdjacentPresetIndex (true, {}, folder.getChildFile ("empty").getFullPathName()), 0);

    processor.setLastPresetFile (path ("p3.zip"));
    EXPECT_EQ (presets.selectAdjacentPreset (1), QoPresetFiles::LoadResult::restored);
    EXPECT_EQ (processor.getLastPresetFile(), path ("p1.zip"));
    EXPECT_EQ (processor.presetName.toString(), juce::String ("p1"));
    EXPECT_EQ (presets.selectAdjacentPreset (0), QoPresetFiles::LoadResult::restored);
    EXPECT_EQ (processor.getLastPresetFile(), path ("p3.zip"));
}

TEST_F (PresetFiles, ASymbolicLinkLoopDoesNotHangTheListing)
{
    ASSERT_TRUE (folder.getChildFile ("A/a1.zip").create());
    ASSERT_TRUE (folder.getChildFile ("top.zip").create());
    ASSERT_EQ (symlink (folder.getFullPathName().toRawUTF8(), folder.getChildFile ("A/loop").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (symlink (folder.getChildFile ("A").getFullPathName().toRawUTF8(),
                        folder.getChildFile ("A/self").getFullPathName().toRawUTF8()), 0);

    presets.rebuildPresetMenu (folder.getFullPathName(), {});
    EXPECT_TRUE (presets.presetFiles.contains (folder.getChildFile ("A/a1.zip").getFullPathName()));
    EXPECT_TRUE (presets.presetFiles.contains (folder.getChildFile ("top.zip").getFullPathName()));
    EXPECT_LT (presets.presetFiles.size(), 10);
}

TEST_F (PresetFiles, PresetMenuIsShownWithItsSizesAndLoadsTheChosenItem)
{
    ASSERT_TRUE (folder.getChildFile ("empty.zip").create());
    Qoktr2FreeAudioProcessor other;
    other.setPresetName ("Chosen");
    makeZip ("z.zip", { { "z.qopreset", other.getStateAsXmlText() } });

    juce::Component button;
    const auto options = QoPresetFiles::presetMenuOptions (969, &button);
    EXPECT_EQ (options.getMinimumWidth(), 222);
    EXPECT_EQ (options.getStandardItemHeight(), 29);
    EXPECT_EQ (options.getMaximumNumColumns(), 8);
    EXPECT_EQ (options.getTargetComponent(), &button);

    std::function<void (int)> pending;
    int shownItems = 0;
    presets.showMenu = [&] (const juce::PopupMenu& menu, const juce::PopupMenu::Options& o, std::function<void (int)> cb)
    {
        shownItems = menu.getNumItems();
        EXPECT_EQ (o.getMinimumWidth(), 222);
        pending = std::move (cb);
    };
    presets.showPresetMenu ({ 0, 0, 969, 738 }, &button, folder.getFullPathName(), {});
    EXPECT_EQ (shownItems, 2);
    ASSERT_TRUE (pending != nullptr);

    pending (0);
    EXPECT_TRUE (processor.getLastPresetFile().isEmpty()) << "closing the menu loads nothing";
    pending (2);
    EXPECT_EQ (processor.presetName.toString(), juce::String ("Chosen"));
    EXPECT_EQ (processor.getLastPresetFile(), folder.getChildFile ("z.zip").getFullPathName());
}

//==============================================================================
TEST_F (PresetFiles, WhatIsNoRegularFileIsNeitherListedNorSteppedToLoadedOrReplaced)
{
    ASSERT_TRUE (folder.getChildFile ("sub").createDirectory());
    for (auto name : { "p1", "sub/s1" })
    {
        Qoktr2FreeAudioProcessor other;
        other.setPresetName (juce::File (name).getFileName());
        makeZip (juce::String (name) + ".zip", { { "x.qopreset", other.getStateAsXmlText() } });
    }
    const auto path = [&] (const char* name) { return folder.getChildFile (name).getFullPathName(); };
    const auto raw = [&] (const char* name) { return path (name).toStdString(); };
    ASSERT_EQ (symlink (raw ("p1.zip").c_str(), raw ("plink.zip").c_str()), 0);

    // Named so that each sorts between the regular presets, where stepping
    // from one of them would reach it.
    ASSERT_EQ (mkfifo (raw ("pipe.zip").c_str(), 0600), 0);
    ASSERT_EQ (mkfifo (raw ("sub/pipe.zip").c_str(), 0600), 0);
    ASSERT_EQ (symlink (raw ("pipe.zip").c_str(), raw ("pipelink.zip").c_str()), 0);
    ASSERT_EQ (symlink ("/dev/null", raw ("pnull.zip").c_str()), 0);
    const std::vector<juce::File> pipes { folder.getChildFile ("pipe.zip"), folder.getChildFile ("sub/pipe.zip") };

    processor.setParameterByIndex (5, 4.0f);
    processor.setPresetName ("Current");
    processor.setLastPresetFile (path ("p1.zip"));
    const auto before = stateText();

    auto expectPrompt = [&] (const char* what, const std::function<void()>& action)
    {
        EXPECT_LT (millisecondsBesidePipes (pipes, action), 1000.0) << what;
    };

    expectPrompt ("listing", [&] { presets.rebuildPresetMenu (folder.getFullPathName(), {}); });
    EXPECT_EQ (presets.presetFiles, juce::StringArray (path ("sub/s1.zip"), path ("p1.zip"), path ("plink.zip")))
        << "a symbolic link to a regular file is one";

    for (auto* name : { "pipe.zip", "sub/pipe.zip", "pipelink.zip", "pnull.zip" })
    {
        SCOPED_TRACE (name);
        const juce::File file (path (name));
        auto result = QoPresetFiles::LoadResult::restored;
        expectPrompt ("load", [&] { result = presets.loadPresetFile (file); });
        EXPECT_EQ (result, QoPresetFiles::LoadResult::unreadable);

        // An id of a list made before the file was put in a preset's place.
        presets.presetFiles.set (0, file.getFullPathName());
        EXPECT_EQ (presets.getPresetFile (1).getFullPathName(), juce::String());
        result = QoPresetFiles::LoadResult::restored;
        expectPrompt ("load by id", [&] { result = presets.loadPresetByMenuId (1); });
        EXPECT_EQ (result, QoPresetFiles::LoadResult::unreadable);
        EXPECT_EQ (stateText(), before);

        bool saved = true;
        expectPrompt ("save", [&] { saved = presets.saveChosenPresetFile (file); });
        EXPECT_FALSE (saved);
        EXPECT_EQ (processor.presetName.toString(), juce::String ("Current"));
        EXPECT_EQ (processor.getLastPresetFile(), path ("p1.zip"));
    }
    for (auto& pipe : pipes)
        EXPECT_TRUE (isFifo (pipe)) << pipe.getFullPathName() << " is left as it was";
    EXPECT_TRUE (folder.getChildFile ("pnull.zip").isSymbolicLink());

    int next = 0, previous = 0;
    expectPrompt ("stepping", [&]
                  {
                      next = presets.getAdjacentPresetIndex (true, path ("p1.zip"), folder.getFullPathName());
                      previous = presets.getAdjacentPresetIndex (false, path ("sub/s1.zip"), folder.getFullPathName());
                  });
    EXPECT_EQ (next, 3);
    EXPECT_EQ (previous, 3);

    EXPECT_EQ (presets.selectAdjacentPreset (1), QoPresetFiles::LoadResult::restored);
    EXPECT_EQ (processor.getLastPresetFile(), path ("plink.zip"));
    EXPECT_EQ (presets.selectAdjacentPreset (1), QoPresetFiles::LoadResult::restored);
    EXPECT_EQ (processor.getLastPresetFile(), path ("sub/s1.zip"));
    EXPECT_EQ (processor.presetName.toString(), juce::String ("s1"));
}
