#include "core/QoParamBase.h"
#include "core/ChainerData.h"
#include "core/BlockData.h"
#include "core/TreeValueConversion.h"
#include <algorithm>
#include <utility>

namespace
{
    constexpr auto relaxed = std::memory_order_relaxed;

    // The object whose own parameter write (setParameterByIndex) this thread
    // is inside: a change that arrives outside of it comes from the host or
    // from a bound control. A host may call another instance from inside one.
    thread_local const QoParamBase* ownWriter = nullptr;

    struct OwnWrite
    {
        explicit OwnWrite (const QoParamBase& o) noexcept : outer (std::exchange (ownWriter, &o)) {}
        ~OwnWrite() { ownWriter = outer; }
        const QoParamBase* outer;
    };
}

bool QoParamBase::inOwnWrite() const noexcept { return ownWriter == this; }

QoParamBase::QoParamBase()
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
}

QoParamBase::~QoParamBase()
{
    if (valueTreeState != nullptr)
        for (const auto& id : parameterIds)
            if (auto* parameter = valueTreeState->getParameter (id))
                parameter->removeListener (&gestureEndFlusher);
}

void QoParamBase::GestureEndFlusher::parameterValueChanged (int index, float newValue)
{
    if (owner.hostNotifier != nullptr)
        owner.hostNotifier->parameterValueChanged (index, newValue, owner.inOwnWrite());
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
        // A value the parameter already holds changes nothing and tells no one.
        const auto& range = parameter->getNormalisableRange();
        const float normalised = range.convertTo0to1 (range.snapToLegalValue (plainValue));
        if (normalised == parameter->getValue())
            return;

        const OwnWrite ownWrite (*this);
        parameter->setValueNotifyingHost (normalised);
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
    const HostParameterNotifier::OwnChanges own (*hostNotifier);

    for (int i = 0; i < ChainerData::numSteps; ++i)
        setParameterByIndex (chainerFirstStepIndex + i, (float) snap.stepBlock[(size_t) i].load (relaxed));

    setParameterByIndex (chainerDirectionIndex, (float) snap.direction.load (relaxed));
    setParameterByIndex (chainerSizeIndex, (float) snap.size.load (relaxed));
    setParameterByIndex (chainerSpeedIndex, (float) snap.speed.load (relaxed));
}

void QoParamBase::loadBlockSnapshotParameters (int block, int snapshot, BlockData& data)
{
    if (! juce::isPositiveAndBelow (block, 3))
        return;

    const auto& snap = data.snapshots[(size_t) juce::jlimit (0, BlockData::numSnapshots - 1, snapshot)];
    const int base = parametersPerBlock * block;
    const HostParameterNotifier::OwnChanges own (*hostNotifier);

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
        setParameterByIndex (base + o, value);
    }
}

bool QoParamBase::takeParameterChange (const juce::String& id, float& value, int& index, float& previous)
{
    index = parameterIds.indexOf (id);
    previous = 0.0f;
    if (index < 0)
        return true;  // no group knows it; the routing ignores it

    if (! std::isfinite (value))
        return false;

    value = parameterTable.getRange (index).snapToLegalValue (value);

    if (undoThread.load (relaxed) == juce::Thread::getCurrentThreadId())
    {
        previous = routedValues[(size_t) index].load (relaxed);
        undoneChanges.set ((size_t) index);
        return false;
    }

    // The parameter tree reports the first set of every parameter even when
    // the value stays the same; only real changes are routed. A host may
    // hand one write to two threads at once (JUCE's VST3 client applies an
    // edit-controller write while its process copy arrives): one routes it.
    previous = routedValues[(size_t) index].exchange (value, relaxed);
    return ! (initialised && previous == value);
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
                range = TreeValueConversion::decimalNumber (uiState[property].toString());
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
