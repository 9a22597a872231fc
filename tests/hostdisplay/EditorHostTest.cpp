// Opening, closing, reopening and resizing the editor of the built plug-in
// files, as a Linux host does it: the host makes the editor on its own
// thread while the plug-in's copy of JUCE runs its message loop on a thread
// of its own. Nothing of this may change a parameter, a byte of the saved
// state or begin a host gesture.
#include <gtest/gtest.h>
#include "host/HostedPlugin.h"
#include "core/ParameterDefinitionTable.h"

#include <atomic>
#include <cstdlib>

namespace
{
constexpr juce::uint32 stateMagic = 0x21324356;
constexpr int baseWidth = 969;
constexpr int baseHeight = 738;

bool haveDisplay()
{
    const char* d = std::getenv ("DISPLAY");
    return d != nullptr && *d != 0;
}

// Offset of the plug-in's own state block (magic, length, XML, zero) in bytes, or -1.
int findStateBlock (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const char*> (bytes.getData());
    for (size_t i = 0; i + 8 < bytes.getSize(); ++i)
        if (juce::ByteOrder::littleEndianInt (data + i) == stateMagic)
            return (int) i;
    return -1;
}

// The same bytes with the plug-in's state block replaced by one holding xml.
// `chunkSizeBefore`: the VST2 program chunk, whose big-endian size field
// stands right before the block and which ends the data.
juce::MemoryBlock replaceStateBlock (const juce::MemoryBlock& bytes, const juce::XmlElement& xml, bool chunkSizeBefore)
{
    const auto start = findStateBlock (bytes);
    if (start < 0)
        return {};

    const auto* data = static_cast<const char*> (bytes.getData());
    const auto oldSize = chunkSizeBefore ? bytes.getSize() - (size_t) start
                                         : 8 + (size_t) juce::ByteOrder::littleEndianInt (data + start + 4) + 1;
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);

    juce::MemoryBlock result;
    result.append (data, (size_t) start);
    result.append (block.getData(), block.getSize());
    result.append (data + start + oldSize, bytes.getSize() - (size_t) start - oldSize);

    if (chunkSizeBefore)
    {
        const auto size = juce::ByteOrder::swapIfLittleEndian ((juce::uint32) block.getSize());
        result.copyFrom (&size, start - 4, 4);
    }
    return result;
}

// The hosted VST3 wraps the plug-in's state into the base64 text of its "IComponent" element.
std::unique_ptr<juce::XmlElement> vst3Head (const juce::MemoryBlock& state, juce::MemoryBlock& component)
{
    auto head = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    if (head == nullptr)
        return {};
    auto* child = head->getChildByName ("IComponent");
    if (child == nullptr || ! component.fromBase64Encoding (child->getAllSubText().trim()))
        return {};
    return head;
}

std::unique_ptr<juce::XmlElement> pluginXml (const juce::MemoryBlock& state, bool isVst3)
{
    juce::MemoryBlock inner (state);
    if (isVst3 && vst3Head (state, inner) == nullptr)
        return {};
    const auto start = findStateBlock (inner);
    if (start < 0)
        return {};
    return juce::AudioProcessor::getXmlFromBinary (static_cast<const char*> (inner.getData()) + start,
                                                   (int) inner.getSize() - start);
}

juce::MemoryBlock withPluginXml (const juce::MemoryBlock& state, const juce::XmlElement& xml, bool isVst3)
{
    if (! isVst3)
        return replaceStateBlock (state, xml, true);

    juce::MemoryBlock component;
    auto head = vst3Head (state, component);
    if (head == nullptr)
        return {};
    const auto replaced = replaceStateBlock (component, xml, false);
    auto* child = head->getChildByName ("IComponent");
    child->deleteAllChildElements();
    child->addTextElement (replaced.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*head, result);
    return result;
}

// Counts what the plug-in tells the host about its parameters.
struct HostSideCounter : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override             { ++valueChanges; }
    void parameterGestureChanged (int, bool starting) override   { if (starting) ++gestureBegins; }

    std::atomic<int> valueChanges { 0 }, gestureBegins { 0 };
};

class EditorHostTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        if (! haveDisplay())
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";

        isVst3 = juce::String (GetParam()) == "VST3";
        instance = isVst3 ? qohost::loadVst3() : qohost::loadVst2();
        ASSERT_NE (instance, nullptr);
        instance->prepareToPlay (44100.0, 256);

        for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
        {
            parameters[(size_t) i] = isVst3 ? qohost::findParameter (*instance, juce::String ((juce::uint32) table.getId (i).hashCode() & 0x7fffffffu))
                                            : instance->getParameters()[i];
            ASSERT_NE (parameters[(size_t) i], nullptr) << table.getId (i);
        }

        storeNonDefaultState();
    }

    void TearDown() override
    {
        if (instance == nullptr)
            return;
        for (auto* p : instance->getParameters())
            p->removeListener (&counter);
        closeEditor();
        instance->releaseResources();
    }

    void render()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        instance->processBlock (buffer, midi);
    }

    // Every parameter at a legal value other than its default (the snapshot
    // selectors first: each recalls its snapshot), and the interface values
    // that no parameter holds (but the scroll positions) away from theirs;
    // then stored as the host stores it.
    void storeNonDefaultState()
    {
        const juce::Array<int> selectors { 3, 79, 155, 319 };
        for (bool selectorPass : { true, false })
        {
            for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
            {
                if (selectors.contains (i) != selectorPass)
                    continue;
                const float def = table.getRange (i).convertTo0to1 (table.getDefault (i));
                parameters[(size_t) i]->setValueNotifyingHost (def > 0.5f ? 0.1f + 0.001f * (float) (i % 50)
                                                                          : 0.9f - 0.001f * (float) (i % 50));
            }
            render();
            qohost::pumpMessages (50);
        }

        juce::MemoryBlock state;
        instance->getStateInformation (state);
        auto xml = pluginXml (state, isVst3);
        ASSERT_NE (xml, nullptr);
        xml->setAttribute ("presetName", "Stored");
        xml->setAttribute ("midich", 6);
        for (int r = 1; r <= 6; ++r)
            xml->setAttribute ("rndrange" + juce::String (r), 0.1 * r + 0.03);
        xml->setAttribute ("mwtoslider", 1);
        xml->setAttribute ("scalelock", 1);
        xml->setAttribute ("bcpanel_autoscroll", 1);
        // The scroll positions keep their defaults: an editor open for more
        // than 3 s stores where its views stand when it closes.

        const auto replaced = withPluginXml (state, *xml, isVst3);
        ASSERT_FALSE (replaced.isEmpty());
        instance->setStateInformation (replaced.getData(), (int) replaced.getSize());
        qohost::pumpMessages (100);
        render();
        qohost::pumpMessages (400);

        for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
        {
            storedValues[(size_t) i] = parameters[(size_t) i]->getValue();
            ASSERT_NE (table.getRange (i).convertFrom0to1 (storedValues[(size_t) i]), table.getDefault (i)) << table.getId (i);
        }
        instance->getStateInformation (storedState);
        auto stored = pluginXml (storedState, isVst3);
        ASSERT_NE (stored, nullptr);
        ASSERT_EQ (stored->getIntAttribute ("midich", -1), 6);
        ASSERT_EQ (stored->getStringAttribute ("presetName"), juce::String ("Stored"));

        for (auto* p : instance->getParameters())
            p->addListener (&counter);
    }

    // Turns the host's message loop (the plug-in's own runs on its thread) and
    // the audio callback for a while, then compares everything with what was stored.
    void expectUnchanged (const juce::String& step, int milliseconds)
    {
        SCOPED_TRACE (step.toStdString());
        for (auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
             juce::Time::getMillisecondCounter() < end;)
        {
            qohost::pumpMessages (50);
            render();
        }

        for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
            EXPECT_EQ (parameters[(size_t) i]->getValue(), storedValues[(size_t) i]) << table.getId (i);

        juce::MemoryBlock now;
        instance->getStateInformation (now);
        EXPECT_TRUE (now == storedState) << "saved state differs";
        if (! (now == storedState))
        {
            auto a = pluginXml (storedState, isVst3);
            auto b = pluginXml (now, isVst3);
            if (a != nullptr && b != nullptr)
                for (int k = 0; k < a->getNumAttributes(); ++k)
                    if (b->getStringAttribute (a->getAttributeName (k)) != a->getAttributeValue (k))
                        ADD_FAILURE() << a->getAttributeName (k) << ": " << a->getAttributeValue (k)
                                      << " -> " << b->getStringAttribute (a->getAttributeName (k));
        }

        EXPECT_EQ (counter.gestureBegins.load(), 0);
        EXPECT_EQ (counter.valueChanges.load(), 0);
    }

    // The host creates the editor: the plug-in builds its editor on this thread.
    void openEditor()
    {
        editor.reset (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
    }

    void showOnDesktop()
    {
        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
    }

    void closeEditor()
    {
        if (editor == nullptr)
            return;
        if (editor->isOnDesktop())
            editor->removeFromDesktop();
        editor.reset();
    }

    ParameterDefinitionTable table;
    bool isVst3 = true;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::array<juce::AudioProcessorParameter*, ParameterDefinitionTable::numParameters> parameters {};
    std::array<float, ParameterDefinitionTable::numParameters> storedValues {};
    juce::MemoryBlock storedState;
    HostSideCounter counter;
};
} // namespace

TEST_P (EditorHostTest, OpeningClosingReopeningAndResizingChangeNothing)
{
    // A host that only asks whether there is an editor, or prepares its
    // window: the editor exists, nothing shows it yet.
    openEditor();
    expectUnchanged ("opened", 1500);

    closeEditor();
    expectUnchanged ("closed", 500);

    openEditor();
    expectUnchanged ("reopened", 1000);

    // Shown in a window; the interface's delayed steps (scroll restore, step
    // lights, scroll saving) have their time.
    showOnDesktop();
    expectUnchanged ("shown", 3500);

    if (isVst3)
    {
        // The host resizes the window: the plug-in's editor is laid out at the new size.
        for (const float scale : { 1.5f, 2.0f, 1.0f })
        {
            editor->setSize ((int) ((float) baseWidth * scale), (int) ((float) baseHeight * scale));
            expectUnchanged ("window resized to " + juce::String (juce::roundToInt (scale * 100.0f)) + " %", 800);
        }
    }

    // The host's display scale.
    for (const float scale : { 1.5f, 2.0f, 1.0f })
    {
        editor->setScaleFactor (scale);
        expectUnchanged ("scale factor " + juce::String (juce::roundToInt (scale * 100.0f)) + " %", 800);
    }

    closeEditor();
    expectUnchanged ("closed again", 500);

    openEditor();
    showOnDesktop();
    expectUnchanged ("reopened and shown", 1000);
}

INSTANTIATE_TEST_SUITE_P (BothFormats, EditorHostTest, ::testing::Values ("VST3", "VST"),
                          [] (const auto& info) { return std::string (juce::String (info.param) == "VST3" ? "Vst3" : "Vst2"); });
