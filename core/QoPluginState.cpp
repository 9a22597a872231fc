#include "core/QoPluginState.h"
#include "core/QoXmlGuard.h"
#include "core/TreeValueConversion.h"
#include "core/Qoktr2FreeAudioProcessor.h"

#include <array>
#include <bitset>
#include <cmath>
#include <optional>
#include <set>

namespace
{
// Snapshot selectors of blocks 1 to 3 and of the chainer. The reader sets them
// before the other parameters, so that the snapshot they recall is overwritten
// by the state's own values and not the other way round.
constexpr int snapshotSelectorIndices[] { 3, 79, 155, 319 };
constexpr int firstScalerIndex = 228;
constexpr int lastScalerIndex = 243;
constexpr int numBlocks = 8;

// What the writer writes reaches the reader whole.
static_assert (QoPluginState::maxPresetNameLength <= QoXmlGuard::maxValueLength
               && QoPluginState::maxPresetPathLength <= QoXmlGuard::maxValueLength);

bool isSnapshotSelector (int index)
{
    for (auto s : snapshotSelectorIndices)
        if (s == index)
            return true;
    return false;
}

const juce::XmlElement* findChildIgnoringCase (const juce::XmlElement& parent, const juce::String& name)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (name))
            return child;
    return nullptr;
}

bool isWithin (const juce::XmlElement& element, const std::set<const juce::XmlElement*>& elements)
{
    if (elements.count (&element) > 0)
        return true;
    for (auto* child : element.getChildIterator())
        if (isWithin (*child, elements))
            return true;
    return false;
}

// The text as the writer stores it: at most maxLength characters, and any
// character beyond U+10FFFF (JUCE's lenient decoding of a file name can give
// one) replaced, so that the reader takes back whatever was written.
juce::String storableText (const juce::String& text, int maxLength)
{
    bool storable = true;
    int length = 0;
    for (auto c = text.getCharPointer(); storable && ! c.isEmpty(); ++length)
        storable = length < maxLength && (juce::uint32) c.getAndAdvance() <= 0x10ffff;

    if (storable)
        return text;

    juce::String result;
    result.preallocateBytes (text.getNumBytesAsUTF8() + 4);
    length = 0;
    for (auto c = text.getCharPointer(); ! c.isEmpty() && length < maxLength; ++length)
    {
        const auto ch = c.getAndAdvance();
        result += (juce::uint32) ch <= 0x10ffff ? ch : (juce::juce_wchar) 0xfffd;
    }
    return result;
}

juce::ValueTree getUiState (Qoktr2FreeAudioProcessor& p)
{
    if (p.valueTreeState == nullptr)
        return {};
    return p.valueTreeState->state.getChildWithName ("uistate");
}

constexpr int numParameters = QoParamBase::numParameters;

// The pattern a restore sets, read whole before anything changes, and the
// pattern it replaces, saved so that it can be put back.
struct PatternChange
{
    std::bitset<numParameters> takesParameter;
    std::array<float, numParameters> parameters {}, previousParameters {};

    std::array<bool, numBlocks> blockRead {};
    std::array<BlockData::Contents, numBlocks> blocks, previousBlocks;
    std::array<int32_t, numBlocks> previousBlockSnapshots {};

    bool chainerRead = false;
    ChainerData::Contents chainer, previousChainer;
    int32_t previousChainerSnapshot = 0;
    bool previousChainerOn = true;
};
} // namespace

const std::vector<QoPluginState::UiStateRecord>& QoPluginState::uiStateRecords()
{
    using K = ValueKind;
    static const std::vector<UiStateRecord> records {
        { "scalelock", K::integer, 0.0, true, 0.0, 1.0 },
        { "bcpanel_autoscroll", K::integer, 0.0, true, 0.0, 1.0 },
        { "maintab", K::integer, 0.0, false, 0.0, 0.0 },
        { "modtab", K::integer, 0.0, false, 0.0, 0.0 },
        { "midich", K::integer, 1.0, true, 0.0, 15.0 },
        { "mainscrollpos", K::decimal, 0.0, true, 0.0, 1.0 },
        { "bcscrollpos", K::decimal, 0.0, true, 0.0, 1.0 },
        { "mwtoslider", K::integer, 0.0, true, 0.0, 1.0 },
        { "rndrange1", K::decimal, 1.0, true, 0.0, 1.0 },
        { "rndrange2", K::decimal, 1.0, true, 0.0, 1.0 },
        { "rndrange3", K::decimal, 1.0, true, 0.0, 1.0 },
        { "rndrange4", K::decimal, 1.0, true, 0.0, 1.0 },
        { "rndrange5", K::decimal, 1.0, true, 0.0, 1.0 },
        { "rndrange6", K::decimal, 1.0, true, 0.0, 1.0 },
        { "midich", K::integer, 0.0, true, 0.0, 15.0 },
    };
    return records;
}

QoPluginState::QoPluginState (Qoktr2FreeAudioProcessor& owner) : processor (owner) {}

QoPluginState::~QoPluginState()
{
    cancelPendingUpdate();
    followedUi.removeListener (this);
}

void QoPluginState::followUiState()
{
    followedUi.removeListener (this);
    followedUi = getUiState (processor);
    followedUi.addListener (this);

    const juce::ScopedLock sl (pendingLock);
    sharedUi.clear();
    for (int i = 0; i < followedUi.getNumProperties(); ++i)
    {
        const auto name = followedUi.getPropertyName (i);
        sharedUi.set (name, followedUi.getProperty (name));
    }
}

void QoPluginState::valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != followedUi)
        return;

    const auto value = tree.getProperty (property);
    const juce::ScopedLock sl (pendingLock);
    sharedUi.set (property, value);
}

//==============================================================================
void QoPluginState::writeState (juce::XmlElement& element) const
{
    auto& p = processor;

    // The preset name, the current file and the interface state are copies
    // that any thread may read. A restore from another thread may still be
    // on its way to the message thread: what it restored is the state now.
    auto presetName = p.getPresetNameText();
    juce::NamedValueSet pendingUi, ui;
    {
        const juce::ScopedLock sl (pendingLock);
        ui = sharedUi;
        for (auto& update : pendingUpdates)
        {
            if (update.presetName.has_value())
                presetName = *update.presetName;
            for (auto& [name, value] : update.uiValues)
                pendingUi.set (name, value);
        }
    }

    element.setAttribute ("pluginVersion", (double) juce::String ("1.6.0").getFloatValue());
    element.setAttribute ("presetName", storableText (presetName, maxPresetNameLength));
    element.setAttribute ("lastPresetFolder", storableText (p.getLastPresetFile(), maxPresetPathLength));

    if (p.valueTreeState != nullptr)
    {
        for (auto& record : uiStateRecords())
        {
            const auto* pending = pendingUi.getVarPointer (record.name);
            const auto value = pending != nullptr ? *pending : ui[record.name];
            if (record.kind == ValueKind::integer)
                element.setAttribute (record.name, value.toString().getIntValue());
            else
                element.setAttribute (record.name, (double) (float) (double) value);
        }

        for (int i = 0; i < p.parameterIds.size(); ++i)
            element.setAttribute (p.parameterIds[i], (double) p.getParameterValue (i));
    }

    for (auto& block : p.blockData)
    {
        // Holding the data's lock (it is re-entrant) keeps the tree still
        // until it has been turned into XML.
        const juce::ScopedLock sl (block.lock);
        if (auto xml = block.writeToTree().createXml())
            element.addChildElement (xml.release());
    }

    {
        const juce::ScopedLock sl (p.chainerData.lock);
        if (auto xml = p.chainerData.writeToTree().createXml())
            element.addChildElement (xml.release());
    }
}

std::unique_ptr<juce::XmlElement> QoPluginState::createStateXml() const
{
    auto element = std::make_unique<juce::XmlElement> (processor.editionId);
    writeState (*element);
    return element;
}

juce::String QoPluginState::getStateAsXmlText() const
{
    return createStateXml()->toString();
}

//==============================================================================
bool QoPluginState::restoreState (const juce::XmlElement* element, bool presetMode,
                                  const QoXmlGuard::CutValues& cutValues)
{
    auto& p = processor;

    auto refuse = [&]
    {
        p.restoringState = false;
        return false;
    };

    if (element == nullptr || ! element->getTagName().equalsIgnoreCase (p.editionId))
        return refuse();

    const auto ui = getUiState (p);

    // Parameters the reading leaves as they are: the scaler of a preset while
    // the scale is locked.
    auto takesParameter = [&] (int index)
    {
        return ! (presetMode && index >= firstScalerIndex && index <= lastScalerIndex
                  && (double) ui.getProperty ("scalelock") > 0.0);
    };

    // The elements of the blocks and the chainer that are read (null where
    // there is none).
    std::array<const juce::XmlElement*, numBlocks + 1> dataElements {};
    for (int n = 1; n <= numBlocks; ++n)
        dataElements[(size_t) (n - 1)] = findChildIgnoringCase (*element, "seqblk" + juce::String (n));
    dataElements[numBlocks] = findChildIgnoringCase (*element, "bc");

    // A number is never read from the first part of a value only: not a
    // parameter or, in full mode, the interface state at the root, and no
    // value of a block's or the chainer's element (all of them numbers). A
    // text value (the preset name) keeps its first part.
    std::set<const juce::XmlElement*> cutBelowRoot;
    for (auto& cut : cutValues)
    {
        if (cut.element != element)
        {
            cutBelowRoot.insert (cut.element);
            continue;
        }

        const int index = p.parameterIds.indexOf (cut.attribute);
        if (index >= 0 && takesParameter (index))
            return refuse();

        if (! presetMode)
            for (auto& record : uiStateRecords())
                if (cut.attribute == record.name)
                    return refuse();
    }

    if (! cutBelowRoot.empty())
        for (auto* data : dataElements)
            if (data != nullptr && isWithin (*data, cutBelowRoot))
                return refuse();

    // The trees are built before anything changes, so that a failure there
    // (memory running out) changes nothing.
    std::array<juce::ValueTree, numBlocks + 1> dataTrees;
    for (size_t i = 0; i < dataElements.size(); ++i)
        if (dataElements[i] != nullptr)
            dataTrees[i] = juce::ValueTree::fromXml (*dataElements[i]);

    const bool onMessageThread = juce::MessageManager::getInstanceWithoutCreating() == nullptr
                                 || juce::MessageManager::existsAndIsCurrentThread();

    // Anything an earlier restore from another thread left for the message
    // thread comes first, so that this restore has the last word.
    if (onMessageThread)
        handleUpdateNowIfNeeded();

    // Nothing else changes the pattern meanwhile: no other restore, pattern
    // copy or recall, on any thread. Every parameter write in here is the
    // plug-in's own: the host hears of them once the lock is released.
    const HostParameterNotifier::OwnChanges own (*p.hostNotifier);
    // A restore the host asks for inside a parameter's notification (from its
    // answer to an edit the plug-in made there) must not wait: the
    // thread holding the lock may be waiting for that parameter. It is
    // refused when the lock is busy.
    if (p.hostNotifier->insideChange())
    {
        if (! p.patternLock.tryEnter())
            return refuse();
    }
    else
    {
        p.patternLock.enter();
    }
    struct Held { juce::CriticalSection& lock; ~Held() { lock.exit(); } } restoreLock { p.patternLock };

    struct RestoringFlag
    {
        explicit RestoringFlag (std::atomic<bool>& f) : flag (f) { flag = true; }
        ~RestoringFlag() { flag = false; }
        std::atomic<bool>& flag;
    } restoring (p.restoringState);

    // Everything the restore sets is read here, and everything it replaces is
    // saved, before anything changes: memory running out up to here changes
    // nothing.
    UiStateUpdate update;
    update.presetName = storableText (element->getStringAttribute ("presetName"), maxPresetNameLength);

    int midiChannelIndex = -1;

    if (! presetMode)
    {
        for (auto& record : uiStateRecords())
        {
            double value = record.defaultValue;
            if (element->hasAttribute (record.name))
            {
                const auto text = element->getStringAttribute (record.name);
                if (record.kind == ValueKind::integer)
                {
                    value = (double) TreeValueConversion::wholeNumber (text);
                }
                else
                {
                    const double d = TreeValueConversion::decimalNumber (text);
                    value = std::isfinite (d) ? (double) (float) d : record.defaultValue;
                }
            }

            if (record.limited)
                value = juce::jlimit (record.minValue, record.maxValue, value);
            else
                value = juce::jlimit ((double) std::numeric_limits<int>::min(),
                                      (double) std::numeric_limits<int>::max(), value);

            const juce::var v = record.kind == ValueKind::integer ? juce::var ((int) value) : juce::var (value);
            update.uiValues.emplace_back (record.name, v);

            if (juce::String (record.name) == "midich")
                midiChannelIndex = (int) value;
        }
    }

    const auto previousUi = savedUiState (update);

    auto change = std::make_unique<PatternChange>();
    const int numIds = juce::jmin (p.parameterIds.size(), numParameters);
    for (int i = 0; i < numIds; ++i)
    {
        change->previousParameters[(size_t) i] = p.getParameterValue (i);
        change->takesParameter[(size_t) i] = takesParameter (i);
        if (! change->takesParameter[(size_t) i])
            continue;

        double value = TreeValueConversion::decimalNumber (element->getStringAttribute (p.parameterIds[i]));
        if (! std::isfinite (value))
            value = p.parameterTable.getDefault (i);
        change->parameters[(size_t) i] = (float) value;
    }

    for (size_t b = 0; b < (size_t) numBlocks; ++b)
    {
        auto& block = p.blockData[b];
        change->blockRead[b] = block.readFromTree (dataTrees[b], change->blocks[b]);
        block.copyTo (change->previousBlocks[b]);
        change->previousBlockSnapshots[b] = block.currentSnapshot.load (std::memory_order_relaxed);
    }

    change->chainerRead = p.chainerData.readFromTree (dataTrees[numBlocks], change->chainer);
    p.chainerData.copyTo (change->previousChainer);
    change->previousChainerSnapshot = p.chainerData.currentSnapshot.load (std::memory_order_relaxed);
    change->previousChainerOn = p.chainerData.on.load (std::memory_order_relaxed);

    // The snapshot selectors before the other parameters, so that the
    // snapshot they recall is overwritten by the state's own values and not
    // the other way round.
    auto inRestoreOrder = [numIds] (auto&& apply)
    {
        for (auto index : snapshotSelectorIndices)
            if (index < numIds)
                apply (index);

        for (int i = 0; i < numIds; ++i)
            if (! isSnapshotSelector (i))
                apply (i);
    };

    // Parameter notifications and the interface state's tree may allocate
    // while the restore applies: where one fails, the pattern saved above is
    // put back, and the failure goes on to the caller.
    bool uiQueued = false;
    try
    {
        // The name and, in full mode, the interface state go to the editor's
        // listeners on the message thread; before the parameters, as in a
        // restore that runs there.
        if (onMessageThread)
            applyNow (update);
        else
            applyOnMessageThread (std::move (update), uiQueued);

        inRestoreOrder ([&] (int i)
        {
            if (change->takesParameter[(size_t) i])
                p.setParameterByIndex (i, change->parameters[(size_t) i]);
        });

        // A block or the chainer without its element keeps its data. Taking
        // the data read allocates nothing.
        for (size_t b = 0; b < (size_t) numBlocks; ++b)
            if (change->blockRead[b])
                p.blockData[b].take (change->blocks[b]);

        if (change->chainerRead)
            p.chainerData.take (change->chainer);

        // The trees are what plays. Where a state disagrees with itself (its
        // parameter values are not those of the current snapshot its block or
        // chainer tree holds), the parameters give way: the current snapshots
        // are recalled into them, so that the host shows what plays and any
        // later change through the host reaches the data. A state that agrees
        // with itself changes no parameter here.
        for (int b = 0; b < (int) p.blockSnapIndex.size(); ++b)
        {
            auto& block = p.blockData[(size_t) b];
            if (change->blockRead[(size_t) b])
                p.loadBlockSnapshotParameters (b, block.currentSnapshot.load (std::memory_order_relaxed), block);
        }

        if (change->chainerRead)
            p.loadChainerSnapshotParameters (p.chainerData.currentSnapshot.load (std::memory_order_relaxed), p.chainerData);
    }
    catch (...)
    {
        // Each step of putting back goes on when another fails. The
        // parameters come first: their routing writes into the data, which
        // is then put back whole, word by word.
        inRestoreOrder ([&] (int i)
        {
            try
            {
                p.setParameterByIndex (i, change->previousParameters[(size_t) i]);
            }
            catch (...) {}
        });

        for (size_t b = 0; b < (size_t) numBlocks; ++b)
        {
            p.blockData[b].take (change->previousBlocks[b]);
            p.blockData[b].currentSnapshot.store (change->previousBlockSnapshots[b], std::memory_order_relaxed);
        }
        p.chainerData.take (change->previousChainer);
        p.chainerData.currentSnapshot.store (change->previousChainerSnapshot, std::memory_order_relaxed);
        p.chainerData.on.store (change->previousChainerOn, std::memory_order_relaxed);

        try
        {
            putBackUiState (previousUi, onMessageThread, uiQueued);
        }
        catch (...) {}

        throw;
    }

    // From here on nothing fails.

    // The restored output channel plays at once, not only when an editor opens.
    if (midiChannelIndex >= 0 && p.engine != nullptr)
        p.engine->setMidiChannel (midiChannelIndex + 1);

    // A change made just before the restore must not mark the restored preset modified.
    p.stopTimer (2);
    p.presetModifiedPending.store (false, std::memory_order_relaxed);
    p.hostNotifier->stateRestored();
    return true;
}

bool QoPluginState::loadStateFromXmlText (const juce::String& text)
{
    try
    {
        QoXmlGuard::CutValues cutValues;
        const auto xml = QoXmlGuard::parse (text, &cutValues);
        return restoreState (xml.get(), false, cutValues);
    }
    catch (...)
    {
        // A restore that an exception (memory running out) leaves has changed
        // nothing or put back what it changed: the text is refused whole.
        return false;
    }
}

//==============================================================================
void QoPluginState::getStateInformation (juce::MemoryBlock& destData) const
{
    if (auto xml = createStateXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destData);
}

std::unique_ptr<juce::XmlElement> QoPluginState::getXmlFromBinary (const void* data, int sizeInBytes,
                                                                   QoXmlGuard::CutValues* cutValues)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const char*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != binaryMagic)
        return {};

    const auto declared = (size_t) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (declared == 0)
        return {};

    const auto length = juce::jmin (declared, (size_t) sizeInBytes - 8);
    if (length > QoXmlGuard::maxTextBytes)
        return {};

    // The bytes are checked before anything decodes them, and nothing is read
    // past the host's block.
    return QoXmlGuard::parseUtf8 (bytes + 8, length, cutValues);
}

bool QoPluginState::setStateInformation (const void* data, int sizeInBytes)
{
    try
    {
        QoXmlGuard::CutValues cutValues;
        const auto xml = getXmlFromBinary (data, sizeInBytes, &cutValues);
        return restoreState (xml.get(), false, cutValues);
    }
    catch (...)
    {
        // As in loadStateFromXmlText: the host never sees an exception.
        return false;
    }
}

//==============================================================================
void QoPluginState::applyNow (const UiStateUpdate& update)
{
    if (update.presetName.has_value())
        processor.setPresetName (*update.presetName);

    if (! update.uiValues.empty())
    {
        auto ui = getUiState (processor);
        if (ui.isValid())
            for (auto& [name, value] : update.uiValues)
                ui.setProperty (name, value, nullptr);
    }
}

void QoPluginState::applyOnMessageThread (UiStateUpdate update, bool& queued)
{
    {
        const juce::ScopedLock sl (pendingLock);
        pendingUpdates.push_back (std::move (update));
        queued = true;
    }
    triggerAsyncUpdate();
}

QoPluginState::UiStateUpdate QoPluginState::savedUiState (const UiStateUpdate& update) const
{
    UiStateUpdate saved;
    auto name = processor.getPresetNameText();

    const juce::ScopedLock sl (pendingLock);
    for (auto& pending : pendingUpdates)
        if (pending.presetName.has_value())
            name = *pending.presetName;
    saved.presetName = name;

    for (auto& [id, value] : update.uiValues)
    {
        auto* current = sharedUi.getVarPointer (id);
        for (auto& pending : pendingUpdates)
            for (auto& [pendingId, pendingValue] : pending.uiValues)
                if (pendingId == id)
                    current = &pendingValue;
        saved.uiValues.emplace_back (id, current != nullptr ? *current : juce::var());
    }
    return saved;
}

void QoPluginState::putBackUiState (const UiStateUpdate& saved, bool onMessageThread, bool updateQueued)
{
    if (onMessageThread)
    {
        applyNow (saved);
        return;
    }

    if (! updateQueued)
        return;

    {
        // Only a restore queues an update, and one restore runs at a time:
        // while the list holds any, the last is this restore's own.
        const juce::ScopedLock sl (pendingLock);
        if (! pendingUpdates.empty())
        {
            pendingUpdates.pop_back();
            return;
        }
    }

    // The message thread has taken it already: the saved values follow it.
    bool queued = false;
    applyOnMessageThread (saved, queued);
}

void QoPluginState::applyPendingUiState()
{
    handleUpdateNowIfNeeded();
}

void QoPluginState::handleAsyncUpdate()
{
    std::vector<UiStateUpdate> updates;
    {
        const juce::ScopedLock sl (pendingLock);
        updates.swap (pendingUpdates);
    }

    for (auto& update : updates)
        applyNow (update);
}
