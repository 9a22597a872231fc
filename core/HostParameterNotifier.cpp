#include "core/HostParameterNotifier.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <public.sdk/source/vst/vsteditcontroller.h>
#include <utility>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
constexpr auto acquire = std::memory_order_acquire;
constexpr auto release = std::memory_order_release;

// What this thread is doing for which notifier (one at a time; an outer state
// is saved and put back): own changes, the change being routed, and an
// announcement that waits for that change's own notification to pass. And
// whether it has run the host's process call, or a host call that belongs to
// its UI thread.
struct ThreadState
{
    const HostParameterNotifier* ownChangesOwner = nullptr;
    const HostParameterNotifier* deliveryOwner = nullptr;
    int deliveryIndex = -1;
    HostParameterNotifier* announceOwner = nullptr;
    int announceAfterIndex = -1;
    bool processThread = false, hostUiThread = false;
};

thread_local ThreadState threadState;

// The edit controller's copy of a value follows the processor's. It is written
// as it stands (the controller's setter would push a value read before another
// thread's change back into the processor), and again while the value moves
// under it, so that the last write is always of the value that stands.
struct Controller : Steinberg::Vst::EditController { using EditController::parameters; };
struct ControllerParameter : Steinberg::Vst::Parameter { using Parameter::valueNormalized; };

void followInController (Steinberg::Vst::IEditController& c, int index, juce::AudioProcessorParameter& parameter) noexcept
{
    // JUCE's client lists the processor's parameters first, in their order.
    const auto& all = static_cast<Steinberg::Vst::EditController&> (c).*(&Controller::parameters);
    auto* copy = index < all.getParameterCount() ? all.getParameterByIndex (index) : nullptr;
    for (double v = -1.0; copy != nullptr && v != (double) parameter.getValue();)
    {
        v = (double) parameter.getValue();
        __atomic_store (&(copy->*(&ControllerParameter::valueNormalized)), &v, __ATOMIC_RELAXED);
    }
}
} // namespace

//==============================================================================
struct HostParameterNotifier::Proxy : juce::AudioProcessorListener
{
    Proxy (HostParameterNotifier& o, juce::AudioProcessorListener* l) : owner (o), inner (l) {}

    void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float value) override
    {
        // The plug-in's own changes are held back until they are complete.
        if (threadState.ownChangesOwner == &owner && juce::isPositiveAndBelow (index, maxParameters))
            return;

        if (auto* l = inner.load (acquire))
            l->audioProcessorParameterChanged (p, index, value);
        auto& t = threadState;
        if (t.announceOwner == &owner && t.announceAfterIndex == index)
        {
            t.announceOwner = nullptr;
            owner.announce();
        }
    }

    void audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails& d) override { if (auto* l = inner.load (acquire)) l->audioProcessorChanged (p, d); }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* p, int i) override { if (auto* l = inner.load (acquire)) l->audioProcessorParameterChangeGestureBegin (p, i); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor* p, int i) override { if (auto* l = inner.load (acquire)) l->audioProcessorParameterChangeGestureEnd (p, i); }

    HostParameterNotifier& owner;
    std::atomic<juce::AudioProcessorListener*> inner;
};

//==============================================================================
HostParameterNotifier::HostParameterNotifier (juce::AudioProcessor& p) : processor (p) {}
HostParameterNotifier::~HostParameterNotifier() { cancelPendingUpdate(); }

bool HostParameterNotifier::isMessageThread() noexcept
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && mm->getCurrentMessageThread() == juce::Thread::getCurrentThreadId();
}

juce::AudioProcessorListener* HostParameterNotifier::wrap (juce::AudioProcessorListener* listener)
{
    hostUiCall();  // the host connects the client on its UI thread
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

    // JUCE's VST3 client registers its edit controller as a listener.
    if (auto* editController = dynamic_cast<Steinberg::Vst::IEditController*> (listener))
    {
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
    // Inside the routing of a change, the host first hears of that change (a
    // plug-in client may drop the first notification it gets inside the
    // host's own parameter call), then of these. Outside, it hears of them
    // now, with those of an announcement whose trigger never passed.
    auto& t = threadState;
    t.announceOwner = t.deliveryOwner == this ? this : nullptr;
    t.announceAfterIndex = t.deliveryIndex;
    if (t.announceOwner == nullptr)
        announce();
}

//==============================================================================
HostParameterNotifier::Delivery HostParameterNotifier::beginDelivery (int index, bool ownWrite, float previous) noexcept
{
    auto& t = threadState;
    Delivery outer { std::exchange (t.deliveryOwner, this), std::exchange (t.deliveryIndex, index), false };
    if (! juce::isPositiveAndBelow (index, maxParameters))
        return outer;

    const auto i = (size_t) index;
    if (! ownWrite && t.ownChangesOwner != this && controller.load (acquire) != nullptr)
    {
        // A host may hand one write to both channels; the second delivery is a
        // copy, not stored again. JUCE's client applies an edit-controller write
        // at once while stopped, and the host resends it with the first call
        // that gathers changes after it (the next, or the one after it when a
        // call was handing on its changes).
        const auto call = blocksBegun.load (relaxed) + 1;
        if (t.processThread)
        {
            inputPhase.store (true, relaxed);
            writesHandedIn.fetch_add (1, release);
            const auto at = controllerWriteAt[i].exchange (0, relaxed);
            outer.isCopy = at / 2 == call || (at % 2 == 1 && at / 2 + 1 == call);
        }
        else  // a write through the controller while a call runs may be a new one: never taken as a copy
            controllerWriteAt[i].store (2 * call + (inputPhase.load (relaxed) ? 1 : 0), relaxed);

        // The host may have put an announced value over this write that it
        // still held: it reads again.
        if (announced[i].exchange (false, relaxed))
            rereadLater();
    }

    // A copy's parameter goes back to the value it held at the start of the
    // next block, outside this parameter's own notification (a nested set of
    // the same parameter could deadlock against a host thread setting it); a
    // change that is stored cancels that.
    revertTo[i].store (previous, relaxed);
    revertOwed[i].store (outer.isCopy, release);
    if (outer.isCopy)
        anyRevertOwed.store (true, release);
    return outer;
}

void HostParameterNotifier::endDelivery (const Delivery& outer) noexcept
{
    threadState.deliveryOwner = outer.owner;
    threadState.deliveryIndex = outer.index;
}

void HostParameterNotifier::parameterValueChanged (int index, float givenValue, bool ownWrite) noexcept
{
    auto* parameter = juce::isPositiveAndBelow (index, maxParameters) ? processor.getParameters()[index] : nullptr;
    if (parameter == nullptr)
        return;

    // The controller's copy of an own change made in a process call follows
    // once the host has taken the call's output changes (see announce).
    auto* c = controller.load (acquire);
    const bool own = threadState.ownChangesOwner == this;
    if (c != nullptr && own && threadState.processThread)
    {
        copyOwed[(size_t) index].store (true, release);
        anyCopyOwed.store (true, release);
    }
    else if (c != nullptr)
        followInController (*c, index, *parameter);

    // A writer's value between two steps is held as the nearest step: the
    // host reads it.
    if (own)
        owed[(size_t) index].store (true, relaxed);
    else if (c != nullptr && ! ownWrite && std::abs (givenValue - parameter->getValue()) > 1.0e-6f)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter); ranged != nullptr && ranged->getNormalisableRange().interval > 0.0f)
            rereadLater();
}

void HostParameterNotifier::rereadLater() noexcept
{
    rereadOwed.store (true, release);
    if (! threadState.processThread)
        triggerAsyncUpdate();  // a process thread leaves it to the processor's poll
}

//==============================================================================
void HostParameterNotifier::announce()
{
    // Where the host hears of the plug-in's own values follows from the thread
    // that set them, never from a value. Set on a process thread (or one not
    // known as a UI thread): as the next process call's output changes, and
    // a re-read of every value (restartComponent, kParamValuesChanged, which
    // JUCE's hosting needs) asked from the message thread or the next save.
    // Set on the message thread or in a host call on its UI thread: a re-read
    // asked at once. The edit controller's copy follows every change; of one
    // made on a process thread, at the start of the call after the one whose
    // output changes carried it (until then the host may still hand the
    // controller a write that call has taken already, which must find its
    // own value there), and the re-read waits for it. A host write after an
    // announcement of its parameter, and a value between two steps, are
    // followed by a re-read only (JUCE's hosting hands output changes to the
    // edit controller later, as writes). The process copy of a write taken
    // through the edit controller is not stored again.
    auto* c = controller.load (acquire);
    // Changes made on a process thread, or on one not known as a UI thread,
    // may be made inside the host's process call.
    const auto& t = threadState;
    const bool viaProcess = t.processThread || ! (t.hostUiThread || isMessageThread());
    bool any = false;
    const auto& parameters = processor.getParameters();

    for (int i = 0; i < maxParameters && i < parameters.size(); ++i)
    {
        if (! owed[(size_t) i].exchange (false, relaxed))
            continue;

        any = true;
        announced[(size_t) i].store (c != nullptr, relaxed);
        if (c != nullptr && viaProcess)
            owedOutputs[(size_t) i].store (true, relaxed);
        for (auto& slot : proxies)
            if (auto* proxy = slot.load (acquire); proxy != nullptr && proxy != controllerProxy.load (relaxed))
                if (auto* l = proxy->inner.load (acquire))
                    l->audioProcessorParameterChanged (&processor, i, parameters[i]->getValue());
    }

    if (! any || c == nullptr)
        return;

    if (viaProcess)
        anyOwedOutputs.store (true, release);
    if (t.processThread)
        return;
    rereadOwed.store (true, release);
    viaProcess ? triggerAsyncUpdate() : poll();
}

void HostParameterNotifier::processBlockStarting() noexcept
{
    threadState.processThread = true;
    blocksBegun.fetch_add (1, relaxed);
    inputPhase.store (false, relaxed);
    if (anyRevertOwed.exchange (false, std::memory_order_acq_rel))
    {
        const OwnChanges own (*this);
        const auto& parameters = processor.getParameters();
        for (int i = 0; i < maxParameters && i < parameters.size(); ++i)
            if (revertOwed[(size_t) i].exchange (false, std::memory_order_acq_rel))
                parameters[i]->setValueNotifyingHost (revertTo[(size_t) i].load (relaxed));
    }
    handOver (-1);
}

void HostParameterNotifier::handOver (juce::int64 quietAt) noexcept
{
    // What earlier calls handed out the host has taken (or it calls no more:
    // quietAt, its steps when it was found so): the controller's copies
    // follow, and the host reads again. Once a call has begun since, the
    // copies left are the calls' to hand over, at the start of the next one
    // that runs. What is owed goes straight to the VST3 client, which off
    // its message thread queues it for this call's output parameter changes.
    const bool copies = anyCopyOwed.exchange (false, std::memory_order_acq_rel), outputs = quietAt < 0 && anyOwedOutputs.exchange (false, std::memory_order_acq_rel);
    if (! copies && ! outputs)
        return;

    auto* c = controller.load (acquire);
    auto* proxy = controllerProxy.load (acquire);
    auto* client = proxy != nullptr ? proxy->inner.load (acquire) : nullptr;
    bool waiting = false;
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < maxParameters && i < parameters.size(); ++i)
    {
        const auto k = (size_t) i;
        if (outputs && owedOutputs[k].exchange (false, relaxed) && client != nullptr)
        {
            client->audioProcessorParameterChanged (&processor, i, parameters[i]->getValue());
            handedOut[k].store (true, relaxed);
            waiting = waiting || copyOwed[k].load (relaxed);
        }
        else if (copyOwed[k].exchange (false, std::memory_order_acq_rel) && c != nullptr)
        {
            if (quietAt < 0 || steps() == quietAt)
                followInController (*c, i, *parameters[i]);
            else
                copyOwed[k].store (waiting = true, release);
        }
    }
    if (waiting)
        anyCopyOwed.store (true, release);
    if (copies)
        rereadLater();
}

void HostParameterNotifier::stateRestored() noexcept
{
    // The client keeps what it was handed until a process call takes output
    // changes: those values are handed again as they are now. No write from
    // before is taken for the copy of one after.
    for (size_t i = 0; i < (size_t) maxParameters; ++i)
        if (handedOut[i].exchange (false, relaxed))
            owedOutputs[i].store (true, relaxed);
    anyOwedOutputs.store (true, release);
    for (auto& at : controllerWriteAt)
        at.store (0, relaxed);
}

void HostParameterNotifier::hostUiCall (bool getState)
{
    threadState.hostUiThread = true;
    if (getState && ! threadState.processThread)
        poll();
}

void HostParameterNotifier::poll (bool timerTurn)
{
    // A host that began and ended no call for 15 ms (and runs none)
    // has taken every call's output changes: what waits for its next call is
    // done now. The interval is measured, not counted in turns: a late timer
    // turn can come right before the next. The edit controller knows the
    // handler the host gave it last, also one given after the processor was
    // connected.
    const auto seen = steps();
    const auto now = juce::Time::getMillisecondCounter();
    if (timerTurn && seen != polledAt.exchange (seen, relaxed))
        quietSince = now;
    else if (timerTurn && blocksEnded.load (acquire) == blocksBegun.load (acquire) && now - quietSince >= 15)
        handOver (seen);
    if (! anyCopyOwed.load (acquire) && rereadOwed.exchange (false, std::memory_order_acq_rel))
        if (auto* c = controller.load (acquire))
            if (auto* handler = static_cast<Steinberg::Vst::EditController*> (c)->getComponentHandler())
                handler->restartComponent (Steinberg::Vst::kParamValuesChanged);
}
