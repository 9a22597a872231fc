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

    valueTreeState = std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager);
    createParameters();
    pluginState.followUiState();

    if (juce::PluginHostType().isCubase())
        engine->enableHostStartSync();

    initialised = true;
    loadSettings();
}

Qoktr2FreeAudioProcessor::~Qoktr2FreeAudioProcessor()
{
    hostNotifier.cancel();
    stopTimer (2);
    stopTimer (5);
    stopTimer (audioPollTimerId);
    stopTimer (retryTimerId);
}

const juce::String Qoktr2FreeAudioProcessor::getName() const
{
    return "QO-KTR2 free";
}

void Qoktr2FreeAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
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
    audioReleased.store (false, std::memory_order_relaxed);
}

void Qoktr2FreeAudioProcessor::releaseResources()
{
    // No audio callback follows until the next prepareToPlay: nothing the
    // host writes waits for one.
    audioReleased.store (true, std::memory_order_relaxed);
}

bool Qoktr2FreeAudioProcessor::isMessageThread() noexcept
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && mm->getCurrentMessageThread() == juce::Thread::getCurrentThreadId();
}

bool Qoktr2FreeAudioProcessor::mustDeferToMessageThread() const noexcept
{
    // Before the first prepareToPlay no audio thread runs, and the poll timer
    // that would pick the flags up is not running yet.
    return audioPrepared.load (std::memory_order_relaxed) && ! isMessageThread();
}

void Qoktr2FreeAudioProcessor::runEngine (juce::MidiBuffer& midiIn, int numSamples)
{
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
}

void Qoktr2FreeAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    audioThreadId.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);
    runEngine (midiMessages, numSamples);

    if (numSamples > 0)
    {
        midiMessages.swapWith (engineMidiOut);
        engineMidiOut.clear();
        queueTransposeEvents();
    }

    audioCallbackCount.fetch_add (1, std::memory_order_relaxed);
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
    audioThreadId.store (juce::Thread::getCurrentThreadId(), std::memory_order_relaxed);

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

    audioCallbackCount.fetch_add (1, std::memory_order_relaxed);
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
    return new Qoktr2FreeAudioProcessorEditor (*this, rootScaleHandler);
}

void Qoktr2FreeAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // The host holds what is saved: recalled values it has not been told yet
    // go out first. On another thread the message thread sends them; the
    // save waits a little for that, but never long: the message thread may
    // be held up in the host, which may be waiting for this call.
    if (hostNotifier.isPending() && ! hostNotifier.isRestoring())
    {
        if (isMessageThread())
        {
            hostNotifier.deliverNow();
        }
        else if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        {
            deliveryRequested.store (true, std::memory_order_relaxed);
            hostNotifier.deliverSoon();
            const auto deadline = juce::Time::getMillisecondCounter() + 100;
            while (hostNotifier.isPending() && juce::Time::getMillisecondCounter() < deadline)
                juce::Thread::sleep (1);
        }
    }

    pluginState.getStateInformation (destData);
}

void Qoktr2FreeAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // JUCE's VST3 client drops every notification the plug-in sends while
    // the host is inside its state call, also a little before and after
    // this function runs. What went out meanwhile is sent again, and the
    // values wait hostQuietMs after the call, as after a host write.
    const auto began = juce::Time::getMillisecondCounter();
    hostStateCalls.fetch_add (1, std::memory_order_acq_rel);
    pluginState.setStateInformation (data, sizeInBytes);
    reannounceSentSince (began - stateCallMarginMs);
    lastHostWriteTime.store (juce::Time::getMillisecondCounter(), std::memory_order_relaxed);
    hostStateCalls.fetch_sub (1, std::memory_order_acq_rel);
    announceRecalledValues();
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
    if (! takeParameterChange (parameterID, newValue))
        return;

    routeParameterChange (parameterID, newValue);
    parameterChangesRouted();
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
        {
            loadChainerSnapshotParameters (chainerData.currentSnapshot.load (relaxed), chainerData);
            announceRecalledValues();
        }
        return;
    }

    for (int b = 0; b < (int) blockData.size(); ++b)
    {
        auto& block = blockData[(size_t) b];
        if (! block.trySetValueByName (id, value))
            continue;

        if (b < (int) blockSnapIndex.size() && id == parameterIds[blockSnapIndex[(size_t) b]] && mayRecallSnapshots())
        {
            loadBlockSnapshotParameters (b, block.currentSnapshot.load (relaxed), block);
            announceRecalledValues();
        }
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

void Qoktr2FreeAudioProcessor::announceRecalledValues()
{
    // The message thread's next turn checks whether the values may go out.
    // The audio thread posts nothing: the poll timer picks them up.
    // Between the first prepareToPlay and the first audio callback the
    // audio thread is not known yet: the poll timer picks the values up.
    const bool audioThreadKnown = audioThreadId.load (std::memory_order_relaxed) != nullptr;
    if (! isAudioThread() && (audioThreadKnown || ! audioPrepared.load (std::memory_order_relaxed)))
        hostNotifier.deliverSoon();
}

bool Qoktr2FreeAudioProcessor::hostNotificationsDue()
{
    if (hostNotifier.isRestoring())
        return false;

    if (deliveryRequested.load (std::memory_order_relaxed))
        return true;

    noteAudioCallbacks();
    const auto nowHiRes = juce::Time::getMillisecondCounterHiRes();
    if (pendingSinceTime <= 0.0)
        pendingSinceTime = nowHiRes;

    const auto now = juce::Time::getMillisecondCounter();
    if (now - lastHostWriteTime.load (std::memory_order_relaxed) < hostQuietMs && nowHiRes - pendingSinceTime < maxWaitMs)
        return false;

    if (nowHiRes - lastCallbackSeenTime >= audioActiveMs)
        return true;

    const auto count = audioCallbackCount.load (std::memory_order_relaxed);

    // A change made inside an audio callback came with everything the host
    // had queued for that callback; once that callback has ended, nothing
    // the host wrote before it is still on its way. A change made elsewhere
    // waits for a callback that began after it.
    const auto since = count - hostNotifier.getMarkedProcessCount();
    return since >= 2 || (since >= 1 && hostNotifier.wasMarkedOnAudioThread());
}

void Qoktr2FreeAudioProcessor::noteAudioCallbacks()
{
    const auto count = audioCallbackCount.load (std::memory_order_relaxed);
    if (count != lastSeenCallbackCount)
    {
        lastSeenCallbackCount = count;
        lastCallbackSeenTime = juce::Time::getMillisecondCounterHiRes();
    }
    if (audioReleased.exchange (false, std::memory_order_relaxed))
        lastCallbackSeenTime = -1.0e9;
}

void Qoktr2FreeAudioProcessor::checkHostNotifications()
{
    if (! hostNotifier.isPending())
    {
        deliveryRequested.store (false, std::memory_order_relaxed);
        pendingSinceTime = 0.0;
        return;
    }

    if (hostNotificationsDue())
    {
        if (hostNotifier.deliverNow())
        {
            deliveryRequested.store (false, std::memory_order_relaxed);
            pendingSinceTime = 0.0;
        }
        return;
    }

    // Looked at again shortly; a restore that runs asks again when it ends.
    if (! hostNotifier.isRestoring() && ! isTimerRunning (retryTimerId))
        startTimer (retryTimerId, retryIntervalMs);
}

void Qoktr2FreeAudioProcessor::copyChainerPattern (int source, int destination)
{
    if (! juce::isPositiveAndBelow (source, ChainerData::numSnapshots)
        || ! juce::isPositiveAndBelow (destination, ChainerData::numSnapshots))
        return;

    const juce::ScopedLock sl (patternLock);
    chainerData.snapshots[(size_t) destination].copyFrom (chainerData.snapshots[(size_t) source]);

    if (destination == (int) getParameterValue (chainerSnapIndex))
    {
        beginNewTransaction();
        loadChainerSnapshotParameters (destination, chainerData);
        flushParameterChanges();
        announceRecalledValues();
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

    const juce::ScopedLock sl (patternLock);
    blockData[(size_t) destinationBlock].snapshots[(size_t) destinationSnapshot]
        .copyFrom (blockData[(size_t) sourceBlock].snapshots[(size_t) sourceSnapshot]);

    if (destinationBlock < (int) blockSnapIndex.size()
        && destinationSnapshot == (int) getParameterValue (blockSnapIndex[(size_t) destinationBlock]))
    {
        beginNewTransaction();
        loadBlockSnapshotParameters (destinationBlock, destinationSnapshot, blockData[(size_t) destinationBlock]);
        flushParameterChanges();
        announceRecalledValues();
    }
}

void Qoktr2FreeAudioProcessor::timerCallback (int timerID)
{
    if (timerID == 2)
    {
        stopTimer (2);
        markPresetModified();
    }
    else if (timerID == retryTimerId)
    {
        stopTimer (retryTimerId);
        checkHostNotifications();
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
        noteAudioCallbacks();
        if (hostNotifier.isPending())
            checkHostNotifications();
        if (transposeQueueFifo.getNumReady() > 0 && ! isTimerRunning (5))
            startTimer (5, 1);
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Qoktr2FreeAudioProcessor();
}
