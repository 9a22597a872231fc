#pragma once

#include <array>
#include <atomic>
#include <bitset>
#include <cmath>
#include <utility>
#include <vector>

#include "core/QoValueTreeHandler.h"
#include "core/HostParameterNotifier.h"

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
    bool takeParameterChange (const juce::String& id, float& value);
    // The routing proper, supplied by the processor.
    virtual void routeParameterChange (const juce::String& id, float value) = 0;
    // Called after routed changes; the processor restarts its preset-modified timer.
    virtual void parameterChangesRouted() {}
    // False while changes applied by an undo or redo step are being routed:
    // their snapshot selectors must not recall (the undone values are already
    // in the parameters).
    bool mayRecallSnapshots() const noexcept;

    // Counts the audio callbacks (bypassed or not); the host notifier waits
    // for one that began after a recall, so that what the host wrote in the
    // meantime has arrived before the recalled values are announced.
    std::atomic<uint32_t> audioCallbackCount { 0 };
    // Counts the parameter writes that came from the host (or a bound
    // control); the host notifier waits for them to pause.
    std::atomic<uint32_t> hostWriteCount { 0 };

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

    // Held by the state reader while it applies a state, so that two
    // restores never interleave. Nothing inside it calls the host.
    juce::CriticalSection stateRestoreLock;
    HostParameterNotifier hostNotifier;

    // While one of these lives on a thread, the plug-in's own parameter
    // writes on that thread (setParameterByIndex) set the value and route it
    // without telling the host on the spot; the host notifier tells it later
    // from the message thread. Snapshot recalls and state restores use it, so
    // that the plug-in never calls into the host while it is inside a host
    // call or holds a lock a host call may wait for.
    struct QuietOwnWrites
    {
        QuietOwnWrites() noexcept;
        ~QuietOwnWrites();
        QuietOwnWrites (const QuietOwnWrites&) = delete;
        QuietOwnWrites& operator= (const QuietOwnWrites&) = delete;
    };
    static bool inQuietOwnWrites() noexcept;

    // The millisecond counter of the latest host write that arrived.
    std::atomic<juce::uint32> lastHostWriteTime { 0 };
    // The thread that ran the latest audio callback.
    std::atomic<juce::Thread::ThreadID> audioThreadId { nullptr };
    bool isAudioThread() const noexcept;

    // Message thread: sees that the host is told of the flagged parameters
    // (the processor decides when; here at once).
    virtual void checkHostNotifications() { hostNotifier.deliverNow(); }
    // Any thread: asks for the flagged parameters to be sent (the processor
    // leaves the audio thread to its poll timer).
    virtual void announceRecalledValues() {}

protected:
    // Flags again every parameter announced at or after since (millisecond
    // counter): a plug-in client may drop what is announced while the host
    // is inside its own state call (JUCE's VST3 client does, on any thread).
    void reannounceSentSince (juce::uint32 since) noexcept;
    void undoRedoStarting() override;
    void undoRedoFinished() override;
    // Routes the changes collected during an undo or redo step; true when any.
    bool routeUndoneParameterChanges();

private:
    // The body of randomiseStepRow, inside the caller's undo transaction.
    void randomiseStepRowInTransaction (int block, int rowKind, bool clear);
    // Sets a parameter as part of a recall and flags it for the host
    // notifier when its value changed; leaves it when the host has written
    // it since hostWritesBefore was read.
    void setRecalledParameter (int index, float plainValue, uint32_t hostWritesBefore);
    // Answers true when the value changed while it was being sent.
    bool sendValueToHost (int index);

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

    // A write from outside: answers true when it only repeats a delivery
    // that a recall has already superseded (and sets the recalled value back).
    bool takeHostWrite (int index, float value);
    // True for the recalled parameters that come before their snapshot
    // selector in parameter order.
    bool comesBeforeItsSelector (int index) const noexcept;

    std::array<std::atomic<float>, numParameters> routedValues {};
    std::array<std::atomic<float>, numParameters> lastHostValues {};
    std::array<std::atomic<uint32_t>, numParameters> lastHostEpochs {};
    std::array<std::atomic<uint32_t>, numParameters> lastHostWriteNumbers {};

    // A host may hand a value the plug-in announced back to it later, as if
    // it were a write of its own: JUCE's VST3 host queues what a plug-in
    // announces from a thread other than the host's message thread and
    // passes the queue on to the edit controller at its next timer turn,
    // over anything the host wrote to the controller directly in between.
    // Announced values of stepped parameters therefore carry a mark (one
    // float step off the exact value, towards the middle; both read as the
    // same step), and each parameter keeps the value it announced last, for
    // echoWindowMs. A write that repeats it exactly, while the parameter
    // holds another value, is taken for such a late copy: the value held
    // before it is put back.
    float markAnnounced (int index, float normalised) const noexcept;
    // Whether the plug-in client in use lets a host hand announcements back
    // (the processor answers for its format).
    virtual bool announcementsMayComeBack() const noexcept { return false; }
    std::array<std::atomic<float>, numParameters> announcedMarked {};
    std::array<std::atomic<float>, numParameters> announcedPlain {};
    std::array<std::atomic<juce::uint32>, numParameters> announcedTimes {};
    std::array<std::atomic<bool>, numParameters> announcementArmed {};
    static constexpr juce::uint32 echoWindowMs = 500;
    // The host's write (on this thread) may be such a copy: the value held
    // before it is noted, and the parameter's own change callback, which
    // sees the written value as it came, decides.
    void noteEchoCandidate (int index, float value) noexcept;
    bool putBackIfEcho (int index, float written);
    std::atomic<juce::Thread::ThreadID> undoThread { nullptr };
    std::atomic<juce::Thread::ThreadID> undoRoutingThread { nullptr };
    std::bitset<numParameters> undoneChanges;
};
