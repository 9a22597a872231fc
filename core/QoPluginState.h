#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>
#include <juce_core/juce_core.h>
#include "core/QoXmlGuard.h"
#include <optional>
#include <vector>

class Qoktr2FreeAudioProcessor;

// The one writer and the one reader of the plug-in state: the "QOKTR2FREE"
// element with the preset name, the interface state, the 320 parameter
// values and the trees of the 8 blocks and of the chainer. The host receives
// it in JUCE's binary wrapping, the clipboard and preset files as text.
//
// The reader sanitises everything before it reaches data the audio thread
// uses, and refuses anything it cannot read without changing a value.
class QoPluginState : private juce::AsyncUpdater,
                      private juce::ValueTree::Listener
{
public:
    enum class ValueKind
    {
        integer,
        decimal
    };

    // One interface-state value as the state element stores it.
    struct UiStateRecord
    {
        const char* name;
        ValueKind kind;
        double defaultValue;
        bool limited;      // kept within minValue..maxValue on reading
        double minValue;
        double maxValue;
    };

    // The interface-state values in the order they are written and read;
    // "midich" comes twice, and the second record's default is the one that
    // counts when the attribute is missing.
    static const std::vector<UiStateRecord>& uiStateRecords();

    // The longest preset name a state carries: the writer and the reader cut
    // a longer one (states from earlier versions may hold one) to this many
    // characters. Far above any file name, and short enough that a state
    // holding it, written with every character escaped, stays well within
    // what the reader accepts, so whatever is accepted and saved loads again.
    static constexpr int maxPresetNameLength = 1024;
    // The current preset file's path is written up to this length (the
    // reader never takes it back).
    static constexpr int maxPresetPathLength = 1024;

    // Magic number of JUCE's XML-in-binary wrapping ("VC2!").
    static constexpr juce::uint32 binaryMagic = 0x21324356;

    explicit QoPluginState (Qoktr2FreeAudioProcessor& owner);
    ~QoPluginState() override;

    void writeState (juce::XmlElement& element) const;
    std::unique_ptr<juce::XmlElement> createStateXml() const;
    juce::String getStateAsXmlText() const;

    // Applies the element in full mode (host state, clipboard) or preset mode
    // (preset files: no interface state, the scaler kept while the scale lock
    // is on). Returns false, changing nothing, when there is no element, its
    // tag is not the state tag, or it would read a number from one of the
    // cut values (QoXmlGuard) instead of from the whole value. The pattern
    // changes whole or not at all: an exception (memory running out) leaves
    // it, and the interface state, as they were, and goes on to the caller.
    bool restoreState (const juce::XmlElement* element, bool presetMode,
                       const QoXmlGuard::CutValues& cutValues = {});

    // Guarded parse, then a full restore; false when nothing was restored.
    // No exception leaves it: one refuses the text.
    bool loadStateFromXmlText (const juce::String& text);

    void getStateInformation (juce::MemoryBlock& destData) const;
    // False when the block is not a readable state; nothing changes then.
    // No exception leaves it: one refuses the block.
    bool setStateInformation (const void* data, int sizeInBytes);

    // From now on keeps a copy of the interface state that the writer reads
    // on whatever thread the host saves from (the processor calls it once,
    // when its state tree exists; the tree itself belongs to the message thread).
    void followUiState();

    // Applies at once what a restore on another thread left for the message
    // thread (message thread only; it also happens by itself soon after).
    void applyPendingUiState();

    // The XML element inside a host block, or null for anything that is not
    // a well-formed, acceptable wrapping; cutValues as in QoXmlGuard::parse.
    static std::unique_ptr<juce::XmlElement> getXmlFromBinary (const void* data, int sizeInBytes,
                                                               QoXmlGuard::CutValues* cutValues = nullptr);

private:
    struct UiStateUpdate
    {
        std::optional<juce::String> presetName;
        std::vector<std::pair<juce::Identifier, juce::var>> uiValues;
    };

    // queued: set once the update waits for the message thread (posting the
    // message may still fail after that).
    void applyOnMessageThread (UiStateUpdate update, bool& queued);
    void applyNow (const UiStateUpdate& update);
    // The name and the values an update would change as the writer reads
    // them now, and how a restore that fails puts them back.
    UiStateUpdate savedUiState (const UiStateUpdate& update) const;
    void putBackUiState (const UiStateUpdate& saved, bool onMessageThread, bool updateQueued);
    void handleAsyncUpdate() override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    Qoktr2FreeAudioProcessor& processor;

    mutable juce::CriticalSection pendingLock;
    std::vector<UiStateUpdate> pendingUpdates;
    juce::ValueTree followedUi;
    juce::NamedValueSet sharedUi; // guarded by pendingLock

    JUCE_DECLARE_NON_COPYABLE (QoPluginState)
};
