#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <cmath>
#include <utility>
#include <vector>

#include "core/QoValueTreeHandler.h"
#include "core/HostParameterNotifier.h"
#include <memory>

class ChainerData;
class BlockData;

// The processor's parameter side: creates the 320 parameters and the state
// tree with its "uistate" child, gives access to the parameters by index,
// recalls block and chainer snapshots into the parameters, and filters the
// parameter changes that reach the routing.
class QoParamBase : public QoValueTreeHandler,
                    public juce::MultiTimer,
                    public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr int numParameters = ParameterDefinitionTable::numParameters;
    static constexpr int chainerOnOffIndex = 251;
    static constexpr int chainerFirstStepIndex = 252;
    static constexpr int chainerDirectionIndex = 316;
    static constexpr int chainerSizeIndex = 317;
    static constexpr int chainerSpeedIndex = 318;
    static constexpr int chainerSnapIndex = 319;
    static constexpr int parametersPerBlock = 76;

    struct UiStateDefault
    {
        float defaultValue;
        juce::String name;
    };

    QoParamBase();
    ~QoParamBase() override;

    juce::AudioProcessorValueTreeState* getValueTreeState() override { return valueTreeState.get(); }
    virtual void setMidiChannel (int) {}

    void timerCallback (int) override {}

    void createParameters();
    void setParameterByIndex (int index, float plainValue);
    float getParameterValue (int index) const;
    // Every parameter to its default, as one undo step. The snapshot selectors
    // go first, so the defaults land in snapshot 0 and the other snapshots keep
    // their values.
    void resetAllParameters();

    // Copy a stored snapshot into the host parameters (67 parameters each).
    void loadChainerSnapshotParameters (int snapshot, ChainerData& chainer);
    void loadBlockSnapshotParameters (int block, int snapshot, BlockData& data);

    // Step-row operations behind the rotate, randomize and clear buttons. Each
    // works on the host parameters of the used steps only and is one undo step.
    // Row kinds: 0 pitch, 1 on/off, 2 octave, 3 velocity, 4 gate, 5 probability, 6 shift.
    void rotateBlockSteps (int block, int direction);
    void rotateChainerSteps (int direction);
    void randomiseChainerBlocks (bool clear);
    void randomiseStepRow (int block, int rowKind, bool clear);
    // Several step rows, each given as {block, row kind}, randomised or
    // cleared in the order given as one undo step (a button that acts on many
    // rows is undone by one undo).
    void randomiseStepRows (const std::vector<std::pair<int, int>>& rows, bool clear);
    std::array<bool, 8> readLockFlags (int block, int count) const;
    static float randomiseValueInRange (juce::Random& random, float current, float depth, float minValue, float maxValue);
    // Rotates the first n values of rowScratch so that value i moves to (i + k) mod n.
    void rotateScratch (int n, int k);

    // Filters a change that the parameter tree reports: snaps and clamps the
    // value into the parameter's range and answers false when it must not be
    // routed (unchanged, not a number, or collected during an undo step).
    // index and previous: the parameter and its value before the change.
    bool takeParameterChange (const juce::String& id, float& value, int& index, float& previous);
    // The routing proper, supplied by the processor.
    virtual void routeParameterChange (const juce::String& id, float value) = 0;
    // Called after routed changes; the processor restarts its preset-modified timer.
    virtual void parameterChangesRouted() {}
    // False while changes applied by an undo or redo step are being routed:
    // their snapshot selectors must not recall (the undone values are already
    // in the parameters).
    bool mayRecallSnapshots() const noexcept;
    // Whether the calling thread is inside one of this object's own
    // parameter writes (setParameterByIndex).
    bool inOwnWrite() const noexcept;

    std::array<UiStateDefault, 15> uiStateDefaults;
    juce::Random chainerRandom;
    juce::Random stepRandom;
    std::array<float, 7> rowClearValues { { 0.0f, 1.0f, 2.0f, 0.945f, 0.5f, 1.0f, 0.5f } };
    std::array<float, 64> rowScratch {};
    std::array<int, 67> snapshotParamOffsets {};
    std::array<int, 3> blockSnapIndex { { 3, 79, 155 } };
    std::array<int, 3> blockLockRowStart { { 68, 144, 220 } };
    std::array<int, 3> blockSizeIndex { { 2, 78, 154 } };
    std::array<int, 3> blockPitchRowStart { { 4, 80, 156 } };

    // Tells the host of the values the plug-in sets by itself; the processor
    // creates it (it wraps the processor's listeners).
    std::unique_ptr<HostParameterNotifier> hostNotifier;

protected:
    void undoRedoStarting() override;
    void undoRedoFinished() override;
    // Routes the changes collected during an undo or redo step; true when any.
    bool routeUndoneParameterChanges();

private:
    // The body of randomiseStepRow, inside the caller's undo transaction.
    void randomiseStepRowInTransaction (int block, int rowKind, bool clear);
    // Bound controls begin a transaction at the start of each gesture; their
    // changes are written into it when the gesture ends, so the next gesture
    // or operation never takes them into its own undo step.
    struct GestureEndFlusher : juce::AudioProcessorParameter::Listener
    {
        explicit GestureEndFlusher (QoParamBase& o) : owner (o) {}
        void parameterValueChanged (int index, float newValue) override;
        void parameterGestureChanged (int, bool gestureIsStarting) override;
        QoParamBase& owner;
    };
    GestureEndFlusher gestureEndFlusher { *this };

    std::array<std::atomic<float>, numParameters> routedValues {};
    std::atomic<juce::Thread::ThreadID> undoThread { nullptr };
    std::atomic<juce::Thread::ThreadID> undoRoutingThread { nullptr };
    std::bitset<numParameters> undoneChanges;
};
