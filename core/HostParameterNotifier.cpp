#include "core/HostParameterNotifier.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <public.sdk/source/vst/vsteditcontroller.h>
#include <utility>

// Who tells the host what, and on which thread.
//
// The host is called only on a thread it is using for this instance:
// - In a process call, what the plug-in changed goes out as that call's
//   output parameter changes (VST3), written by the host's IAudioProcessor
//   once the client's process has returned.
// - Inside a host call on its UI thread (HostCall: state, set-up, connection,
//   editor; and an edit-controller write that reaches the processor, which
//   VST3 hosts make on their UI thread), the edit controller's copies follow,
//   and each value the plug-in set by itself is made an edit (performEdit),
//   which hosts take into their own controls (output changes reach a host's
//   copy of the values, not always its controls), when the outermost such
//   call ends.
// - On JUCE's message thread while it is the host's: the same, at once. On
//   Linux, JUCE's VST3 client runs its message loop on a thread of its own
//   ("JUCE Plugin Message Thread", a juce::Thread) until the host attaches
//   its run loop to an editor view; then the host's UI thread becomes the
//   message thread and the client's thread stops. So the message thread is
//   the host's exactly when it is not a thread JUCE started:
//   juce::Thread::getCurrentThread() is null on it. (On Windows it always is
//   the host's UI thread.)
// - On JUCE's own message thread (and any other thread): nothing is called;
//   the values wait for the next process call's output changes, and the
//   controller's copies and the edits for the next host call.
// The VST2 client is told at once on any thread (audioMasterAutomate), as
// VST2 hosts expect from automation on their audio thread.
//
// The edit controller's copy of a value is written on the host's thread only.
// hostView holds what the host holds as far as the plug-in knows; the copy
// is set to it at the next host call. JUCE's client drops an edit-controller
// write equal to its copy: a write equal to hostView is the one it would
// have dropped with its copy up to date (the host's second delivery of a
// write it made through process), and is not stored. A host sends what
// reached the plug-in through the controller (its write, the plug-in's edit)
// again with its next process call: that copy is not stored again either.
namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
constexpr auto acquire = std::memory_order_acquire;
constexpr auto release = std::memory_order_release;
constexpr auto acqRel = std::memory_order_acq_rel;

// What this thread is doing for which notifier (an outer state is saved and
// put back): own changes, the change being routed, an announcement that waits
// for that change's own notification to pass, and a host call.
struct ThreadState
{
    const HostParameterNotifier* ownChangesOwner = nullptr;
    const HostParameterNotifier* deliveryOwner = nullptr;
    int deliveryIndex = -1;
    HostParameterNotifier* announceOwner = nullptr;
    int announceAfterIndex = -1;
    const HostParameterNotifier* hostCallOwner = nullptr;
};

thread_local ThreadState threadState;

// The edit controller's parameter objects: JUCE's client lists the
// processor's parameters first, in their order.
struct Controller : Steinberg::Vst::EditController { using EditController::parameters; };
struct ControllerParameter : Steinberg::Vst::Parameter { using Parameter::valueNormalized; };

Steinberg::Vst::Parameter* controllerParameter (Steinberg::Vst::IEditController& c, int index) noexcept
{
    const auto& all = static_cast<Steinberg::Vst::EditController&> (c).*(&Controller::parameters);
    return index < all.getParameterCount() ? all.getParameterByIndex (index) : nullptr;
}

// Written as it stands: the controller's setter would push the value into the
// processor again.
void setControllerCopy (Steinberg::Vst::IEditController& c, int index, double value) noexcept
{
    if (auto* copy = controllerParameter (c, index))
        copy->*(&ControllerParameter::valueNormalized) = value;
}

bool isStepped (juce::AudioProcessorParameter& parameter)
{
    auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (&parameter);
    return ranged != nullptr && ranged->getNormalisableRange().interval > 0.0f;
}
} // namespace

//==============================================================================
struct HostParameterNotifier::Proxy : juce::AudioProcessorListener
{
    Proxy (HostParameterNotifier& o, juce::AudioProcessorListener* l) : owner (o), inner (l) {}

    bool isController() const noexcept { return owner.controllerProxy.load (acquire) == this; }

    void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float value) override
    {
        auto& t = threadState;
        const bool ours = juce::isPositiveAndBelow (index, maxParameters);
        // The plug-in's own changes are held back until they are complete.
        if (ours && t.ownChangesOwner == &owner)
            return;

        if (! (ours && isController()))
            pass (p, index, value);
        else if (owner.inProcessCall())
        {
            // (In a process call only the host's own writes arrive here; the
            // client drops their notifications.)
        }
        else if (owner.onOwnMessageThread())
        {
            // A change made on JUCE's own message thread (an edit while no host
            // run loop drives the editor): the client would call the host
            // from it. It reaches the host as the plug-in's own changes do.
            owner.tellHostOfOwnValue ((size_t) index, value);
        }
        else
            pass (p, index, value);

        if (t.announceOwner == &owner && t.announceAfterIndex == index)
        {
            t.announceOwner = nullptr;
            owner.announce();
        }
    }

    void pass (juce::AudioProcessor* p, int index, float value)
    {
        if (auto* l = inner.load (acquire))
            l->audioProcessorParameterChanged (p, index, value);
    }

    // The client calls the host for these on JUCE's message thread only.
    bool mayPassCall() const { return ! isController() || owner.inProcessCall() || ! owner.onOwnMessageThread(); }

    // The client answers this with restartComponent, at once on the message
    // thread and later on it from elsewhere: passed only where that thread
    // is the host's. (The plug-in sends none: no latency, program or
    // parameter-information changes.)
    void audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails& d) override
    {
        if (auto* l = inner.load (acquire); l != nullptr && (! isController() || owner.onHostsMessageThread()))
            l->audioProcessorChanged (p, d);
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* p, int i) override
    {
        if (auto* l = inner.load (acquire); l != nullptr && mayPassCall())
            l->audioProcessorParameterChangeGestureBegin (p, i);
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor* p, int i) override
    {
        if (auto* l = inner.load (acquire); l != nullptr && mayPassCall())
            l->audioProcessorParameterChangeGestureEnd (p, i);
    }

    HostParameterNotifier& owner;
    std::atomic<juce::AudioProcessorListener*> inner;
};

//==============================================================================
HostParameterNotifier::HostParameterNotifier (juce::AudioProcessor& p, juce::CriticalSection& lock) : processor (p), patternLock (lock) {}
HostParameterNotifier::~HostParameterNotifier() = default;

bool HostParameterNotifier::isMessageThread() noexcept
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && mm->getCurrentMessageThread() == juce::Thread::getCurrentThreadId();
}

bool HostParameterNotifier::onOwnMessageThread() const
{
    return isMessageThread() && juce::Thread::getCurrentThread() != nullptr;
}

bool HostParameterNotifier::onHostsMessageThread() const
{
    return isMessageThread() && juce::Thread::getCurrentThread() == nullptr;
}

bool HostParameterNotifier::mayCallHost() const
{
    return threadState.hostCallOwner == this || onHostsMessageThread();
}

bool HostParameterNotifier::insideChange() const noexcept
{
    return threadState.deliveryOwner == this;
}

bool HostParameterNotifier::inProcessCall() const noexcept
{
    return callThread.load (acquire) == juce::Thread::getCurrentThreadId();
}

juce::AudioProcessorListener* HostParameterNotifier::wrap (juce::AudioProcessorListener* listener)
{
    const juce::ScopedLock sl (proxyLock);
    Proxy* proxy = nullptr;
    for (auto& p : ownedProxies)
        if (proxy == nullptr && (p->inner.load (relaxed) == listener || p->inner.load (relaxed) == nullptr))
            proxy = p.get();

    if (proxy == nullptr)
    {
        if (ownedProxies.size() >= proxies.size())
            return listener;  // more listeners than any client registers: passed on unwrapped
        proxy = ownedProxies.emplace_back (std::make_unique<Proxy> (*this, listener)).get();
        proxies[ownedProxies.size() - 1].store (proxy, release);
    }
    proxy->inner.store (listener, release);

    // JUCE's VST3 client registers its edit controller as a listener; the
    // host reads every value from it once connected.
    if (auto* editController = dynamic_cast<Steinberg::Vst::IEditController*> (listener))
    {
        const auto& parameters = processor.getParameters();
        for (int i = 0; i < maxParameters && i < parameters.size(); ++i)
            hostView[(size_t) i].store (parameters[i]->getValue(), relaxed);
        controllerProxy.store (proxy, release);
        controller.store (editController, release);
    }
    return proxy;
}

juce::AudioProcessorListener* HostParameterNotifier::unwrap (juce::AudioProcessorListener* listener)
{
    const juce::ScopedLock sl (proxyLock);
    for (auto& p : ownedProxies)
    {
        if (p->inner.load (relaxed) != listener)
            continue;

        if (auto* expected = p.get(); controllerProxy.compare_exchange_strong (expected, nullptr))
            controller.store (nullptr, release);
        p->inner.store (nullptr, release);
        return p.get();
    }
    return listener;
}

//==============================================================================
HostParameterNotifier::OwnChanges::OwnChanges (HostParameterNotifier& n) noexcept
    : owner (n), outer (std::exchange (threadState.ownChangesOwner, &n)) {}

HostParameterNotifier::OwnChanges::~OwnChanges()
{
    threadState.ownChangesOwner = outer;
    if (outer != &owner)
        owner.ownChangesEnded();
}

void HostParameterNotifier::ownChangesEnded()
{
    // The other listeners (the VST2 client among them): inside the routing of
    // a change, they first hear of that change (the client drops the first
    // notification it gets inside the host's own parameter call), then of
    // these. Outside, they hear of them now, with those of an announcement
    // whose trigger never passed.
    auto& t = threadState;
    t.announceOwner = t.deliveryOwner == this ? this : nullptr;
    t.announceAfterIndex = t.deliveryIndex;
    if (t.announceOwner == nullptr)
        announce();

    // On JUCE's message thread while it is the host's, outside a host call:
    // the host hears of them now.
    if (controller.load (acquire) != nullptr && t.hostCallOwner != this && ! inProcessCall() && mayCallHost())
        doWhatWaitsForTheHost();
}

HostParameterNotifier::HostCall::HostCall (HostParameterNotifier& n, bool save)
    : owner (n), outer (std::exchange (threadState.hostCallOwner, &n)), isSave (save) {}

HostParameterNotifier::HostCall::~HostCall()
{
    if (isSave)
    {
        for (size_t i = 0; i < (size_t) maxParameters; ++i)
        {
            if (! owner.editedSinceSave[i].exchange (false, relaxed))
                continue;
            owner.editOwed[i].store (true, release);
            owner.anyEditOwed.store (true, release);
        }
    }
    if (outer != &owner)
        owner.doWhatWaitsForTheHost();
    // What this save told the host is told.
    if (isSave && outer != &owner)
        for (auto& e : owner.editedSinceSave)
            e.store (false, relaxed);
    threadState.hostCallOwner = outer;
}

//==============================================================================
void HostParameterNotifier::parameterValueChanged (int index, float givenValue, bool ownWrite) noexcept
{
    auto* parameter = juce::isPositiveAndBelow (index, maxParameters) ? processor.getParameters()[index] : nullptr;
    if (parameter == nullptr)
        return;

    const auto i = (size_t) index;
    if (threadState.ownChangesOwner == this)
    {
        owed[i].store (true, release);
        if (controller.load (acquire) != nullptr)
            tellHostOfOwnValue (i, parameter->getValue());
        return;
    }
    const bool inCall = inProcessCall();
    if (controller.load (acquire) == nullptr || (! inCall && onOwnMessageThread()))
        return;  // (a change on JUCE's own thread is announced as the plug-in's own)

    // An own write the client passes on at once (on the host's message thread).
    if (ownWrite)
        hostView[i].store (parameter->getValue(), relaxed);

    // A host's value between two steps is held as the nearest step: the host
    // is told of it as of the plug-in's own values.
    if (! ownWrite && std::abs (givenValue - parameter->getValue()) > 1.0e-6f && isStepped (*parameter))
        tellHostOfOwnValue (i, parameter->getValue());
}

void HostParameterNotifier::tellHostOfOwnValue (size_t i, float value)
{
    // In a process call (or where the host may not be called): the output
    // changes of this or the next process call. Then, at the next call on
    // the host's thread (at once there), an edit the host takes into its
    // own controls (performEdit), with the controller's copy before it.
    if (inProcessCall() || ! mayCallHost())
    {
        owedOutputs[i].store (true, release);
        anyOwedOutputs.store (true, release);
    }
    else
    {
        hostView[i].store (value, relaxed);
    }
    editOwed[i].store (true, release);
    anyEditOwed.store (true, release);
}

HostParameterNotifier::Delivery HostParameterNotifier::beginDelivery (int index, bool ownWrite, float previous) noexcept
{
    auto& t = threadState;
    Delivery outer { std::exchange (t.deliveryOwner, this), std::exchange (t.deliveryIndex, index), false, t.hostCallOwner };
    if (! juce::isPositiveAndBelow (index, maxParameters))
        return outer;

    const auto i = (size_t) index;
    const bool inCall = ! ownWrite && t.ownChangesOwner != this && inProcessCall();
    if (! ownWrite && t.ownChangesOwner != this && controller.load (acquire) != nullptr && (inCall || ! onOwnMessageThread()))
    {
        // A host may hand one write to both channels (JUCE's client applies an
        // edit-controller write at once while the host's last process call
        // said stopped); the second delivery is a copy, not stored again.
        // The host holds what it wrote (the value as the parameter holds it).
        const double written = processor.getParameters()[index]->getValue();
        const double viewBefore = hostView[i].exchange (written, relaxed);
        if (inCall)
        {
            // The copy of an edit-controller write comes with the first call
            // that gathers changes after it (the next, or the one after it when
            // a call was handing on its changes as the write came).
            const auto call = callsBegun.load (relaxed);
            for (auto& expected : expectedCopies)
            {
                const auto at = expected.callAt[i].exchange (0, relaxed);
                outer.isCopy = outer.isCopy || ((at / 2 == call || (at % 2 == 1 && at / 2 + 1 == call))
                                                && (float) expected.value[i].load (relaxed) == (float) written);
            }
            copyOwed[i].store (true, release);
            anyCopyOwed.store (true, release);
        }
        else
        {
            // An edit-controller write (a host call on its UI thread). Equal to
            // what the host holds: the copy of a write it made through process.
            outer.isCopy = (float) viewBefore == (float) written;
            if (! outer.isCopy)
                expectProcessCopy (expectedCopies[0], i, written);
            t.hostCallOwner = this;
        }

        // A host may have put the plug-in's edit over a write of its own
        // that it still held (JUCE's hosting does): the write is made an
        // edit too.
        if (! outer.isCopy && edited[i].exchange (false, relaxed))
        {
            editOwed[i].store (true, release);
            anyEditOwed.store (true, release);
        }
    }

    // A copy's parameter goes back to the value it held; a change that is
    // stored cancels that.
    revertTo[i].store (previous, relaxed);
    revertOwed[i].store (outer.isCopy, release);
    if (outer.isCopy)
        anyRevertOwed.store (true, release);
    return outer;
}

void HostParameterNotifier::endDelivery (const Delivery& outer)
{
    // (Still inside the change's notification: a host call made from the
    // host's answer to an edit knows it must not wait for the pattern.)
    auto& t = threadState;
    if (t.hostCallOwner == this && outer.hostCall != this)
        doWhatWaitsForTheHost();
    t.deliveryOwner = outer.owner;
    t.deliveryIndex = outer.index;
    t.hostCallOwner = outer.hostCall;
}

//==============================================================================
void HostParameterNotifier::announce()
{
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < maxParameters && i < parameters.size(); ++i)
        if (owed[(size_t) i].exchange (false, acqRel))
            for (auto& slot : proxies)
                if (auto* proxy = slot.load (acquire); proxy != nullptr && proxy != controllerProxy.load (relaxed))
                    if (auto* l = proxy->inner.load (acquire))
                        l->audioProcessorParameterChanged (&processor, i, parameters[i]->getValue());
}

void HostParameterNotifier::expectProcessCopy (ExpectedCopies& expected, size_t i, double value) noexcept
{
    // The host sends what reached the plug-in through the edit controller
    // (its write, or the plug-in's edit) again with the first process call
    // that gathers changes after it: the call that is handing on its changes
    // as this comes, or the next.
    const bool handingOn = callThread.load (acquire) != juce::Thread::ThreadID() && inputPhase.load (acquire);
    const auto calls = callsBegun.load (relaxed);
    expected.value[i].store (value, relaxed);
    expected.callAt[i].store (handingOn ? 2 * calls + 1 : 2 * (calls + 1), release);
}

void HostParameterNotifier::doWhatWaitsForTheHost()
{
    auto* c = controller.load (acquire);
    if (c == nullptr)
        return;

    if (! inProcessCall())
        revertCopies();
    takeOutputsAsSeen();

    if (! vstIdsKnown.load (acquire))
    {
        bool all = true;
        for (int i = 0; i < maxParameters && all; ++i)
            if (auto* copy = controllerParameter (*c, i))
                vstIds[(size_t) i].store (copy->getInfo().id, relaxed);
            else
                all = false;
        vstIdsKnown.store (all, release);
    }

    if (anyCopyOwed.exchange (false, acqRel))
        for (int i = 0; i < maxParameters; ++i)
            if (copyOwed[(size_t) i].exchange (false, acqRel))
                setControllerCopy (*c, i, hostView[(size_t) i].load (relaxed));

    // The plug-in's own values become edits the host takes into its own
    // controls (a host may keep its controls apart from what it reads from
    // the controller and from output changes), made as the client makes an
    // edit: the controller's copy first. The host sends an edit back with a
    // process call: that copy is not stored again.
    auto* handler = static_cast<Steinberg::Vst::EditController*> (c)->getComponentHandler();
    if (handler == nullptr || ! vstIdsKnown.load (acquire) || ! anyEditOwed.exchange (false, acqRel))
        return;
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < maxParameters && i < parameters.size(); ++i)
    {
        const auto k = (size_t) i;
        if (! editOwed[k].exchange (false, acqRel))
            continue;
        const double value = parameters[i]->getValue();
        hostView[k].store (value, relaxed);
        setControllerCopy (*c, i, value);
        expectProcessCopy (expectedCopies[1], k, value);
        edited[k].store (true, relaxed);
        editedSinceSave[k].store (true, relaxed);
        handler->performEdit (vstIds[k].load (relaxed), value);
    }
}

void HostParameterNotifier::takeOutputsAsSeen() noexcept
{
    // Once the call that carried them has returned, the host holds the values
    // sent as output changes: the controller's copies follow.
    if (! anySent.exchange (false, acqRel))
        return;
    for (size_t i = 0; i < (size_t) maxParameters; ++i)
    {
        if (! sent[i].exchange (false, acqRel))
            continue;
        hostView[i].store (sentValue[i].load (relaxed), relaxed);
        copyOwed[i].store (true, release);
    }
    anyCopyOwed.store (true, release);
}

void HostParameterNotifier::revertCopies()
{
    // Only the pattern lock's holder sets parameters here: this may run inside
    // another parameter's notification (JUCE holds that parameter's listener
    // lock), and a thread that waits for a second listener lock there must be
    // the only one that can. Busy: the next block or host call puts it back.
    if (! anyRevertOwed.load (acquire))
        return;
    const juce::ScopedTryLock held (patternLock);
    if (! held.isLocked() || ! anyRevertOwed.exchange (false, acqRel))
        return;
    const OwnChanges own (*this);
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < maxParameters && i < parameters.size(); ++i)
        if (revertOwed[(size_t) i].exchange (false, acqRel))
            parameters[i]->setValueNotifyingHost (revertTo[(size_t) i].load (relaxed));
}

//==============================================================================
void HostParameterNotifier::processCallStarting() noexcept
{
    callsBegun.fetch_add (1, relaxed);
    inputPhase.store (true, release);
    markedByBlock.store (false, relaxed);
    callThread.store (juce::Thread::getCurrentThreadId(), release);
    takeOutputsAsSeen();
}

void HostParameterNotifier::processCallEnded (Steinberg::Vst::IParameterChanges* outputs) noexcept
{
    if (outputs != nullptr && vstIdsKnown.load (acquire) && anyOwedOutputs.exchange (false, acqRel))
    {
        const auto& parameters = processor.getParameters();
        bool any = false;
        for (int i = 0; i < maxParameters && i < parameters.size(); ++i)
        {
            const auto k = (size_t) i;
            if (! owedOutputs[k].exchange (false, acqRel))
                continue;
            const double value = parameters[i]->getValue();
            Steinberg::int32 queueIndex = 0, pointIndex = 0;
            if (auto* queue = outputs->addParameterData (vstIds[k].load (relaxed), queueIndex))
                queue->addPoint (0, value, pointIndex);
            sentValue[k].store (value, relaxed);
            sent[k].store (true, release);
            any = true;
        }
        if (any)
            anySent.store (true, release);
    }
    inputPhase.store (false, release);
    callThread.store ({}, release);
}

void HostParameterNotifier::processBlockStarting() noexcept
{
    if (! inProcessCall())
    {
        processCallStarting();
        markedByBlock.store (true, relaxed);
    }
    inputPhase.store (false, release);
    revertCopies();
}

void HostParameterNotifier::processBlockEnded() noexcept
{
    if (markedByBlock.exchange (false, relaxed))
        processCallEnded (nullptr);
}

void HostParameterNotifier::stateRestored() noexcept
{
    for (auto& expected : expectedCopies)
        for (auto& at : expected.callAt)
            at.store (0, relaxed);
}

void HostParameterNotifier::poll()
{
    if (mayCallHost())
        doWhatWaitsForTheHost();
}
