// Hostile texts through every way in (host state, preset file, clipboard
// paste): each loads or changes nothing and is refused, promptly; whatever is
// accepted and saved loads again.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include "core/Qoktr2FreeAudioProcessor.h"
#include "core/QoPluginState.h"
#include "core/QoPresetFiles.h"
#include "core/QoXmlGuard.h"
#include "tests/support/EditorHarness.h"
#include "tests/support/MessagePump.h"

namespace
{
// Longest time one input may take anywhere in this file. Far above what any
// input takes here (well under a second), so a busy machine never trips it,
// far below the half minute and the endless loops that hostile inputs took.
constexpr double slowInputMs = 10000.0;

// Ends the process with a message when a step has not finished in time, so
// that an endless parse fails the test instead of hanging the run.
class Watchdog
{
public:
    Watchdog (std::string what, int seconds)
        : thread ([this, what, seconds]
                  {
                      std::unique_lock<std::mutex> lock (mutex);
                      if (! done.wait_for (lock, std::chrono::seconds (seconds), [this] { return finished; }))
                      {
                          std::fprintf (stderr, "Watchdog: '%s' did not finish within %d s\n", what.c_str(), seconds);
                          std::_Exit (3);
                      }
                  })
    {
    }

    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock (mutex);
            finished = true;
        }
        done.notify_all();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread thread;
};

template <typename Fn>
double millisecondsOf (Fn&& fn)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    fn();
    return juce::Time::getMillisecondCounterHiRes() - start;
}

std::string repeated (const std::string& s, size_t count)
{
    std::string result;
    result.reserve (s.size() * count);
    for (size_t i = 0; i < count; ++i)
        result += s;
    return result;
}

std::string base36 (size_t n)
{
    std::string s;
    do
    {
        s.insert (s.begin(), "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36]);
        n /= 36;
    } while (n > 0);
    return s;
}

juce::MemoryBlock hostBlock (const std::string& text)
{
    juce::MemoryOutputStream out;
    out.writeInt ((int) QoPluginState::binaryMagic);
    out.writeInt ((int) text.size());
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

std::string toStd (const juce::String& s)
{
    return std::string (s.toRawUTF8(), s.getNumBytesAsUTF8());
}

// The state as the writer gives it, without the current preset file (which
// a preset load changes).
juce::String valuesOf (Qoktr2FreeAudioProcessor& p)
{
    auto xml = p.createStateXml();
    xml->removeAttribute ("lastPresetFolder");
    return xml->toString();
}

void changeSomeValues (Qoktr2FreeAudioProcessor& p)
{
    p.setParameterByIndex (3, 2.0f);
    for (int i = 4; i < 60; ++i)
        p.setParameterByIndex (i, p.parameterTable.getRange (i).end);
    p.blockData[5].snapshots[3].pitch[2] = 7;
    p.chainerData.snapshots[6].stepBlock[9] = 4;
    p.setPresetName ("Before");
    p.setLastPresetFile ("/tmp/before.zip");
}

struct HostileCase
{
    std::string name;
    std::string bytes;
};

// The state text with one attribute's value replaced: its first occurrence
// at or after the given position.
std::string withValue (const std::string& state, const std::string& attribute, const std::string& value, size_t from = 0)
{
    const auto at = state.find (" " + attribute + "=\"", from) + attribute.size() + 3;
    return state.substr (0, at) + value + state.substr (state.find ('"', at));
}

// The state text with an attribute added to the first element inside the
// given element (a block's or the chainer's first snapshot).
std::string withAttributeInFirstChild (const std::string& state, const std::string& element, const std::string& attribute)
{
    const auto child = state.find ('<', state.find ("<" + element) + 1);
    const auto at = state.find_first_of (" \t\r\n/>", child);
    return state.substr (0, at) + " " + attribute + state.substr (at);
}

// The smallest forms of each fault found from outside, and their neighbours;
// state is a real state's text.
std::vector<HostileCase> hostileCases (const std::string& state)
{
    const std::string open = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <QOKTR2FREE presetName=\"";
    const std::string tail = repeated ("b", 4000) + "\" global_swg=\"1.0\"/>";
    std::vector<HostileCase> cases {
        { "overlong zero", open + "a\xC0\x80" + tail },
        { "overlong less-than", open + "\xC0\xBC" + tail },
        { "overlong three bytes", open + "\xE0\x80\xAF" + tail },
        { "overlong four bytes", open + "\xF0\x80\x80\xAF" + tail },
        { "surrogate", open + "\xED\xA0\x80" + tail },
        { "above U+10FFFF", open + "\xF4\x90\x80\x80" + tail },
        { "lone continuation byte", open + "\x80" + tail },
        { "sequence cut by a quote", open + "\xE2\x82\"/>" },
        { "sequence cut by the end", open + "x\"/><!-- \xE2\x82" },
        { "zero byte inside", open + std::string ("a\0b", 3) + tail },
        { "processing instruction then text", "<QOKTR2FREE><?x?>a</QOKTR2FREE>" },
        { "processing instruction in content", "<QOKTR2FREE><?x?></QOKTR2FREE>" },
        { "processing instruction after the root", "<QOKTR2FREE/><?x?>" },
        { "end-tag run", "<QOKTR2FREE>" + repeated ("<p><p><p></p</p</p>", 25000) + "</QOKTR2FREE>" },
        { "quote after an unquoted value", "<QOKTR2FREE>" + repeated ("<a b=c'>", 60000) + "</QOKTR2FREE>" },
        { "unquoted value", "<QOKTR2FREE presetName=x/>" },
        { "cut-off hex reference", "<QOKTR2FREE>&#x1" },
        { "cut-off decimal reference", "<QOKTR2FREE presetName=\"&#12" },
        { "reference without semicolon", "<QOKTR2FREE presetName=\"&#65\"/>" },
        { "reference to zero", "<QOKTR2FREE presetName=\"&#0;\"/>" },
        { "reference beyond U+10FFFF", "<QOKTR2FREE presetName=\"&#x110000;\"/>" },
        { "unknown entity", "<QOKTR2FREE presetName=\"&foo;\"/>" },
        { "markup declaration in content", "<QOKTR2FREE><!ELEMENT a ANY></QOKTR2FREE>" },
        { "end tag of another element", "<QOKTR2FREE><a></b></QOKTR2FREE>" },
        { "less-than in a value", "<QOKTR2FREE presetName=\"<\"/>" },
        { "two roots", "<QOKTR2FREE/><QOKTR2FREE/>" },
        { "nested too deep", "<QOKTR2FREE>" + repeated ("<a>", 40) + repeated ("</a>", 40) + "</QOKTR2FREE>" },
        { "too many references in values",
          "<QOKTR2FREE" + repeated (" v=\"" + repeated ("&gt;", (size_t) QoXmlGuard::maxValueLength) + "\"",
                                    (size_t) (QoXmlGuard::maxReferencesInValues / QoXmlGuard::maxValueLength + 1)) + "/>" },
        { "entities in text", "<QOKTR2FREE>" + repeated ("&lt;", 900000) + "</QOKTR2FREE>" },
        { "elements", "<QOKTR2FREE>" + repeated ("<x/>", 200000) + "</QOKTR2FREE>" },
        { "preset name over 4 MB", open + repeated ("x", QoXmlGuard::maxTextBytes) + "\"/>" },
        { "preset name with a bad reference beyond its first characters",
          open + repeated ("&gt;", (size_t) QoPluginState::maxPresetNameLength + 1) + "&#0;\"/>" },
        { "binary attribute of the largest size",
          "<QOKTR2FREE presetName=\"r\"><seqblk1><s base64:a=\"-1.\"/></seqblk1></QOKTR2FREE>" },
        { "binary attribute in a block", withAttributeInFirstChild (state, "seqblk1", "base64:a=\"-1.\"") },
        { "binary attribute in the chainer", withAttributeInFirstChild (state, "bc", "base64:bc_seqdir=\"400000000.\"") },
        { "number longer than a value's first characters",
          withValue (state, "global_swg", "7e-" + std::string (1030, '0') + "1") },
        { "number in a block longer than a value's first characters",
          withValue (state, "blk1_pitch_stp1", std::string (2000, '0') + "7", state.find ("<seqblk1")) },
    };

    std::string names = "<QOKTR2FREE";
    for (size_t i = 0; i < 360000; ++i)
        names += " n" + base36 (i) + "=\"\"";
    cases.push_back ({ "360,000 attribute names", names + "/>" });

    std::string elements = "<QOKTR2FREE>";
    for (size_t i = 0; i < 150000; ++i)
        elements += "<e" + base36 (i) + "/>";
    cases.push_back ({ "150,000 element names", elements + "</QOKTR2FREE>" });
    return cases;
}

// An archive holding one entry with exactly these bytes.
juce::File writePresetArchive (const juce::File& file, const std::string& bytes)
{
    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (bytes.data(), bytes.size(), true), 1, "x.qopreset",
                      juce::Time::getCurrentTime());
    file.deleteFile();
    juce::FileOutputStream out (file);
    EXPECT_TRUE (builder.writeToStream (out, nullptr));
    return file;
}

juce::File scratchFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                      .getNonexistentChildFile ("qo-hostile", {}, false);
    folder.createDirectory();
    return folder;
}
} // namespace

//==============================================================================
TEST (StateHostileInput, EveryInputIsRefusedPromptlyThroughStatePresetAndClipboard)
{
    const auto folder = scratchFolder();
    EditorHarness h;
    auto& p = *h.processor;
    changeSomeValues (p);
    QoPresetFiles presets (p);
    double slowest = 0.0;

    // A state unlike the one loaded, so that anything taken from it shows.
    juce::MemoryBlock saved;
    Qoktr2FreeAudioProcessor().getStateInformation (saved);
    const std::string state (static_cast<const char*> (saved.getData()) + 8, saved.getSize() - 9);

    for (auto& c : hostileCases (state))
    {
        SCOPED_TRACE (c.name);
        const auto before = valuesOf (p);
        const auto fileBefore = p.getLastPresetFile();

        {
            Watchdog watchdog ("host state: " + c.name, 120);
            const auto block = hostBlock (c.bytes);
            bool accepted = true;
            const auto ms = millisecondsOf ([&] { accepted = p.pluginState.setStateInformation (block.getData(), (int) block.getSize()); });
            slowest = std::max (slowest, ms);
            EXPECT_FALSE (accepted);
            EXPECT_LT (ms, slowInputMs);
            EXPECT_EQ (valuesOf (p), before);
        }

        {
            Watchdog watchdog ("preset: " + c.name, 120);
            const auto file = writePresetArchive (folder.getChildFile ("hostile.zip"), c.bytes);
            auto result = QoPresetFiles::LoadResult::restored;
            const auto ms = millisecondsOf ([&] { result = presets.loadPresetFile (file); });
            slowest = std::max (slowest, ms);
            EXPECT_EQ (result, QoPresetFiles::LoadResult::unreadable);
            EXPECT_LT (ms, slowInputMs);
            EXPECT_EQ (valuesOf (p), before);
            EXPECT_EQ (p.getLastPresetFile(), fileBefore);
        }

        // The clipboard hands over text, which a byte sequence that is no
        // UTF-8 can never become.
        if (QoXmlGuard::isWellFormedUtf8 (c.bytes.data(), c.bytes.size()))
        {
            Watchdog watchdog ("clipboard: " + c.name, 120);
            h.platform->clipboard = juce::String::fromUTF8 (c.bytes.data(), (int) c.bytes.size());
            const auto ms = millisecondsOf ([&] { h.editor->menuItemSelected (QoMainMenuHandler::cmdPasteFromClipboard); });
            slowest = std::max (slowest, ms);
            EXPECT_LT (ms, slowInputMs);
            EXPECT_EQ (valuesOf (p), before);
            EXPECT_FALSE (p.loadStateFromXmlText (h.platform->clipboard));
        }
        EXPECT_FALSE (p.restoringState);
    }

    std::printf ("slowest hostile input: %.0f ms\n", slowest);
    folder.deleteRecursively();
}

//==============================================================================
namespace
{
// A state text with the root's attributes and children as the writer gives
// them, and extra text inserted before the root's end tag or into the root's
// start tag.
std::string withExtraContent (const std::string& state, const std::string& extra)
{
    const auto at = state.rfind ("</QOKTR2FREE>");
    return state.substr (0, at) + extra + state.substr (at);
}

std::string withExtraAttributes (const std::string& state, const std::string& extra)
{
    const auto at = state.find ("<QOKTR2FREE ") + 12;
    return state.substr (0, at) + extra + " " + state.substr (at);
}

// A text at the limits, as large as the reader takes, parses in at most this
// many times the time a plain state of that size takes (white space between
// its elements, as in an indented text). The texts below take about 1 to 2.5
// times as long; a parse whose cost grows with the length of a value times
// the references in it took 7 times as long on a fast machine, and far more
// where copying memory costs more. A sanitizer makes every allocation cost
// far more than a walk through text, and the texts with many references
// allocate once for each.
#if defined (__SANITIZE_ADDRESS__)
constexpr double maxSlowdown = 8.0;
#elif defined (__has_feature)
 #if __has_feature (address_sanitizer)
constexpr double maxSlowdown = 8.0;
 #else
constexpr double maxSlowdown = 4.0;
 #endif
#else
constexpr double maxSlowdown = 4.0;
#endif
} // namespace

TEST (StateHostileInput, TextsAtTheLimitsAreAcceptedAndParseAboutAsFastAsAPlainStateOfTheirSize)
{
    Qoktr2FreeAudioProcessor source;
    changeSomeValues (source);
    juce::MemoryBlock saved;
    source.getStateInformation (saved);
    const std::string state (static_cast<const char*> (saved.getData()) + 8, saved.getSize() - 9);

    // What a real state uses of each limit (the room the cases below take
    // for themselves relies on it).
    std::set<juce::String> names;
    int elements = 0, attributes = 0;
    {
        std::function<void (const juce::XmlElement&)> count = [&] (const juce::XmlElement& e)
        {
            ++elements;
            names.insert (e.getTagName());
            for (int i = 0; i < e.getNumAttributes(); ++i)
                names.insert (e.getAttributeName (i));
            attributes += e.getNumAttributes();
            for (auto* child : e.getChildIterator())
                count (*child);
        };
        const auto xml = QoXmlGuard::parse (juce::String::fromUTF8 (state.data(), (int) state.size()));
        ASSERT_NE (xml, nullptr);
        count (*xml);
        std::printf ("a real state: %d elements, %d attributes, %d distinct names, %d bytes\n",
                     elements, attributes, (int) names.size(), (int) state.size());
        EXPECT_LT ((int) names.size(), 1500);
        EXPECT_LT (elements, 600);
        EXPECT_LT (attributes, QoXmlGuard::maxAttributes / 4);
    }

    // Room left by the state itself. Every text is then filled up with white
    // space to the same size as the plain state it is measured against.
    const auto fullSize = QoXmlGuard::maxTextBytes - 64;
    auto filledUp = [&] (const std::string& text) { return withExtraContent (text, std::string (fullSize - text.size(), ' ')); };
    const auto textLeft = fullSize - state.size() - 100;
    const int refsLeft = QoXmlGuard::maxReferences - 100;
    std::string manyValues;
    for (int i = 0; i < QoXmlGuard::maxReferencesInValues / QoXmlGuard::maxValueLength; ++i)
        manyValues += " r" + std::to_string (i) + "=\"" + repeated ("&#1114111;", (size_t) QoXmlGuard::maxValueLength) + "\"";

    // As many new names as the limit leaves ("w" is one more), once as long
    // as a name may be and alike up to their last characters, once short.
    const int namesLeft = QoXmlGuard::maxDistinctNames - (int) names.size() - 1;
    std::string longNames;
    std::vector<std::string> wideNames;
    for (int i = 0; i < namesLeft; ++i)
    {
        const auto suffix = base36 ((size_t) i);
        longNames += " " + std::string ((size_t) QoXmlGuard::maxNameBytes - suffix.size(), 'z') + suffix + "=\"1\"";
        wideNames.push_back ("z" + suffix);
    }
    for (auto& name : names)
        wideNames.push_back (name.toStdString());
    while ((int) wideNames.size() < QoXmlGuard::maxAttributesPerElement)
        wideNames.push_back (wideNames.front());

    std::string wideElement = "<w";
    for (int i = 0; i < QoXmlGuard::maxAttributesPerElement; ++i)
        wideElement += " " + wideNames[(size_t) i] + "=\"1\"";
    wideElement += "/>";
    const auto wideChildren = repeated (wideElement, (size_t) ((QoXmlGuard::maxAttributes - attributes) / QoXmlGuard::maxAttributesPerElement));

    // A block element of the state's own with these children, before the real one.
    auto inBlock = [&] (const std::string& block, const std::string& children)
    {
        const auto at = state.find ("<" + block) + block.size() + 1;
        return state.substr (0, at) + ">" + children + "</" + block + "><" + block + state.substr (at);
    };

    const auto cutName = juce::String::repeatedString (">", QoPluginState::maxPresetNameLength);
    struct Case { std::string name; std::string text; juce::String presetName = "Before"; };
    const std::vector<Case> cases {
        { "references in values", withExtraAttributes (state, manyValues) },
        { "references in text", withExtraContent (state, repeated ("&#1114111;", (size_t) refsLeft)) },
        { "distinct names of the longest length", withExtraAttributes (state, longNames) },
        { "attributes in elements of a block", inBlock ("seqblk1", wideChildren) },
        { "nodes", withExtraContent (state, repeated ("<x/>", (size_t) QoXmlGuard::maxNodes - 600)) },
        { "nodes in a block", inBlock ("seqblk2", repeated ("<x/>", (size_t) QoXmlGuard::maxNodes - 600)) },
        { "comment", withExtraContent (state, "<!--" + repeated ("-<!", textLeft / 3) + "-->") },
        { "cdata", withExtraContent (state, "<![CDATA[" + repeated ("<&]", textLeft / 3) + "]]>") },
        { "text", withExtraContent (state, repeated ("\xF4\x8F\xBF\xBF", textLeft / 4)) },
        { "long value", withExtraAttributes (state, "v=\"" + repeated ("\xF4\x8F\xBF\xBF", textLeft / 4) + "\"") },
        { "long value with references at its end",
          withValue (state, "lastPresetFolder", std::string (textLeft - 10 * 1024, 'A') + repeated ("&#x1F600;", 1024)) },
        { "references beyond a value's first characters",
          withExtraAttributes (state, "v=\"" + repeated ("&gt;", textLeft / 4) + "\"") },
        { "preset name of raw '>'", withValue (state, "presetName", std::string (textLeft, '>')), cutName },
        { "preset name of line ends", withValue (state, "presetName", std::string (textLeft, '\n')),
          juce::String::repeatedString ("\n", QoPluginState::maxPresetNameLength) },
        { "preset name with references at its end",
          withValue (state, "presetName", std::string (textLeft - 10 * 1024, '>') + repeated ("&#x1F600;", 1024)), cutName },
        { "nesting", withExtraContent (state, repeated ("<a>", QoXmlGuard::maxNestingDepth - 1) + repeated ("</a>", QoXmlGuard::maxNestingDepth - 1)) },
    };

    // Processor time, which other programs on a busy machine take little of.
    auto parseMs = [] (const juce::MemoryBlock& block)
    {
        const auto start = std::clock();
        QoPluginState::getXmlFromBinary (block.getData(), (int) block.getSize());
        return 1000.0 * (double) (std::clock() - start) / CLOCKS_PER_SEC;
    };

    Qoktr2FreeAudioProcessor p;
    const auto plainBlock = hostBlock (filledUp (state));
    double largestSlowdown = 0.0;
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_LE (c.text.size(), fullSize);
        Watchdog watchdog ("limit: " + c.name, 120);
        const auto block = hostBlock (filledUp (c.text));
        ASSERT_EQ (block.getSize(), plainBlock.getSize());

        bool accepted = false;
        const auto loadMs = millisecondsOf ([&] { accepted = p.pluginState.setStateInformation (block.getData(), (int) block.getSize()); });
        EXPECT_TRUE (accepted);
        EXPECT_EQ (p.presetName.toString(), c.presetName);

        // The fastest of a few parses of each, in turns: a busy machine slows
        // some runs, seldom all of them.
        double ms = 1.0e9, plainMs = 1.0e9;
        for (int run = 0; run < 5; ++run)
        {
            ms = std::min (ms, parseMs (block));
            plainMs = std::min (plainMs, parseMs (plainBlock));
        }

        const auto slowdown = ms / plainMs;
        largestSlowdown = std::max (largestSlowdown, slowdown);
        std::printf ("%s: %d bytes before filling up, loaded in %.1f ms, parsed in %.1f ms, %.1f times a plain state's %.1f ms\n",
                     c.name.c_str(), (int) c.text.size(), loadMs, ms, slowdown, plainMs);
        EXPECT_LT (slowdown, maxSlowdown);
    }
    std::printf ("largest slowdown: %.1f\n", largestSlowdown);
}

//==============================================================================
// A number beyond every range loads as the largest or the smallest number
// whatever its spelling, wherever it stands (a parameter, a decimal value of
// the interface state, a decimal value of a block) and whichever way it comes
// in; text that is no number still gives the default.
TEST (StateHostileInput, OneValueLoadsAlikeHoweverItIsSpelt)
{
    const auto folder = scratchFolder();
    juce::MemoryBlock saved;
    Qoktr2FreeAudioProcessor().getStateInformation (saved);
    const std::string state (static_cast<const char*> (saved.getData()) + 8, saved.getSize() - 9);

    // The longest number a value holds whole.
    const std::string digits ((size_t) QoXmlGuard::maxValueLength, '9');
    struct Group
    {
        std::string name;
        std::vector<std::string> spellings;
        float swing, randomRange, velocity;
    };
    const std::vector<Group> groups {
        { "above every range", { "1e300", "1e400", "1e4294967297", "1e2147483648", digits }, 2.0f, 1.0f, 1.0f },
        { "below every range", { "-1e300", "-1e400", "-1e4294967297", "-1e2147483648", "-" + digits.substr (1) },
          0.0f, 0.0f, 0.0f },
        { "too small to tell from 0",
          { "0", "1e-400", "1e-4294967297", "1e-2147483649", "0." + std::string (1000, '0') + "1" }, 0.0f, 0.0f, 0.0f },
        { "no number", { "nan", "inf", "-inf", "NaN" }, 1.0f, 1.0f, BlockSnapshot::defaultVelocity },
    };

    enum class Way { host, preset, clipboard };
    const char* const wayNames[] { "host state", "preset", "clipboard" };
    for (auto way : { Way::host, Way::preset, Way::clipboard })
    {
        for (auto& group : groups)
        {
            std::optional<juce::String> first;
            for (auto& spelling : group.spellings)
            {
                SCOPED_TRACE (group.name + ", " + wayNames[(int) way] + ": " + spelling.substr (0, 20) + " ("
                              + std::to_string (spelling.size()) + " characters)");
                auto text = withValue (state, "blk1_vel_stp1", spelling, state.find ("<seqblk1"));
                text = withValue (withValue (text, "global_swg", spelling), "rndrange1", spelling);

                Qoktr2FreeAudioProcessor p;
                Watchdog watchdog ("spelling " + spelling.substr (0, 20), 120);
                if (way == Way::host)
                {
                    const auto block = hostBlock (text);
                    ASSERT_TRUE (p.pluginState.setStateInformation (block.getData(), (int) block.getSize()));
                }
                else if (way == Way::preset)
                {
                    QoPresetFiles presets (p);
                    const auto file = writePresetArchive (folder.getChildFile ("n.zip"), text);
                    ASSERT_EQ (presets.loadPresetFile (file), QoPresetFiles::LoadResult::restored);
                }
                else
                {
                    ASSERT_TRUE (p.loadStateFromXmlText (juce::String::fromUTF8 (text.data(), (int) text.size())));
                }

                EXPECT_EQ (p.getParameterValue (p.parameterIds.indexOf ("global_swg")), group.swing);
                EXPECT_EQ (p.blockData[0].snapshots[0].velocity[0].load(), group.velocity);
                // A preset leaves the interface state alone.
                const auto range = (double) p.valueTreeState->state.getChildWithName ("uistate").getProperty ("rndrange1");
                EXPECT_EQ (range, way == Way::preset ? 1.0 : (double) group.randomRange);

                const auto values = valuesOf (p);
                if (! first.has_value())
                    first = values;
                EXPECT_EQ (values, *first) << "as the group's first spelling loads";
            }
        }
    }
    folder.deleteRecursively();
}

//==============================================================================
TEST (StateHostileInput, WhateverIsAcceptedAndSavedLoadsAgain)
{
    const juce::String maxName = juce::String::repeatedString ("&", QoPluginState::maxPresetNameLength);
    const juce::String beyondUnicode = juce::String::charToString ((juce::juce_wchar) 0x110000);
    juce::String longPath;
    longPath.preallocateBytes (40000);
    for (int i = 0; i < QoPluginState::maxPresetPathLength + 10; ++i)
        longPath += (juce::juce_wchar) (i % 2 == 0 ? 0x10ffff : '\n');

    struct Case { juce::String name; juce::String presetName; juce::String path; juce::String expectedName; };
    const std::vector<Case> cases {
        { "longest accepted name of escaped characters", maxName, "/tmp/a.zip", maxName },
        { "newlines and markup", juce::String::repeatedString ("\n<>\"'\r\t", 140), {}, juce::String::repeatedString ("\n<>\"'\r\t", 140) },
        { "characters beyond ASCII", juce::String::repeatedString (juce::CharPointer_UTF8 ("\xF4\x8F\xBF\xBF\xC3\xA9"), 500), {},
          juce::String::repeatedString (juce::CharPointer_UTF8 ("\xF4\x8F\xBF\xBF\xC3\xA9"), 500) },
        { "a name set longer than the reader takes", maxName + "tail", {}, maxName },
        { "a character beyond U+10FFFF", "a" + beyondUnicode + "b", {}, juce::String ("a") + juce::String::charToString (0xfffd) + "b" },
        { "the longest path of escaped characters", "p", longPath, "p" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name.toStdString());
        Qoktr2FreeAudioProcessor first;
        first.setPresetName (c.presetName);
        first.setLastPresetFile (c.path);

        juce::MemoryBlock saved;
        first.getStateInformation (saved);
        Qoktr2FreeAudioProcessor second;
        ASSERT_TRUE (second.pluginState.setStateInformation (saved.getData(), (int) saved.getSize()));
        EXPECT_EQ (second.presetName.toString(), c.expectedName);

        // Saved again by the instance that loaded it, and through the clipboard text.
        juce::MemoryBlock again;
        second.getStateInformation (again);
        Qoktr2FreeAudioProcessor third;
        EXPECT_TRUE (third.pluginState.setStateInformation (again.getData(), (int) again.getSize()));
        EXPECT_TRUE (third.loadStateFromXmlText (second.getStateAsXmlText()));
        EXPECT_EQ (third.presetName.toString(), c.expectedName);
    }
}

//==============================================================================
namespace
{
// Small edits that reach the places where a parser and its check can part:
// markup characters, references, declarations, UTF-8 lead and continuation
// bytes, and pieces of the inputs that once crashed or hung the reader.
std::string mutate (const std::string& text, juce::Random& random)
{
    static const char* const pieces[] = { "<", ">", "/", "</", "/>", "&", ";", "&#x1", "&#", "&gt;", "&lt", "\"", "'", "=",
                                          "<?x?>", "<?xml ", "?>", "<!--", "-->", "<![CDATA[", "]]>", "<!DOCTYPE a [", "</p",
                                          " b=c'", "\xC0\x80", "\xC0", "\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82",
                                          "", "<a>", "</a>", "<seqblk1>", "</bc>", "\r\n", " " };
    auto s = text;
    const int edits = 1 + random.nextInt (2);
    for (int e = 0; e < edits && ! s.empty(); ++e)
    {
        const auto at = (size_t) random.nextInt ((int) s.size());
        switch (random.nextInt (6))
        {
            case 0: s[at] = (char) random.nextInt (256); break;
            case 1: s.erase (at, (size_t) random.nextInt (64) + 1); break;
            case 2:
            {
                const auto& piece = pieces[random.nextInt ((int) (sizeof (pieces) / sizeof (pieces[0])))];
                s.insert (at, piece[0] == 0 ? std::string (1, '\0') : std::string (piece));
                break;
            }
            case 3:
            {
                const auto length = (size_t) random.nextInt (256) + 1;
                s.insert (at, s.substr (at, length));
                break;
            }
            case 4: s.resize (at); break;
            default:
            {
                const auto& piece = pieces[random.nextInt ((int) (sizeof (pieces) / sizeof (pieces[0])))];
                const auto times = (size_t) random.nextInt (2000) + 1;
                s.insert (at, repeated (piece[0] == 0 ? std::string (1, '\0') : std::string (piece), times));
                break;
            }
        }
    }
    return s;
}
} // namespace

TEST (StateHostileInput, MutatedStatesAndPresetsLoadOrChangeNothing)
{
    const auto folder = scratchFolder();
    Qoktr2FreeAudioProcessor source;
    changeSomeValues (source);
    juce::MemoryBlock saved;
    source.getStateInformation (saved);
    const std::string hostText (static_cast<const char*> (saved.getData()) + 8, saved.getSize() - 9);
    const auto presetText = toStd (source.getStateAsXmlText());

    Qoktr2FreeAudioProcessor p, other;
    QoPresetFiles presets (p);
    juce::Random random (20261214);
    int accepted = 0, refused = 0;
    double slowest = 0.0;

    constexpr int numHostInputs = 200;
    constexpr int numPresetInputs = 30;
    auto before = valuesOf (p);
    for (int n = 0; n < numHostInputs + numPresetInputs; ++n)
    {
        const bool asPreset = n >= numHostInputs;
        const auto text = mutate (asPreset ? presetText : hostText, random);
        SCOPED_TRACE (n);
        const auto fileBefore = p.getLastPresetFile();

        bool ok = false;
        double ms = 0.0;
        {
            Watchdog watchdog ("mutation " + std::to_string (n), 120);
            if (asPreset)
            {
                const auto file = writePresetArchive (folder.getChildFile ("m.zip"), text);
                ms = millisecondsOf ([&] { ok = presets.loadPresetFile (file) == QoPresetFiles::LoadResult::restored; });
            }
            else
            {
                const auto block = hostBlock (text);
                ms = millisecondsOf ([&] { ok = p.pluginState.setStateInformation (block.getData(), (int) block.getSize()); });
            }
        }
        slowest = std::max (slowest, ms);
        EXPECT_LT (ms, slowInputMs);

        if (! ok)
        {
            ++refused;
            EXPECT_EQ (valuesOf (p), before);
            if (asPreset && p.getLastPresetFile() != fileBefore)
            {
                EXPECT_EQ (p.getLastPresetFile(), folder.getChildFile ("m.zip").getFullPathName()) << "only a foreign root";
            }
            continue;
        }

        ++accepted;
        before = valuesOf (p);
        for (int i = 0; i < 320; ++i)
        {
            const auto v = p.getParameterValue (i);
            const auto& range = p.parameterTable.getRange (i);
            ASSERT_TRUE (std::isfinite (v) && v >= range.start && v <= range.end) << p.parameterIds[i];
        }

        juce::MemoryBlock again;
        p.getStateInformation (again);
        EXPECT_TRUE (other.pluginState.setStateInformation (again.getData(), (int) again.getSize())) << "saved loads again";
    }

    std::printf ("mutations: %d accepted, %d refused, slowest %.0f ms\n", accepted, refused, slowest);
    EXPECT_GT (accepted, 0);
    EXPECT_GT (refused, 0);
    folder.deleteRecursively();
}

//==============================================================================
// The host saves (and now and then restores) on its own thread while the
// message thread renames the preset, changes the current preset file, marks
// the preset modified, edits parameters and pastes states. Run under
// ThreadSanitizer by scripts/test-sanitizers.sh; here it checks that every
// save is a whole state that loads.
TEST (StateRace, SaveAndRestoreRacingEdits)
{
    Qoktr2FreeAudioProcessor source;
    changeSomeValues (source);
    juce::MemoryBlock sourceBlock;
    source.getStateInformation (sourceBlock);
    const auto sourceText = source.getStateAsXmlText();

    Qoktr2FreeAudioProcessor p;
    std::atomic<bool> stop { false };
    std::atomic<int> saves { 0 }, unreadable { 0 };

    std::thread host ([&]
                      {
                          while (! stop.load())
                          {
                              juce::MemoryBlock block;
                              p.getStateInformation (block);
                              if (QoPluginState::getXmlFromBinary (block.getData(), (int) block.getSize()) == nullptr)
                                  ++unreadable;
                              if (++saves % 16 == 0)
                                  p.pluginState.setStateInformation (sourceBlock.getData(), (int) sourceBlock.getSize());
                          }
                      });

    Watchdog watchdog ("racing edits", 240);
    for (int i = 0; i < 300; ++i)
    {
        p.setPresetName ("Edit " + juce::String (i) + juce::String::repeatedString ("x", i % 40));
        p.setLastPresetFile ("/tmp/presets/" + juce::String (i) + ".zip");
        p.markPresetModified();
        p.setParameterByIndex (4 + i % 60, (float) (i % 8));
        if (i % 25 == 0)
            p.loadStateFromXmlText (sourceText);
        MessagePump::drain();
    }

    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    while (saves.load() < 50 && juce::Time::getMillisecondCounter() < deadline)
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    stop = true;
    host.join();
    MessagePump::drain();

    EXPECT_GE (saves.load(), 50);
    EXPECT_EQ (unreadable.load(), 0);
}
