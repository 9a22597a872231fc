#include "core/HostParameterNotifier.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <public.sdk/source/vst/vsteditcontroller.h>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

// What this thread is doing for which notifier (one at a time; an outer
// state is saved and put back): own changes, the change being routed, and an
// announcement that waits for that change's own notification to pass.
struct ThreadState
{
    const HostParameterNotifier* ownChangesOwner = nullptr;
    int ownChangesDepth = 0;
    const HostParameterNotifier* deliveryOwner = nullptr;
    int deliveryIndex = -1;
    HostParameterNotifier* announceOwner = nullptr;
    int announceAfterIndex = -1;
    bool announceAtOnce = false;
};

thread_local ThreadState threadState;
// Set on every thread that has run the host's process call, and on every
// thread on which the host made a call that belongs to its UI thread.
thread_local bool processThread = false;
thread_local bool hostUiThread = false;

bool isMessageThread() noexcept
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && mm->getCurrentMessageThread() == juce::Thread::getCurrentThreadId();
}

// Changes made on a process thread, or one not known as a UI thread, may be
// made inside the host's process call.
bool onProcessSide() noexcept
{
    return processThread || ! (hostUiThread || isMessageThread());
}

// The id JUCE's VST3 client gives a parameter: the hash of its string id,
// without the sign bit.
juce::uint32 vst3IdFor (juce::AudioProcessorParameter* parameter)
{
    if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
        return (juce::uint32) withId->paramID.hashCode() & 0x7fffffffu;
    return 0;
}

// The edit controller's copy of a value follows the processor's. It is
// written as it stands (the controller's setter would push a value read before
// another thread's change back into the processor), and again while the value
// moves under it, so the last write is always of the value that stands.
struct ControllerCopy : Steinberg::Vst::Parameter
{
    struct Controller : Steinberg::Vst::EditController
    {
        static const auto& parametersOf (Steinberg::Vst::IEditController& c) noexcept
        {
            return static_cast<Steinberg::Vst::EditController&> (c).*(&Controller::parameters);
        }
    };

    // JUCE's client lists the processor's parameters in their order.
    static Steinberg::Vst::Parameter* find (Steinberg::Vst::IEditController& c, int index, juce::uint32 id) noexcept
    {
        const auto& all = Controller::parametersOf (c);
        const auto n = all.getParameterCount();
        for (auto k = index < n ? index : 0; k < n; ++k)
            if (auto* p = all.getParameterByIndex (k); p != nullptr && p->getInfo().id == id)
                return p;
        return nullptr;
    }

    static void follow (Steinberg::Vst::Parameter& copy, juce::AudioProcessorParameter& parameter, float value) noexcept
    {
        for (auto member = &ControllerCopy::valueNormalized;;)
        {
            double v = value;
            __atomic_store (&(copy.*member), &v, __ATOMIC_RELAXED);
            if (const float now = parameter.getValue(); now != value)
                value = now;
            else
                return;
        }
    }
};

bool isStepped (juce::AudioProcessorParameter* parameter)
{
    auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
    return ranged != nullptr && ranged->getNormalisableRange().interval > 0.0f;
}
} // namespace

//==============================================================================
struct HostParameterNotifier::Proxy : juce::AudioProcessorListener
{
    Proxy (HostParameterNotifier& o, juce::AudioProcessorListener* l) : owner (o), inner (l) {}

    void audioProcessorParameterChanged (juce::AudioProcessor* p, int index, float value) override
    {
        // The plug-in's own changes are held back; the host hears of them
        // when they are complete.
        if (threadState.ownChangesOwner == &owner && juce::isPositiveAndBelow (index, maxParameters))
            return;

        if (auto* l = inner.load (std::memory_order_acquire))
            l->audioProcessorParameterChanged (p, index, value);

        auto& t = threadState;
        if (t.announceOwner == &owner && t.announceAfterIndex == index)
        {
            t.announceOwner = nullptr;
            owner.announce (t.announceAtOnce);
        }
    }

    void audioProcessorChanged (juce::AudioProcessor* p, const ChangeDetails& details) override
    {
        if (auto* l = inner.load (std::memory_order_acquire))
            l->audioProcessorChanged (p, details);
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor* p, int index) override
    {
        if (auto* l = inner.load (std::memory_order_acquire))
            l->audioProcessorParameterChangeGestureBegin (p, index);
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor* p, int index) override
    {
        if (auto* l = inner.load (std::memory_order_acquire))
            l->audioProcessorParameterChangeGestureEnd (p, index);
    }

    HostParameterNotifier& owner;
    std::atomic<juce::AudioProcessorListener*> inner;
};

//==============================================================================
HostParameterNotifier::HostParameterNotifier (juce::AudioProcessor& p) : processor (p) {}

HostParameterNotifier::~HostParameterNotifier()
{
    cancelPendingUpdate();
}

juce::AudioProcessorListener* HostParameterNotifier::wrap (juce::AudioProcessorListener* listener)
{
    hostUiCall();  // the host connects the client on its UI thread
    if (listener == nullptr)
        return nullptr;

    const juce::ScopedLock sl (proxyLock);
    Proxy* proxy = nullptr;
    for (auto& p : ownedProxies)
        if (proxy == nullptr && (p->inner.load (relaxed) == listener || p->inner.load (relaxed) == nullptr))
            proxy = p.get();

    if (proxy == nullptr)
    {
        if (ownedProxies.size() >= (size_t) maxProxies)
            return listener;  // more listeners than any client registers: passed on unwrapped
        ownedProxies.push_back (std::make_unique<Proxy> (*this, listener));
        proxy = ownedProxies.back().get();
        proxies[ownedProxies.size() - 1].store (proxy, std::memory_order_release);
    }

    // JUCE's VST3 client registers its edit controller as a listener.
    auto* editController = dynamic_cast<Steinberg::Vst::IEditController*> (listener);
    proxy->inner.store (listener, std::memory_order_release);

    if (editController != nullptr)
    {
        const auto& parameters = processor.getParameters();
        for (int i = 0; i < maxParameters && i < parameters.size(); ++i)
            vstParamIds[(size_t) i] = vst3IdFor (parameters[i]);
        controllerProxy.store (proxy, std::memory_order_release);
        controller.store (editController, std::memory_order_release);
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

        if (p.get() == controllerProxy.load (relaxed))
        {
            controller.store (nullptr, std::memory_order_release);
            controllerProxy.store (nullptr, std::memory_order_release);
        }
        p->inner.store (nullptr, std::memory_order_release);
        return p.get();
    }
    return listener;
}

//==============================================================================
HostParameterNotifier::OwnChanges::OwnChanges (HostParameterNotifier& n) noexcept
    : owner (n), outerOwner (threadState.ownChangesOwner), outerDepth (threadState.ownChangesDepth)
{
    auto& t = threadState;
    if (t.ownChangesOwner == &owner)
    {
        ++t.ownChangesDepth;
        return;
    }

    t.ownChangesOwner = &owner;
    t.ownChangesDepth = 1;
}

HostParameterNotifier::OwnChanges::~OwnChanges()
{
    auto& t = threadState;
    if (outerOwner == &owner)
    {
        t.ownChangesDepth = outerDepth;
        return;
    }

    t.ownChangesOwner = outerOwner;
    t.ownChangesDepth = outerDepth;
    owner.ownChangesEnded();
}

void HostParameterNotifier::ownChangesEnded()
{
    auto& t = threadState;
    if (t.deliveryOwner == this)
    {
        // Inside the routing of a change: the host first hears of that
        // change (a plug-in client may drop the first notification it gets
        // inside the host's own parameter call), then of these.
        announceAfter (t.deliveryIndex, ! onProcessSide());
        return;
    }

    t.announceOwner = nullptr;  // an announcement whose trigger never passed goes with these
    announce (! onProcessSide());
}

void HostParameterNotifier::announceAfter (int index, bool atOnce) noexcept
{
    auto& t = threadState;
    t.announceAtOnce = (t.announceOwner == this && t.announceAfterIndex == index && t.announceAtOnce) || atOnce;
    t.announceOwner = this;
    t.announceAfterIndex = index;
}

//==============================================================================
HostParameterNotifier::Delivery HostParameterNotifier::beginDelivery (int index, bool ownWrite) noexcept
{
    auto& t = threadState;
    Delivery outer { t.deliveryOwner, t.deliveryIndex, false };
    if (! ownWrite && controller.load (std::memory_order_acquire) != nullptr
        && juce::isPositiveAndBelow (index, maxParameters))
    {
        const auto i = (size_t) index;
        if (processThread)
        {
            // JUCE's client applies a write through the edit controller at
            // once while the host is stopped, and the host sends the same
            // write with its next process call (a call under way when the
            // write came may begin its block first): the copy of a write
            // stored already.
            const auto at = controllerWriteAt[i].exchange (0, relaxed);
            outer.isCopy = at != 0 && at >= blocksBegun.load (relaxed);
        }
        else
            controllerWriteAt[i].store (blocksBegun.load (relaxed) + 1, relaxed);

        // The host may have put an announced value over this write that it
        // still held: it reads again.
        if (announced[i].exchange (false, relaxed))
            rereadLater();
    }

    t.deliveryOwner = this;
    t.deliveryIndex = index;
    return outer;
}

void HostParameterNotifier::endDelivery (const Delivery& outer) noexcept
{
    threadState.deliveryOwner = outer.owner;
    threadState.deliveryIndex = outer.index;
}

void HostParameterNotifier::parameterValueChanged (int index, float givenValue, bool ownWrite) noexcept
{
    if (! juce::isPositiveAndBelow (index, maxParameters))
        return;

    auto* c = controller.load (std::memory_order_acquire);
    auto* parameter = processor.getParameters()[index];
    if (parameter == nullptr)
        return;

    const float value = parameter->getValue();
    if (c != nullptr)
        if (auto* copy = ControllerCopy::find (*c, index, vstParamIds[(size_t) index]))
            ControllerCopy::follow (*copy, *parameter, value);

    // A writer's value between two steps is held as the nearest step: the
    // host reads it.
    if (threadState.ownChangesOwner == this)
        owed[(size_t) index].store (true, relaxed);
    else if (c != nullptr && ! ownWrite && std::abs (givenValue - value) > 1.0e-6f && isStepped (parameter))
        rereadLater();
}

void HostParameterNotifier::rereadLater() noexcept
{
    rereadOwed.store (true, std::memory_order_release);
    if (! processThread)
        triggerAsyncUpdate();  // a process thread leaves it to the processor's poll
}

//==============================================================================
void HostParameterNotifier::announce (bool atOnce)
{
    // Where the host hears of the plug-in's own values follows from the
    // thread that set them, never from a value. Set on a process thread (or
    // one not known as a UI thread), they go out as the next process call's
    // output parameter changes, and the host is asked to read every value
    // again (restartComponent, kParamValuesChanged, which JUCE's own hosting
    // needs) from the message thread's next turn or the host's next state
    // call; set on the message thread or in a call the host made on its UI
    // thread, the host is asked at once, inside that call. The edit
    // controller's copy follows every change, so a read gives what the
    // plug-in holds then. A host write that follows an announcement of its
    // parameter, and a value between two steps, are followed by a re-read
    // only (JUCE's hosting hands output changes to the edit controller
    // later, as writes). The process copy of a write already taken through
    // the edit controller is not stored again (a switch may have come in
    // between).
    auto* c = controller.load (std::memory_order_acquire);
    const bool viaProcess = onProcessSide();
    bool any = false;
    const auto& parameters = processor.getParameters();

    for (int i = 0; i < maxParameters && i < parameters.size(); ++i)
    {
        if (! owed[(size_t) i].exchange (false, relaxed))
            continue;

        any = true;
        if (c != nullptr)
        {
            announced[(size_t) i].store (true, relaxed);
            if (viaProcess)
                owedOutputs[(size_t) i].store (true, relaxed);
        }

        const float value = parameters[i]->getValue();
        for (auto& slot : proxies)
            if (auto* proxy = slot.load (std::memory_order_acquire); proxy != nullptr && proxy != controllerProxy.load (relaxed))
                if (auto* l = proxy->inner.load (std::memory_order_acquire))
                    l->audioProcessorParameterChanged (&processor, i, value);
    }

    if (! any || c == nullptr)
        return;

    if (viaProcess)
        anyOwedOutputs.store (true, std::memory_order_release);

    if (atOnce)
        return askHostToReread();
    rereadLater();
}

void HostParameterNotifier::askHostToReread()
{
    // The edit controller knows the handler the host gave it last, also one
    // given after the processor was connected.
    if (auto* c = controller.load (std::memory_order_acquire))
        if (auto* handler = static_cast<Steinberg::Vst::EditController*> (c)->getComponentHandler())
            handler->restartComponent (Steinberg::Vst::kParamValuesChanged);
}

void HostParameterNotifier::processBlockStarting() noexcept
{
    processThread = true;
    blocksBegun.fetch_add (1, relaxed);

    if (! anyOwedOutputs.exchange (false, std::memory_order_acq_rel))
        return;

    // Straight to the VST3 client, which off its message thread queues each
    // value for this process call's output parameter changes.
    auto* proxy = controllerProxy.load (std::memory_order_acquire);
    auto* l = proxy != nullptr ? proxy->inner.load (std::memory_order_acquire) : nullptr;
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < maxParameters && i < parameters.size(); ++i)
    {
        if (! owedOutputs[(size_t) i].exchange (false, relaxed) || l == nullptr)
            continue;
        l->audioProcessorParameterChanged (&processor, i, parameters[i]->getValue());
        handedOut[(size_t) i].store (true, relaxed);
    }
}

void HostParameterNotifier::stateRestored() noexcept
{
    // The client keeps what it was handed until a process call takes output
    // changes: those values are handed again as they are now.
    for (size_t i = 0; i < (size_t) maxParameters; ++i)
    {
        if (handedOut[i].exchange (false, relaxed))
            owedOutputs[i].store (true, relaxed);
        controllerWriteAt[i].store (0, relaxed);
    }
    anyOwedOutputs.store (true, std::memory_order_release);
}

void HostParameterNotifier::hostUiCall (bool getState)
{
    // A save reads the host's values with the state: a re-read still owed
    // is asked for first. (Only one still owed: Ardour answers a re-read by
    // sending the values it reads as writes, over a write it has queued.)
    hostUiThread = true;
    if (getState && ! processThread)
        poll();
}

void HostParameterNotifier::poll()
{
    if (rereadOwed.exchange (false, std::memory_order_acq_rel))
        askHostToReread();
}

void HostParameterNotifier::handleAsyncUpdate()
{
    poll();
}
