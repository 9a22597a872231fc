/*
 * Round-trips the plug-in's state through a VST3 instance loaded by the host helpers, and checks
 * that XML with a foreign root tag leaves that state untouched. Each test moves parameters with
 * hostedParameter, calls render and pumps messages, then reads the host's state blob. unwrap
 * parses the host XML, base64-decodes its IComponent text and finds the plug-in's length-prefixed
 * block in it. WrappedState then either parses that block's XML or splices a new block into the
 * same place and re-encodes the host XML, keeping every byte before and after the block.
 */
#include <gtest/gtest.h>
#include "host/HostedPlugin.h"
#include "core/ParameterDefinitionTable.h"

namespace
{
constexpr juce::uint32 stateMagic = 0x21324356;

// The hosted VST3's parameter for one of our ids (its VST3 id is the hash of ours).
juce::AudioProcessorParameter* hostedParameter (juce::AudioPluginInstance& instance, const juce::String& id)
{
    // The hash is masked to 31 bits so the id is never negative: a hash of -5 (0xfffffffb) gives
    // 0x7ffffffb. The id is then compared as decimal text.
    const auto key = juce::String ((juce::uint32) id.hashCode() & 0x7fffffffu);
    for (auto* p : instance.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (p))
            if (hosted->getParameterID() == key)
                return p;
    // Null when no parameter carries the key, and also when a parameter is not a
    // HostedAudioProcessorParameter.
    return nullptr;
}

// The host wraps the plug-in's own state block (magic, length, XML, zero)
// into its component state; these find it, and put another one in its place.
struct WrappedState
{
    // The host's outer XML, kept so withPluginXml can copy it and change only the IComponent text.
    std::unique_ptr<juce::XmlElement> head;
    // Decoded IComponent bytes; blockStart and blockSize index into these.
    juce::MemoryBlock component;
    // Offset of the first byte of the magic word within component.
    size_t blockStart = 0;
    // The 8 header bytes, the XML length and the trailing zero byte.
    size_t blockSize = 0;

    std::unique_ptr<juce::XmlElement> pluginXml() const
    {
        const auto* bytes = static_cast<const char*> (component.getData()) + blockStart;
        // Skips the magic and length words and leaves out the trailing zero: blockSize 109 gives
        // 100 bytes of XML text.
        return juce::parseXML (juce::String::fromUTF8 (bytes + 8, (int) blockSize - 9));
    }

    juce::MemoryBlock withPluginXml (const juce::XmlElement& xml) const
    {
        juce::MemoryBlock inner;
        // copyXmlToBinary writes a fresh block in the same magic, length, XML and zero layout that
        // unwrap looks for, so its size may differ from the old blockSize.
        juce::AudioProcessor::copyXmlToBinary (xml, inner);

        juce::MemoryBlock replaced;
        replaced.append (component.getData(), blockStart);
        replaced.append (inner.getData(), inner.getSize());
        // The bytes after the old block follow unchanged; their count is the total size minus the
        // old block's end offset.
        replaced.append (static_cast<const char*> (component.getData()) + blockStart + blockSize,
                         component.getSize() - blockStart - blockSize);

        // Works on a copy so this WrappedState can be reused for further splices; unwrap has
        // already made sure IComponent exists.
        juce::XmlElement newHead (*head);
        auto* child = newHead.getChildByName ("IComponent");
        child->deleteAllChildElements();
        child->addTextElement (replaced.toBase64Encoding());

        juce::MemoryBlock result;
        // Re-encodes the edited head in the binary XML form that getStateInformation produced, for
        // setStateInformation.
        juce::AudioProcessor::copyXmlToBinary (newHead, result);
        return result;
    }
};

// Fills result from a host state blob. Returns false when the blob is not binary XML, has no
// IComponent element that decodes, or holds no complete plug-in block.
bool unwrap (const juce::MemoryBlock& hostState, WrappedState& result)
{
    result.head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (result.head == nullptr)
        return false;
    auto* component = result.head->getChildByName ("IComponent");
    if (component == nullptr || ! result.component.fromBase64Encoding (component->getAllSubText().trim()))
        return false;

    const auto* bytes = static_cast<const char*> (result.component.getData());
    // The bound i + 8 < size keeps both 4-byte reads in range. The first offset whose
    // little-endian word equals stateMagic is taken as the block start.
    for (size_t i = 0; i + 8 < result.component.getSize(); ++i)
    {
        if (juce::ByteOrder::littleEndianInt (bytes + i) == stateMagic)
        {
            result.blockStart = i;
            // The length word follows the magic; a length of 100 gives 8 + 100 + 1 = 109.
            result.blockSize = 8 + (size_t) juce::ByteOrder::littleEndianInt (bytes + i + 4) + 1;
            // A declared length that runs past the decoded bytes ends the search with false; no
            // later offset is tried.
            return result.blockStart + result.blockSize <= result.component.getSize();
        }
    }
    return false;
}

// Two 256-sample stereo blocks with empty MIDI, so the processor runs its audio callback after
// parameter or state changes.
void render (juce::AudioPluginInstance& instance)
{
    juce::AudioBuffer<float> buffer (2, 256);
    for (int b = 0; b < 2; ++b)
    {
        juce::MidiBuffer midi;
        instance.processBlock (buffer, midi);
    }
}
} // namespace

TEST (StateHost, StateRoundTripsThroughTheHostedVst3)
{
    ParameterDefinitionTable table;
    auto source = qohost::loadVst3();
    ASSERT_NE (source, nullptr);
    source->prepareToPlay (44100.0, 256);

    // Every parameter away from its default, through the host: the snapshot
    // selectors first (each recalls its snapshot), then all the others.
    const juce::Array<int> selectors { 3, 79, 155, 319 };
    for (bool selectorPass : { true, false })
    {
        for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
        {
            if (selectors.contains (i) != selectorPass)
                continue;
            auto* p = hostedParameter (*source, table.getId (i));
            ASSERT_NE (p, nullptr) << table.getId (i);
            const float def = table.getRange (i).convertTo0to1 (table.getDefault (i));
            // The value goes to the side opposite the default and differs by index: a default
            // above 0.5 with i = 57 gives 0.1 + 0.007 = 0.107, and a default at or below 0.5 with
            // i = 3 gives 0.897.
            p->setValueNotifyingHost (def > 0.5f ? 0.1f + 0.001f * (float) (i % 50) : 0.9f - 0.001f * (float) (i % 50));
        }
        render (*source);
        qohost::pumpMessages (50);
    }

    juce::MemoryBlock sourceState;
    source->getStateInformation (sourceState);
    WrappedState wrapped;
    ASSERT_TRUE (unwrap (sourceState, wrapped));
    auto xml = wrapped.pluginXml();
    ASSERT_NE (xml, nullptr);
    // Confirms that the located block holds the plug-in's root element and not other component
    // bytes.
    ASSERT_EQ (xml->getTagName(), juce::String ("QOKTR2FREE"));

    // Values no host parameter reaches: stored snapshots of blocks 4 to 8,
    // chainer step snapshots, the interface state and the preset name.
    xml->setAttribute ("presetName", "Hosted");
    xml->setAttribute ("midich", 4);
    xml->setAttribute ("rndrange2", 0.25);
    xml->setAttribute ("maintab", 1);
    auto* block5 = xml->getChildByName ("seqblk5");
    ASSERT_NE (block5, nullptr);
    block5->getChildElement (6)->setAttribute ("blk5_pitch_stp3", 7);
    block5->getChildElement (6)->setAttribute ("blk5_vel_stp3", 0.25);
    block5->getChildElement (2)->setAttribute ("blk5_seqsize", 5);
    auto* chainer = xml->getChildByName ("bc");
    ASSERT_NE (chainer, nullptr);
    chainer->getChildElement (3)->setAttribute ("bc_stpsnap9", 6);
    chainer->getChildElement (0)->setAttribute ("bc_stpsnap1", 2);

    auto target = qohost::loadVst3();
    ASSERT_NE (target, nullptr);
    target->prepareToPlay (48000.0, 256);
    // The target gets the source's own host wrapper with the edited XML spliced in, and runs at a
    // different sample rate than the source.
    const auto state = wrapped.withPluginXml (*xml);
    target->setStateInformation (state.getData(), (int) state.getSize());
    qohost::pumpMessages (50);
    render (*target);

    // The host shows the values the source plug-in held (its state's, snapped to their steps).
    for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
    {
        const auto& id = table.getId (i);
        // The expected plain values come from the edited XML. Each must still differ from its
        // default, which shows that both passes moved every parameter.
        const float plain = (float) xml->getDoubleAttribute (id);
        EXPECT_NE (plain, table.getDefault (i)) << id;
        // The normalised host value must match the stored plain value to within 1e-6.
        EXPECT_NEAR (hostedParameter (*target, id)->getValue(), table.getRange (i).convertTo0to1 (plain), 1.0e-6) << id;
    }

    juce::MemoryBlock targetState;
    target->getStateInformation (targetState);
    WrappedState restored;
    ASSERT_TRUE (unwrap (targetState, restored));
    const auto back = restored.pluginXml();
    ASSERT_NE (back, nullptr);

    // Attribute count and order must match. lastPresetFolder has its name checked, but its value
    // is not compared.
    ASSERT_EQ (back->getNumAttributes(), xml->getNumAttributes());
    for (int a = 0; a < xml->getNumAttributes(); ++a)
    {
        EXPECT_EQ (back->getAttributeName (a), xml->getAttributeName (a));
        if (xml->getAttributeName (a) != "lastPresetFolder")
            EXPECT_EQ (back->getAttributeValue (a), xml->getAttributeValue (a)) << xml->getAttributeName (a);
    }
    // Nine children are expected; isEquivalentTo with false also requires the attributes to be in
    // the same order.
    ASSERT_EQ (back->getNumChildElements(), 9);
    for (int c = 0; c < 9; ++c)
        EXPECT_TRUE (back->getChildElement (c)->isEquivalentTo (xml->getChildElement (c), false))
            << back->getChildElement (c)->getTagName();

    source->releaseResources();
    target->releaseResources();
}

TEST (StateHost, GarbageFromTheHostChangesNothing)
{
    auto instance = qohost::loadVst3();
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (44100.0, 256);
    auto* p = hostedParameter (*instance, "blk1_pitch_stp1");
    ASSERT_NE (p, nullptr);
    p->setValueNotifyingHost (0.5f);
    render (*instance);

    // The change marks the preset name as modified a moment later, on the
    // plug-in's timer: the state compared is the one after that.
    juce::MemoryBlock before;
    WrappedState wrapped;
    std::unique_ptr<juce::XmlElement> original;
    // Polls for up to 20 s for the trailing '*'. The assert after the loop fails if the timer
    // never added it.
    const auto deadline = juce::Time::getMillisecondCounter() + 20000;
    for (;;)
    {
        instance->getStateInformation (before);
        ASSERT_TRUE (unwrap (before, wrapped));
        original = wrapped.pluginXml();
        ASSERT_NE (original, nullptr);
        if (original->getStringAttribute ("presetName").endsWithChar ('*') || juce::Time::getMillisecondCounter() > deadline)
            break;
        qohost::pumpMessages (10);
    }
    ASSERT_TRUE (original->getStringAttribute ("presetName").endsWithChar ('*'));

    // A different root tag carrying a real parameter id; the plug-in must reject the whole XML
    // rather than apply the attribute.
    juce::XmlElement foreign ("SOMETHINGELSE");
    foreign.setAttribute ("blk1_pitch_stp1", 3.0);
    // Spliced into the last good wrapper, so only the plug-in's XML is foreign.
    const auto state = wrapped.withPluginXml (foreign);
    instance->setStateInformation (state.getData(), (int) state.getSize());
    qohost::pumpMessages (20);
    render (*instance);

    juce::MemoryBlock after;
    instance->getStateInformation (after);
    WrappedState unchanged;
    ASSERT_TRUE (unwrap (after, unchanged));
    // Compared with the state captured after the '*' appeared, so the timer's change is not
    // mistaken for a reaction to the garbage.
    EXPECT_TRUE (unchanged.pluginXml()->isEquivalentTo (original.get(), false));
    // The normalised value set to 0.5 earlier must stay within 0.05.
    EXPECT_NEAR (p->getValue(), 0.5f, 0.05f);
    instance->releaseResources();
}
