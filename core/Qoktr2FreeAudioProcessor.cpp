#include "core/Qoktr2FreeAudioProcessor.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"

namespace
{
    // Bytes reserved once for the bypassed block's note-offs and the host events moved behind them.
    constexpr int bypassMidiRoom = 4096;
}

Qoktr2FreeAudioProcessor::Qoktr2FreeAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    processSpec = { 1000.0, 10, 2 };
    transposeEvents.reserve (256);
    engineMidiOut.ensureSize (4096);
    bypassNoteOffs.ensureSize (bypassMidiRoom);

    hostNotifier = std::make_unique<HostParameterNotifier> (*this, patternLock);
    vst3AudioProcessor = std::make_unique<Vst3AudioProcessorWrapper> (*hostNotifier);

    engine = std::make_unique<QoKTR2_MainEngine> (&chainerData, blockData.data(), &globalPlaySettings,
                                                  &chainerStepValue, &blockStepValue, &midiTriggerSettings);

    initialised = false;

    chainerData.buildTree();
    for (int b = 0; b < (int) blockData.size(); ++b)
        blockData[(size_t) b].buildTree (b);

    globalParamIds.addArray ({ "global_oct", "global_swg", "transp_tp", "transp_order" });
    scalerParamIds.addArray ({ "scaler_mode", "scaler_n_root", "scaler_n_shift", "scaler_n_scale" });
    for (int n = 1; n <= 12; ++n)
        scalerParamIds.add ("scaler_c_b" + juce::String (n));

    midiTriggerSettings.fillIds();

    // The parameter tree starts a message-thread timer as it is made, which
    // walks its parameters; a host may build the processor on a thread of
    // its own (on Linux JUCE's message thread is never the host's then). The
    // timer waits until the tree is complete. (Timer is a private base of the
    // tree; the C-style cast is the one that reaches it.)
    valueTreeState = std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager);
    auto& treeTimer = (juce::Timer&) *valueTreeState;
    treeTimer.stopTimer();
    createParameters();
    pluginState.followUiState();
    treeTimer.startTimerHz (10);

    if (juce::PluginHostType().isCubase())
        engine->enableHostStartSync();

    initialised = true;
    loadSettings();
}

Qoktr2FreeAudioProcessor::~Qoktr2FreeAudioProcessor()
{
    stopTimer (2);
    stopTimer (5);
    stopTimer (audioPollTimerId);
}

void Qoktr2FreeAudioProcessor::addListener (juce::AudioProcessorListener* listener)
{
    const HostParameterNotifier::HostCall call (*hostNotifier);  // the host connects the client on its UI thread
    juce::AudioProcessor::addListener (hostNotifier->wrap (listener));
}

void Qoktr2FreeAudioProcessor::removeListener (juce::AudioProcessorListener* listener)
{
    juce::AudioProcessor::removeListener (hostNotifier->unwrap (listener));
}

int32_t Qoktr2FreeAudioProcessor::queryIAudioProcessor (const Steinberg::TUID iid, void** obj)
{
    *obj = nullptr;
    if (wrapperType != wrapperType_VST3 || ! Vst3AudioProcessorWrapper::isAudioProcessorId (iid))
        return -1;

    // JUCE's VST3 client is this processor's play head from its construction on.
    if (! vst3AudioProcessor->hasTarget())
        vst3AudioProcessor->setTarget (dynamic_cast<Steinberg::Vst::IAudioProcessor*> (getPlayHead()));
    if (! vst3AudioProcessor->hasTarget())
        return -1;

    vst3AudioProcessor->addRef();
    *obj = static_cast<Steinberg::Vst::IAudioProcessor*> (vst3AudioProcessor.get());
    return Steinberg::kResultOk;
}

const juce::String Qoktr2FreeAudioProcessor::getName() const
{
    return "QO-KTR2 free";
}

void Qoktr2FreeAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const HostParameterNotifier::HostCall call (*hostNotifier);
    processSpec.sampleRate = sampleRate;
    if (samplesPerBlock > 0 && (juce::uint32) samplesPerBlock > processSpec.maximumBlockSize)
        processSpec.maximumBlockSize = (juce::uint32) samplesPerBlock;

    engine->prepare (processSpec);

    // The audio thread never touches a timer or a Value: this message-thread
    // timer copies the published step positions into the two Values and
    // starts timer 5 when transposition events are waiting.
    if (! isTimerRunning (audioPollTimerId))
        startTimer (audioPollTimerId, audioPollIntervalMs);
    audioPrepared.store (true, std::memory_order_relaxed);
}

void Qoktr2FreeAudioProcessor::releaseResources()
{
    const HostParameterNotifier::HostCall call (*hostNotifier);
}

void Qoktr2FreeAudioProcessor::reset()
{
}

bool Qoktr2FreeAudioProcessor::mustDeferToMessageThread() const noexcept
{
    // Before the first prepareToPlay no audio thread runs, and the poll timer
    // that would pick the flags up is not running yet.
    return audioPrepared.load (std::memory_order_relaxed) && ! HostParameterNotifier::isMessageThread();
}

void Qoktr2FreeAudioProcessor::runEngine (juce::MidiBuffer& midiIn, int numSamples)
{
    hostNotifier->processBlockStarting();
    if (anyLater.load (std::memory_order_acquire))
        if (const juce::ScopedTryLock held (patternLock); held.isLocked())
            routeWhatCameLater();
    // A larger block than any prepared so far: the engine's buffers grow, its
    // clocks keep their positions.
    if (numSamples > 0 && (juce::uint32) numSamples > processSpec.maximumBlockSize)
    {
        processSpec.maximumBlockSize = (juce::uint32) numSamples;
        engine->resize (processSpec);
    }

    // The host's play head is passed on every block: a host may set it late.
    playHeadHandedOver = true;
    engine->setPlayHead (getPlayHead());

    engineMidiOut.clear();
    if (numSamples > 0)
        engine->processBlockMidi (midiIn, engineMidiOut, rootScaleHandler, transposeEvents, numSamples);
    hostNotifier->processBlockEnded();
}

void Qoktr2FreeAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    runEngine (midiMessages, numSamples);

    if (numSamples > 0)
    {
        midiMessages.swapWith (engineMidiOut);
        engineMidiOut.clear();
        queueTransposeEvents();
    }
}

void Qoktr2FreeAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // The sequencer keeps its place and the incoming MIDI passes untouched.
    // Notes that were sounding when the bypass began end at its first sample,
    // and notes generated while bypassed are never sent, so no note is left
    // hanging. Transposition events wait in transposeEvents for the next
    // unbypassed block.
    // The note-offs join the host's MIDI only after the engine has read it,
    // so the engine never takes its own note-offs for incoming notes.
    const int numSamples = buffer.getNumSamples();

    // There is no audio input to pass through: every output channel is
    // silent, as it is when not bypassed, whatever the host's buffers held.
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);
    bypassNoteOffs.clear();
    if (numSamples > 0)
        engine->endAllNotes (bypassNoteOffs, 0);

    runEngine (midiMessages, numSamples);
    engineMidiOut.clear();
    engine->forgetAllNotes();

    if (! bypassNoteOffs.isEmpty())
    {
        // The note-offs go out before the host's own events of the same sample, so a
        // host note-on at sample 0 is not ended by one of ours. The host's events are
        // moved behind them through bypassNoteOffs, whose room was reserved; when they
        // would not fit there, they stay first rather than allocate here.
        const auto needed = bypassNoteOffs.data.size() + midiMessages.data.size();
        if (! midiMessages.isEmpty() && needed <= bypassMidiRoom)
        {
            bypassNoteOffs.addEvents (midiMessages, 0, -1, 0);
            midiMessages.clear();
        }
        midiMessages.addEvents (bypassNoteOffs, 0, -1, 0);
    }
}

void Qoktr2FreeAudioProcessor::queueTransposeEvents()
{
    if (transposeEvents.empty())
        return;

    // When the queue cannot take them all, the latest events win: the last
    // one is the transposition that must stay.
    const int count = (int) transposeEvents.size();
    const int room = juce::jmin (count, transposeQueueFifo.getFreeSpace());
    const auto scope = transposeQueueFifo.write (room);
    size_t next = (size_t) (count - room);
    for (int i = 0; i < scope.blockSize1; ++i)
        transposeQueue[(size_t) (scope.startIndex1 + i)] = transposeEvents[next++];
    for (int i = 0; i < scope.blockSize2; ++i)
        transposeQueue[(size_t) (scope.startIndex2 + i)] = transposeEvents[next++];

    transposeEvents.clear();
}

bool Qoktr2FreeAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (! layouts.inputBuses.isEmpty() && layouts.getMainInputChannels() != 0)
        return false;

    return ! layouts.outputBuses.isEmpty() && layouts.getMainOutputChannels() == 2;
}

juce::AudioProcessorEditor* Qoktr2FreeAudioProcessor::createEditor()
{
    const HostParameterNotifier::HostCall call (*hostNotifier);
    return new Qoktr2FreeAudioProcessorEditor (*this, rootScaleHandler);
}

void Qoktr2FreeAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const HostParameterNotifier::HostCall call (*hostNotifier, true);
    pluginState.getStateInformation (destData);
}

void Qoktr2FreeAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const HostParameterNotifier::HostCall call (*hostNotifier);
    pluginState.setStateInformation (data, sizeInBytes);
}

void Qoktr2FreeAudioProcessor::setMidiChannel (int channel)
{
    engine->setMidiChannel (channel);

    auto uiState = getUiState();
    if (uiState.isValid())
        uiState.setProperty ("midich", channel - 1, nullptr);
}

void Qoktr2FreeAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    int index = -1;
    float previous = 0.0f;
    if (! takeParameterChange (parameterID, newValue, index, previous))
        return;

    const auto previousNormalised = index >= 0 ? parameterTable.getRange (index).convertTo0to1 (previous) : 0.0f;
    const auto delivery = hostNotifier->beginDelivery (index, inOwnWrite(), previousNormalised);
    // The routing never waits for the pattern: it runs inside the parameter's
    // own notification (JUCE holds the parameter's listener lock), where a
    // wait could meet a restore that waits for that lock, and on the host's
    // audio thread.
    // A recall in the routing notifies other listeners, which may throw
    // (memory running out): the lock is released and the delivery ended
    // then too, so that a restore can put its values back.
    try
    {
        if (! delivery.isCopy)
        {
            const juce::ScopedTryLock sl (patternLock);
            if (sl.isLocked())
                routeParameterChange (parameterID, newValue);
            else
                routeLater (index, newValue);
        }
    }
    catch (...)
    {
        hostNotifier->endDelivery (delivery);
        throw;
    }
    hostNotifier->endDelivery (delivery);
    parameterChangesRouted();
}

void Qoktr2FreeAudioProcessor::routeLater (int index, float plainValue) noexcept
{
    if (! juce::isPositiveAndBelow (index, numParameters))
        return;
    laterValue[(size_t) index].store (plainValue, std::memory_order_relaxed);
    laterOrder[(size_t) index].store (laterCount.fetch_add (1, std::memory_order_relaxed) + 1, std::memory_order_release);
    anyLater.store (true, std::memory_order_release);
}

void Qoktr2FreeAudioProcessor::routeWhatCameLater()
{
    // Under patternLock. Each write as if it came now: the parameter takes the
    // value again where something else set it since, and the host is told.
    if (! anyLater.exchange (false, std::memory_order_acq_rel))
        return;

    std::array<std::pair<juce::int64, int>, (size_t) numParameters> order {};
    size_t count = 0;
    for (int i = 0; i < numParameters; ++i)
        if (const auto at = laterOrder[(size_t) i].exchange (0, std::memory_order_acq_rel); at != 0)
            order[count++] = { at, i };
    std::sort (order.begin(), order.begin() + (std::ptrdiff_t) count);

    const HostParameterNotifier::OwnChanges own (*hostNotifier);
    for (size_t n = 0; n < count; ++n)
    {
        const int index = order[n].second;
        const float value = laterValue[(size_t) index].load (std::memory_order_relaxed);
        if (getParameterValue (index) != value)
            setParameterByIndex (index, value);
        else
            routeParameterChange (parameterIds[index], value);
    }
}

void Qoktr2FreeAudioProcessor::parameterChangesRouted()
{
    if (restoringState || ! initialised)
        return;

    if (mustDeferToMessageThread())
        presetModifiedPending.store (true, std::memory_order_relaxed);
    else
        startTimer (2, 300);
}

void Qoktr2FreeAudioProcessor::routeParameterChange (const juce::String& id, float value)
{
    constexpr auto relaxed = std::memory_order_relaxed;

    if (chainerData.trySetValueByName (id, value))
    {
        if (id == "bc_seqsnap" && mayRecallSnapshots())
            loadChainerSnapshotParameters (chainerData.currentSnapshot.load (relaxed), chainerData);
        return;
    }

    for (int b = 0; b < (int) blockData.size(); ++b)
    {
        auto& block = blockData[(size_t) b];
        if (! block.trySetValueByName (id, value))
            continue;

        if (b < (int) blockSnapIndex.size() && id == parameterIds[blockSnapIndex[(size_t) b]] && mayRecallSnapshots())
            loadBlockSnapshotParameters (b, block.currentSnapshot.load (relaxed), block);
        return;
    }

    switch (globalParamIds.indexOf (id))
    {
        case 0: globalPlaySettings.globalOctave.exchange ((int32_t) value, relaxed); return;
        case 1: globalPlaySettings.swing.exchange (value, relaxed); return;
        case 2: globalPlaySettings.transposition.exchange ((int32_t) value, relaxed); return;
        case 3: globalPlaySettings.transposerOrder.exchange ((int32_t) value, relaxed); return;
        default: break;
    }

    const int scalerIndex = scalerParamIds.indexOf (id);
    switch (scalerIndex)
    {
        case -1: break;
        case 0: rootScaleHandler.setCustomMode (value > 0.0f); return;
        case 1: rootScaleHandler.setRoot ((int) value); return;
        case 2: rootScaleHandler.setShiftMode (value > 0.0f); return;
        case 3: rootScaleHandler.setScaleIndex ((int) value); return;
        default: rootScaleHandler.setCustomNote (scalerIndex - 4, value > 0.0f); return;
    }

    midiTriggerSettings.trySetValueByName (id, value);
}

void Qoktr2FreeAudioProcessor::copyChainerPattern (int source, int destination)
{
    if (! juce::isPositiveAndBelow (source, ChainerData::numSnapshots)
        || ! juce::isPositiveAndBelow (destination, ChainerData::numSnapshots))
        return;

    // The host hears of the copied values once the lock is released.
    const HostParameterNotifier::OwnChanges own (*hostNotifier);
    const juce::ScopedLock sl (patternLock);
    chainerData.snapshots[(size_t) destination].copyFrom (chainerData.snapshots[(size_t) source]);

    if (destination == (int) getParameterValue (chainerSnapIndex))
    {
        beginNewTransaction();
        loadChainerSnapshotParameters (destination, chainerData);
        flushParameterChanges();
    }
}

void Qoktr2FreeAudioProcessor::copyBlockPattern (int sourceBlock, int sourceSnapshot,
                                                 int destinationBlock, int destinationSnapshot)
{
    const int numBlocks = (int) blockData.size();
    if (! juce::isPositiveAndBelow (sourceBlock, numBlocks) || ! juce::isPositiveAndBelow (destinationBlock, numBlocks)
        || ! juce::isPositiveAndBelow (sourceSnapshot, BlockData::numSnapshots)
        || ! juce::isPositiveAndBelow (destinationSnapshot, BlockData::numSnapshots))
        return;

    // The host hears of the copied values once the lock is released.
    const HostParameterNotifier::OwnChanges own (*hostNotifier);
    const juce::ScopedLock sl (patternLock);
    blockData[(size_t) destinationBlock].snapshots[(size_t) destinationSnapshot]
        .copyFrom (blockData[(size_t) sourceBlock].snapshots[(size_t) sourceSnapshot]);

    if (destinationBlock < (int) blockSnapIndex.size()
        && destinationSnapshot == (int) getParameterValue (blockSnapIndex[(size_t) destinationBlock]))
    {
        beginNewTransaction();
        loadBlockSnapshotParameters (destinationBlock, destinationSnapshot, blockData[(size_t) destinationBlock]);
        flushParameterChanges();
    }
}

void Qoktr2FreeAudioProcessor::timerCallback (int timerID)
{
    if (timerID == 2)
    {
        stopTimer (2);
        markPresetModified();
    }
    else if (timerID == 5)
    {
        stopTimer (5);
        while (transposeQueueFifo.getNumReady() > 0)
        {
            const auto scope = transposeQueueFifo.read (1);
            const auto& event = transposeQueue[(size_t) scope.startIndex1];
            setParameterByIndex (247, (float) event.transpose);
        }
    }
    else if (timerID == audioPollTimerId)
    {
        engine->publishStepValues();
        if (presetModifiedPending.exchange (false, std::memory_order_relaxed))
            startTimer (2, 300);
        if (anyLater.load (std::memory_order_acquire))
        {
            const juce::ScopedLock sl (patternLock);
            routeWhatCameLater();
        }
        hostNotifier->poll();
        if (transposeQueueFifo.getNumReady() > 0 && ! isTimerRunning (5))
            startTimer (5, 1);
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Qoktr2FreeAudioProcessor();
}
