#include "core/QoParamBase.h"
#include "core/ChainerData.h"
#include "core/BlockData.h"
#include <algorithm>
#include <utility>

namespace
{
    constexpr auto relaxed = std::memory_order_relaxed;

    // Depth of this thread's own parameter writes (setParameterByIndex):
    // a change that arrives outside of them comes from the host or from a
    // bound control.
    thread_local int ownWriteDepth = 0;
    // Depth of QuietOwnWrites scopes on this thread.
    thread_local int quietWriteDepth = 0;
    // A host write on this thread that may be a late copy of an announced
    // value (see takeHostWrite), and the value held before it.
    thread_local int echoCandidateIndex = -1;
    thread_local float echoCandidatePrevious = 0.0f;
    // The parameter whose value this thread is announcing (sendValueToHost).
    thread_local int sendingIndex = -1;

    struct OwnWrite
    {
        OwnWrite() noexcept { ++ownWriteDepth; }
        ~OwnWrite() { --ownWriteDepth; }
    };
}

QoParamBase::QuietOwnWrites::QuietOwnWrites() noexcept { ++quietWriteDepth; }
QoParamBase::QuietOwnWrites::~QuietOwnWrites() { --quietWriteDepth; }
bool QoParamBase::inQuietOwnWrites() noexcept { return quietWriteDepth > 0; }

bool QoParamBase::isAudioThread() const noexcept
{
    const auto id = audioThreadId.load (relaxed);
    return id != nullptr && id == juce::Thread::getCurrentThreadId();
}

QoParamBase::QoParamBase()
    : hostNotifier ([this] (int index) { return sendValueToHost (index); },
                    [this] { checkHostNotifications(); })
{
    // "midich" is listed twice; walking the list in order ends on its last
    // default, channel 1.
    uiStateDefaults = { { { 0.0f, "scalelock" }, { 0.0f, "bcpanel_autoscroll" }, { 0.0f, "maintab" },
                          { 0.0f, "modtab" }, { 1.0f, "midich" }, { 0.0f, "mainscrollpos" },
                          { 0.0f, "bcscrollpos" }, { 0.0f, "mwtoslider" }, { 1.0f, "rndrange1" },
                          { 1.0f, "rndrange2" }, { 1.0f, "rndrange3" }, { 1.0f, "rndrange4" },
                          { 1.0f, "rndrange5" }, { 1.0f, "rndrange6" }, { 0.0f, "midich" } } };

    // Direction, divide, size and the 64 step values; not the snapshot
    // selector (3) and not the lock row (68..75).
    size_t n = 0;
    for (int o : { 0, 1, 2 })
        snapshotParamOffsets[n++] = o;
    for (int o = 4; o < 68; ++o)
        snapshotParamOffsets[n++] = o;

    for (auto& v : routedValues)
        v.store (0.0f, relaxed);
    for (auto& v : lastHostValues)
        v.store (0.0f, relaxed);
    for (auto& e : lastHostEpochs)
        e.store (~0u, relaxed);
    for (auto& n : lastHostWriteNumbers)
        n.store (0, relaxed);
    for (auto& a : announcementArmed)
        a.store (false, relaxed);
}

QoParamBase::~QoParamBase()
{
    hostNotifier.cancel();

    if (valueTreeState != nullptr)
        for (const auto& id : parameterIds)
            if (auto* parameter = valueTreeState->getParameter (id))
                parameter->removeListener (&gestureEndFlusher);
}

void QoParamBase::GestureEndFlusher::parameterValueChanged (int index, float newValue)
{
    // A write from outside (the host) between two steps of a stepped
    // parameter holds the nearest step; the host keeps the value it wrote
    // unless it is told the step.
    if (ownWriteDepth > 0 || owner.valueTreeState == nullptr || ! juce::isPositiveAndBelow (index, owner.parameterIds.size()))
        return;

    if (owner.putBackIfEcho (index, newValue))
        return;

    if (auto* parameter = owner.valueTreeState->getParameter (owner.parameterIds[index]))
    {
        if (std::abs (parameter->getValue() - newValue) > 1.0e-6f)
        {
            owner.hostNotifier.markChanged (index, owner.audioCallbackCount.load (relaxed), owner.isAudioThread());
            owner.announceRecalledValues();
        }
    }
}

void QoParamBase::GestureEndFlusher::parameterGestureChanged (int, bool gestureIsStarting)
{
    if (! gestureIsStarting && juce::MessageManager::existsAndIsCurrentThread())
        owner.flushParameterChanges();
}

void QoParamBase::createParameters()
{
    jassert (valueTreeState != nullptr);
    parameterIds.clearQuick();

    for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
    {
        const auto& id = parameterTable.getId (i);
        const auto& name = parameterTable.getName (i);
        const auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                                    .withLabel (name)
                                    .withMeta (parameterTable.metaParameters.contains (i))
                                    .withAutomatable (! parameterTable.nonAutomatable.contains (i))
                                    .withDiscrete (false)
                                    .withBoolean (false)
                                    .withCategory (juce::AudioProcessorParameter::genericParameter);

        valueTreeState->createAndAddParameter (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID { id }, name, parameterTable.getRange (i), parameterTable.getDefault (i), attributes));
        valueTreeState->addParameterListener (id, this);
        if (auto* parameter = valueTreeState->getParameter (id))
            parameter->addListener (&gestureEndFlusher);
        parameterIds.add (id);
        parameterChanged (id, parameterTable.getDefault (i));
    }

    valueTreeState->state = juce::ValueTree ("QOKTR2");

    // Interface state: switches and the tab as ints, the rest as doubles, all
    // set without undo. Walking the defaults sets "midich" to 1 and then 0.
    juce::ValueTree uiState ("uistate");
    for (const auto& d : uiStateDefaults)
    {
        const bool isDouble = d.name == "mainscrollpos" || d.name == "bcscrollpos"
                              || d.name == "mwtoslider" || d.name.startsWith ("rndrange");
        if (isDouble)
            uiState.setProperty (d.name, (double) d.defaultValue, nullptr);
        else
            uiState.setProperty (d.name, (int) d.defaultValue, nullptr);
    }
    valueTreeState->state.addChild (uiState, 0, nullptr);

    flushParameterChanges();
}

void QoParamBase::setParameterByIndex (int index, float plainValue)
{
    if (valueTreeState == nullptr || ! juce::isPositiveAndBelow (index, parameterIds.size()))
        return;

    if (auto* parameter = valueTreeState->getParameter (parameterIds[index]))
    {
        const auto& range = parameter->getNormalisableRange();
        const OwnWrite ownWrite;

        // On the message thread, outside a recall or restore, the host is told
        // at once, as a control would tell it. Anywhere else the value is set
        // and routed (the parameter tree hears of it through the parameter's
        // own change callback) and the host notifier tells the host later.
        if (quietWriteDepth == 0 && juce::MessageManager::existsAndIsCurrentThread())
        {
            parameter->setValueNotifyingHost (range.convertTo0to1 (plainValue));
            return;
        }

        const float before = parameter->getValue();
        parameter->setValue (range.convertTo0to1 (plainValue));
        if (parameter->getValue() != before)
            hostNotifier.markChanged (index, audioCallbackCount.load (relaxed), isAudioThread());
    }
}

void QoParamBase::setRecalledParameter (int index, float plainValue, uint32_t hostWritesBefore)
{
    if (valueTreeState == nullptr || ! juce::isPositiveAndBelow (index, parameterIds.size()))
        return;

    // The host wrote this parameter (on another thread) while the recall was
    // running: it wrote into the new snapshot, and its value stays.
    if ((int32_t) (lastHostWriteNumbers[(size_t) index].load (relaxed) - hostWritesBefore) > 0)
        return;

    if (auto* parameter = valueTreeState->getParameter (parameterIds[index]))
    {
        // A value the parameter already holds is neither set nor announced:
        // the host hears only of what changes. The quiet write flags what
        // changes for the host notifier.
        if (parameter->convertTo0to1 (plainValue) == parameter->getValue())
            return;

        const QuietOwnWrites quiet;
        setParameterByIndex (index, plainValue);

        // A host write that came in on another thread while the recalled
        // value was being set is put back: it is the later of the two.
        if ((int32_t) (lastHostWriteNumbers[(size_t) index].load (relaxed) - hostWritesBefore) > 0)
            setParameterByIndex (index, lastHostValues[(size_t) index].load (relaxed));
    }
}

float QoParamBase::getParameterValue (int index) const
{
    if (valueTreeState == nullptr || ! juce::isPositiveAndBelow (index, parameterIds.size()))
        return 0.0f;

    if (auto* value = valueTreeState->getRawParameterValue (parameterIds[index]))
        return value->load();

    return 0.0f;
}

void QoParamBase::resetAllParameters()
{
    const juce::ScopedLock sl (parameterLock);
    beginNewTransaction();

    // Snapshot selectors first: each recalls snapshot 0, and the defaults of
    // the rows that follow are then written into snapshot 0 only.
    const int selectors[] = { blockSnapIndex[0], blockSnapIndex[1], blockSnapIndex[2], chainerSnapIndex };
    for (int i : selectors)
        setParameterByIndex (i, parameterTable.getDefault (i));

    for (int i = 0; i < ParameterDefinitionTable::numParameters; ++i)
        if (std::find (std::begin (selectors), std::end (selectors), i) == std::end (selectors))
            setParameterByIndex (i, parameterTable.getDefault (i));

    flushParameterChanges();
}

void QoParamBase::loadChainerSnapshotParameters (int snapshot, ChainerData& chainer)
{
    const auto& snap = chainer.snapshots[(size_t) juce::jlimit (0, ChainerData::numSnapshots - 1, snapshot)];
    const auto before = hostWriteCount.load (relaxed);

    for (int i = 0; i < ChainerData::numSteps; ++i)
        setRecalledParameter (chainerFirstStepIndex + i, (float) snap.stepBlock[(size_t) i].load (relaxed), before);

    setRecalledParameter (chainerDirectionIndex, (float) snap.direction.load (relaxed), before);
    setRecalledParameter (chainerSizeIndex, (float) snap.size.load (relaxed), before);
    setRecalledParameter (chainerSpeedIndex, (float) snap.speed.load (relaxed), before);
}

void QoParamBase::loadBlockSnapshotParameters (int block, int snapshot, BlockData& data)
{
    if (! juce::isPositiveAndBelow (block, 3))
        return;

    const auto& snap = data.snapshots[(size_t) juce::jlimit (0, BlockData::numSnapshots - 1, snapshot)];
    const int base = parametersPerBlock * block;
    const auto before = hostWriteCount.load (relaxed);

    for (int o : snapshotParamOffsets)
    {
        float value = 0.0f;
        if (o == BlockData::directionIndex)              value = (float) snap.direction.load (relaxed);
        else if (o == BlockData::clockMultiplierIndex)   value = (float) snap.clockMultiplier.load (relaxed);
        else if (o == BlockData::sizeIndex)              value = (float) snap.size.load (relaxed);
        else
        {
            const auto step = (size_t) ((o - BlockData::firstPitchIndex) % BlockData::numSteps);
            if (o < BlockData::firstOnOffIndex)               value = (float) snap.pitch[step].load (relaxed);
            else if (o < BlockData::firstTieIndex)            value = snap.onOff[step].load (relaxed) ? 1.0f : 0.0f;
            else if (o < BlockData::firstOctaveIndex)         value = snap.tie[step].load (relaxed) ? 1.0f : 0.0f;
            else if (o < BlockData::firstVelocityIndex)       value = (float) snap.octave[step].load (relaxed);
            else if (o < BlockData::firstGateIndex)           value = snap.velocity[step].load (relaxed);
            else if (o < BlockData::firstProbabilityIndex)    value = snap.gate[step].load (relaxed);
            else if (o < BlockData::firstShiftIndex)          value = snap.probability[step].load (relaxed);
            else                                              value = snap.shift[step].load (relaxed);
        }
        setRecalledParameter (base + o, value, before);
    }
}

bool QoParamBase::takeParameterChange (const juce::String& id, float& value)
{
    const int index = parameterIds.indexOf (id);
    if (index < 0)
        return true;  // no group knows it; the routing ignores it

    if (! std::isfinite (value))
        return false;

    value = parameterTable.getRange (index).snapToLegalValue (value);

    const auto thisThread = juce::Thread::getCurrentThreadId();
    if (undoThread.load (relaxed) == thisThread)
    {
        hostNotifier.hostWrote (index);
        undoneChanges.set ((size_t) index);
        return false;
    }

    if (ownWriteDepth == 0 && initialised && takeHostWrite (index, value))
        return false;

    // The parameter tree reports the first set of every parameter even when
    // the value stays the same; only real changes are routed.
    if (initialised && routedValues[(size_t) index].load (relaxed) == value)
        return false;

    routedValues[(size_t) index].store (value, relaxed);
    return true;
}

bool QoParamBase::takeHostWrite (int index, float value)
{
    // Some hosts deliver one write twice: to the edit controller and again
    // with the next audio callback, each time in parameter order. A value
    // whose parameter comes before its snapshot selector in that order was
    // written before the switch; delivered again after the switch, it would
    // land in the new snapshot over the recalled value. Such a repeat is
    // known by its parameter's place and by repeating, within the same
    // audio-callback period, the host's last value of a parameter that a
    // recall has changed since: the recalled value is set back and stays to
    // be announced.
    const auto epoch = audioCallbackCount.load (relaxed);
    const auto i = (size_t) index;

    // While a value is announced, the VST3 client sets the parameter to it
    // once more. A host write that came in on another thread after the
    // value was read would be undone by that: it is put back, and the
    // announcement goes out again with it.
    if (index == sendingIndex)
    {
        const float held = routedValues[i].load (relaxed);
        if (value != held)
        {
            const QuietOwnWrites quiet;
            setParameterByIndex (index, held);
        }
        return true;
    }
    if (comesBeforeItsSelector (index) && hostNotifier.isFlagged (index) && lastHostEpochs[i].load (relaxed) == epoch
        && lastHostValues[i].load (relaxed) == value && routedValues[i].load (relaxed) != value)
    {
        const QuietOwnWrites quiet;
        setParameterByIndex (index, routedValues[i].load (relaxed));
        return true;
    }

    noteEchoCandidate (index, value);

    // The host (or a bound control, which tells the host at once) set this
    // parameter: it knows the value now, and no pending announcement of a
    // recalled value may overwrite it.
    hostNotifier.hostWrote (index);
    lastHostWriteTime.store (juce::Time::getMillisecondCounter(), relaxed);
    lastHostValues[i].store (value, relaxed);
    lastHostEpochs[i].store (epoch, relaxed);
    lastHostWriteNumbers[i].store (hostWriteCount.fetch_add (1, relaxed) + 1, relaxed);
    return false;
}

float QoParamBase::markAnnounced (int index, float normalised) const noexcept
{
    // Only a stepped parameter reads a marked value as the same value: a
    // continuous one is announced as it is (the client would set it to
    // whatever it announces).
    if (! announcementsMayComeBack() || parameterTable.getRange (index).interval <= 0.0f)
        return normalised;
    return std::nextafter (normalised, normalised < 0.5f ? 1.0f : 0.0f);
}

void QoParamBase::noteEchoCandidate (int index, float value) noexcept
{
    echoCandidateIndex = -1;
    if (isAudioThread())
        return;

    const auto i = (size_t) index;
    if (! announcementArmed[i].load (std::memory_order_acquire))
        return;

    if (juce::Time::getMillisecondCounter() - announcedTimes[i].load (relaxed) > echoWindowMs)
    {
        announcementArmed[i].store (false, relaxed);
        return;
    }

    // Only a write that would set the announced value back over another one
    // can do harm. The mark moves a continuous value by a hair; the exact
    // comparison is made on the written value as it came.
    const auto& range = parameterTable.getRange (index);
    const float hair = 1.0e-5f * (range.end - range.start);
    const float held = routedValues[i].load (relaxed);
    if (std::abs (value - announcedPlain[i].load (relaxed)) <= hair && std::abs (held - value) > hair)
    {
        echoCandidateIndex = index;
        echoCandidatePrevious = held;
    }
}

bool QoParamBase::putBackIfEcho (int index, float written)
{
    if (echoCandidateIndex != index)
        return false;

    echoCandidateIndex = -1;
    if (written != announcedMarked[(size_t) index].load (relaxed))
        return false;

    // A late copy of what the plug-in announced: the value held before it
    // stays, and is announced, which also leaves the edit controller and
    // the host holding it.
    announcementArmed[(size_t) index].store (false, relaxed);
    const QuietOwnWrites quiet;
    setParameterByIndex (index, echoCandidatePrevious);
    announceRecalledValues();
    return true;
}

void QoParamBase::reannounceSentSince (juce::uint32 since) noexcept
{
    for (int i = 0; i < parameterIds.size() && i < numParameters; ++i)
        if ((int32_t) (announcedTimes[(size_t) i].load (relaxed) - since) >= 0)
            hostNotifier.markChanged (i, audioCallbackCount.load (relaxed), isAudioThread());
}

bool QoParamBase::comesBeforeItsSelector (int index) const noexcept
{
    if (index >= chainerFirstStepIndex && index < chainerSnapIndex)
        return true;

    // Direction, divide and size of blocks 1 to 3.
    return index < parametersPerBlock * 3 && index % parametersPerBlock < 3;
}

bool QoParamBase::mayRecallSnapshots() const noexcept
{
    return initialised && undoRoutingThread.load (relaxed) != juce::Thread::getCurrentThreadId();
}

void QoParamBase::undoRedoStarting()
{
    undoneChanges.reset();
    undoThread.store (juce::Thread::getCurrentThreadId(), relaxed);
}

void QoParamBase::undoRedoFinished()
{
    undoThread.store (nullptr, relaxed);
    if (routeUndoneParameterChanges())
        parameterChangesRouted();
}

bool QoParamBase::routeUndoneParameterChanges()
{
    // The undo manager restores parameters in the order the parameter tree
    // recorded them, which is not parameter order: step values can come back
    // before their snapshot selector. Selectors go first, so every other
    // value lands in the snapshot it belongs to; no recall runs, because the
    // undone values are already the parameters' values.
    if (undoneChanges.none())
        return false;

    undoRoutingThread.store (juce::Thread::getCurrentThreadId(), relaxed);

    auto route = [this] (int index)
    {
        const float value = getParameterValue (index);
        routedValues[(size_t) index].store (value, relaxed);
        routeParameterChange (parameterIds[index], value);
    };

    const int selectors[] = { blockSnapIndex[0], blockSnapIndex[1], blockSnapIndex[2], chainerSnapIndex };
    for (int i : selectors)
        if (undoneChanges.test ((size_t) i))
            route (i);

    for (int i = 0; i < numParameters; ++i)
        if (undoneChanges.test ((size_t) i)
            && std::find (std::begin (selectors), std::end (selectors), i) == std::end (selectors))
            route (i);

    undoRoutingThread.store (nullptr, relaxed);
    undoneChanges.reset();
    return true;
}

bool QoParamBase::sendValueToHost (int index)
{
    if (valueTreeState == nullptr || ! juce::isPositiveAndBelow (index, parameterIds.size()))
        return false;

    // The value is already set; this repeats the notification with the value
    // the parameter holds now. It reaches the plug-in client (and so the
    // host) and the bound controls. A change on another thread meanwhile
    // (a host write, a restore) may have reached the host before this
    // older value did: the caller sends again.
    if (auto* parameter = valueTreeState->getParameter (parameterIds[index]))
    {
        const float value = parameter->getValue();
        const float marked = markAnnounced (index, value);
        const auto i = (size_t) index;
        announcedMarked[i].store (marked, relaxed);
        announcedPlain[i].store (parameterTable.getRange (index).snapToLegalValue (parameter->convertFrom0to1 (value)), relaxed);
        announcedTimes[i].store (juce::Time::getMillisecondCounter(), relaxed);
        // A value that is being written on another thread right now (set,
        // not yet routed) may be the host's own: it is announced, but no
        // later write of it is taken for a copy of this announcement.
        const bool settled = std::abs (announcedPlain[i].load (relaxed) - routedValues[i].load (relaxed))
                             <= 1.0e-5f * (parameterTable.getRange (index).end - parameterTable.getRange (index).start);
        announcementArmed[i].store (announcementsMayComeBack() && settled, std::memory_order_release);
        const int outerSendingIndex = std::exchange (sendingIndex, index);
        parameter->sendValueChangedMessageToListeners (marked);
        sendingIndex = outerSendingIndex;
        return parameter->getValue() != value;
    }
    return false;
}

//==============================================================================
void QoParamBase::rotateScratch (int n, int k)
{
    if (n <= 1 || n > (int) rowScratch.size())
        return;

    k %= n;
    if (k < 0)
        k += n;

    auto first = rowScratch.begin();
    std::reverse (first, first + n);
    std::reverse (first, first + k);
    std::reverse (first + k, first + n);
}

void QoParamBase::rotateBlockSteps (int block, int direction)
{
    beginNewTransaction();

    if (juce::isPositiveAndBelow (block, (int) blockSizeIndex.size()))
    {
        const int size = (int) getParameterValue (blockSizeIndex[(size_t) block]);
        if (size >= 1)
        {
            const int n = juce::jmin (size + 1, 8);
            const int k = direction == 1 ? 1 : (direction == 0 ? size : 0);

            // Nine rows of 8 steps from the pitch row on: pitch, on/off, tie,
            // octave, velocity, gate, probability, shift and lock.
            for (int row = 0; row < 9; ++row)
            {
                const int first = blockPitchRowStart[(size_t) block] + 8 * row;
                for (int s = 0; s < n; ++s)
                    rowScratch[(size_t) s] = getParameterValue (first + s);

                rotateScratch (n, k);

                for (int s = 0; s < n; ++s)
                    setParameterByIndex (first + s, rowScratch[(size_t) s]);
            }
        }
    }

    flushParameterChanges();
}

void QoParamBase::rotateChainerSteps (int direction)
{
    beginNewTransaction();

    const int size = juce::jlimit (0, 63, (int) getParameterValue (chainerSizeIndex));
    const int n = size + 1;
    const int k = direction == 1 ? 1 : (direction == 0 ? (size < 2 ? 1 : size) : 0);

    for (int s = 0; s < n; ++s)
        rowScratch[(size_t) s] = getParameterValue (chainerFirstStepIndex + s);

    rotateScratch (n, k);

    for (int s = 0; s < n; ++s)
        setParameterByIndex (chainerFirstStepIndex + s, rowScratch[(size_t) s]);

    flushParameterChanges();
}

void QoParamBase::randomiseChainerBlocks (bool clear)
{
    beginNewTransaction();

    const int n = juce::jlimit (0, 63, (int) getParameterValue (chainerSizeIndex)) + 1;
    for (int s = 0; s < n; ++s)
        setParameterByIndex (chainerFirstStepIndex + s, clear ? 0.0f : (float) chainerRandom.nextInt (3));

    flushParameterChanges();
}

std::array<bool, 8> QoParamBase::readLockFlags (int block, int count) const
{
    std::array<bool, 8> locked {};
    if (! juce::isPositiveAndBelow (block, (int) blockLockRowStart.size()))
        return locked;

    for (int s = 0; s < juce::jmin (count, 8); ++s)
        locked[(size_t) s] = getParameterValue (blockLockRowStart[(size_t) block] + s) > 0.0f;

    return locked;
}

float QoParamBase::randomiseValueInRange (juce::Random& random, float current, float depth, float minValue, float maxValue)
{
    if (depth == 1.0f)
        return minValue + random.nextFloat() * (maxValue - minValue);

    const float sign = random.nextBool() ? 1.0f : -1.0f;
    return juce::jlimit (minValue, maxValue, current + sign * random.nextFloat() * (maxValue - minValue) * depth);
}

void QoParamBase::randomiseStepRow (int block, int rowKind, bool clear)
{
    beginNewTransaction();
    randomiseStepRowInTransaction (block, rowKind, clear);
    flushParameterChanges();
}

void QoParamBase::randomiseStepRows (const std::vector<std::pair<int, int>>& rows, bool clear)
{
    beginNewTransaction();
    for (const auto& row : rows)
        randomiseStepRowInTransaction (row.first, row.second, clear);
    flushParameterChanges();
}

void QoParamBase::randomiseStepRowInTransaction (int block, int rowKind, bool clear)
{
    if (juce::isPositiveAndBelow (block, (int) blockSizeIndex.size()) && juce::isPositiveAndBelow (rowKind, 7))
    {
        const int n = juce::jlimit (0, 7, (int) getParameterValue (blockSizeIndex[(size_t) block])) + 1;
        const auto locked = readLockFlags (block, n);
        const int first = blockPitchRowStart[(size_t) block] + 8 * rowKind + (rowKind >= 2 ? 8 : 0);

        for (int s = 0; s < n; ++s)
            if (! locked[(size_t) s])
                rowScratch[(size_t) s] = getParameterValue (first + s);

        float depth = 1.0f;
        if (rowKind != 1)
        {
            // A range from the interface state may come from outside text:
            // anything outside 0..1 (or not a number) would write nonsense.
            const auto property = "rndrange" + juce::String (rowKind == 0 ? 1 : rowKind);
            double range = 1.0;
            const auto uiState = getUiState();
            if (uiState.hasProperty (property))
                range = uiState[property].toString().getDoubleValue();
            if (! std::isfinite (range))
                range = 1.0;
            depth = (float) std::pow (juce::jlimit (0.0, 1.0, range), 1.8);
        }

        for (int s = 0; s < n; ++s)
        {
            if (locked[(size_t) s])
                continue;

            const float current = rowScratch[(size_t) s];
            float x = 0.0f;
            switch (rowKind)
            {
                case 0:  x = 11.0f * randomiseValueInRange (stepRandom, 0.09f * current, depth, 0.0f, 1.0f); break;
                case 1:  x = randomiseValueInRange (stepRandom, current, 1.0f, 0.0f, 1.0f) >= 0.6f ? 1.0f : 0.0f; break;
                case 2:  x = std::nearbyint (4.0f * randomiseValueInRange (stepRandom, 0.25f * current, depth, 0.0f, 1.0f)); break;
                default: x = randomiseValueInRange (stepRandom, current, depth, 0.0f, 1.0f); break;
            }

            if (clear)
                x = rowClearValues[(size_t) rowKind];

            setParameterByIndex (first + s, x);
        }
    }
}
