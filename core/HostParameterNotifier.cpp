#include "core/HostParameterNotifier.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

// What this thread is doing for which notifier. A thread works for one
// notifier at a time; an outer state is saved and put back.
struct ThreadState
{
    const HostParameterNotifier* ownChangesOwner = nullptr;
    int ownChangesDepth = 0;
    // The parameter change being routed on this thread, and whether it came
    // in through the host's process call.
    const HostParameterNotifier* deliveryOwner = nullptr;
    int deliveryIndex = -1;
    bool deliveryViaProcess = false;
    // Own changes made while routing a change wait for that change's own
    // notification to pass before the host hears of them.
    HostParameterNotifier* announceOwner = nullptr;
    int announceAfterIndex = -1;
    bool announceViaProcess = false;
};

thread_local ThreadState threadState;

bool isMessageThread() noexcept
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && mm->getCurrentMessageThread() == juce::Thread::getCurrentThreadId();
}

// The id JUCE's VST3 client gives a parameter: the hash of its string id,
// without the sign bit.
juce::uint32 vst3IdFor (juce::AudioProcessorParameter* parameter)
{
    if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter))
        return (juce::uint32) withId->paramID.hashCode() & 0x7fffffffu;
    return 0;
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
            owner.announce (t.announceViaProcess);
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
    std::atomic<bool> isEditController { false };
};

//==============================================================================
HostParameterNotifier::HostParameterNotifier (juce::AudioProcessor& p) : processor (p)
{
    for (auto& o : owed)
        o.store (false, relaxed);
    for (auto& o : owedOutputs)
        o.store (false, relaxed);
}

HostParameterNotifier::~HostParameterNotifier()
{
    cancelPendingUpdate();
}

juce::AudioProcessorListener* HostParameterNotifier::wrap (juce::AudioProcessorListener* listener)
{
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
    proxy->isEditController = editController != nullptr;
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

        if (p->isEditController)
        {
            controller.store (nullptr, std::memory_order_release);
            controllerProxy.store (nullptr, std::memory_order_release);
        }
        p->inner.store (nullptr, std::memory_order_release);
        return p.get();
    }
    return listener;
}

void HostParameterNotifier::setComponentHandler (Steinberg::FUnknown* handler)
{
    // JUCE hands over the host's IComponentHandler as its FUnknown base.
    componentHandler.store (static_cast<Steinberg::Vst::IComponentHandler*> (handler), std::memory_order_release);
}

//==============================================================================
HostParameterNotifier::OwnChanges::OwnChanges (HostParameterNotifier& n) noexcept
    : owner (n), outerOwner (threadState.ownChangesOwner), outerDepth (threadState.ownChangesDepth)
{
    auto& t = threadState;
    if (t.ownChangesOwner == &owner)
    {
        ++t.ownChangesDepth;
    }
    else
    {
        t.ownChangesOwner = &owner;
        t.ownChangesDepth = 1;
    }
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

    // A stale announcement (whose trigger never passed) goes first.
    if (t.announceOwner == this && t.deliveryOwner != this)
    {
        t.announceOwner = nullptr;
        announce (t.announceViaProcess);
    }

    if (t.deliveryOwner == this)
    {
        // Inside the routing of a change: the host first hears of that
        // change (a plug-in client may drop the first notification it gets
        // inside the host's own parameter call), then of these.
        t.announceOwner = this;
        t.announceAfterIndex = t.deliveryIndex;
        t.announceViaProcess = t.deliveryViaProcess;
        return;
    }

    announce (false);
}

//==============================================================================
HostParameterNotifier::Delivery HostParameterNotifier::beginDelivery (int index, bool ownWrite, float previousNormalised) noexcept
{
    auto& t = threadState;
    const Delivery outer { t.deliveryOwner, t.deliveryIndex, t.deliveryViaProcess };

    bool viaProcess = false;
    if (auto* c = controller.load (std::memory_order_acquire); c != nullptr && ! ownWrite
        && juce::isPositiveAndBelow (index, maxParameters)
        && ! isMessageThread())
    {
        // The edit controller's copy equals the processor's value except
        // while the host sets it through the controller: a change whose copy
        // still shows the value before came in through the process call.
        const bool viaController = c->getParamNormalized (vstParamIds[(size_t) index]) != (double) previousNormalised;
        viaProcess = ! viaController;

        // A host may have had writes queued while it read every value again
        // and shows the values it read for them: once they arrive, it reads
        // again, once for all that arrive before the message thread's turn.
        if (viaController && rereadAsked.load (relaxed))
        {
            rereadOwed.store (true, relaxed);
            triggerAsyncUpdate();
        }
    }

    t.deliveryOwner = this;
    t.deliveryIndex = index;
    t.deliveryViaProcess = viaProcess;
    return outer;
}

void HostParameterNotifier::endDelivery (const Delivery& outer) noexcept
{
    auto& t = threadState;
    t.deliveryOwner = outer.owner;
    t.deliveryIndex = outer.index;
    t.deliveryViaProcess = outer.viaProcess;
}

void HostParameterNotifier::parameterValueChanged (int index) noexcept
{
    if (! juce::isPositiveAndBelow (index, maxParameters))
        return;

    if (auto* c = controller.load (std::memory_order_acquire))
        if (auto* parameter = processor.getParameters()[index])
            c->setParamNormalized (vstParamIds[(size_t) index], (double) parameter->getValue());

    if (threadState.ownChangesOwner == this)
        owed[(size_t) index].store (true, relaxed);
}

//==============================================================================
void HostParameterNotifier::announce (bool viaProcess)
{
    // Why nothing here races with the host: the host is only ever asked to
    // read values again, never handed one. Whatever it reads is the value the
    // plug-in holds at that moment (the edit controller's copy follows every
    // change), a host write that lands later simply wins, and a value the
    // host held back while it read is followed by another read. No value the
    // plug-in announced can come back to it late as if the host had written it.
    auto* c = controller.load (std::memory_order_acquire);
    bool any = false;
    const auto& parameters = processor.getParameters();

    for (int i = 0; i < maxParameters && i < parameters.size(); ++i)
    {
        if (! owed[(size_t) i].exchange (false, relaxed))
            continue;

        any = true;
        if (c != nullptr && viaProcess)
            owedOutputs[(size_t) i].store (true, relaxed);

        const float value = parameters[i]->getValue();
        for (auto& slot : proxies)
            if (auto* proxy = slot.load (std::memory_order_acquire); proxy != nullptr && ! proxy->isEditController)
                if (auto* l = proxy->inner.load (std::memory_order_acquire))
                    l->audioProcessorParameterChanged (&processor, i, value);
    }

    if (! any || c == nullptr)
        return;

    if (viaProcess)
    {
        // Inside the host's process call: the values go out with it, and the
        // host is asked to read them all from the message thread.
        anyOwedOutputs.store (true, std::memory_order_release);
        rereadOwed.store (true, std::memory_order_release);
        return;
    }

    askHostToReread();
}

void HostParameterNotifier::askHostToReread()
{
    if (auto* handler = componentHandler.load (std::memory_order_acquire))
    {
        rereadAsked.store (true, relaxed);
        handler->restartComponent (Steinberg::Vst::kParamValuesChanged);
    }
}

void HostParameterNotifier::sendOwedOutputs() noexcept
{
    if (! anyOwedOutputs.exchange (false, std::memory_order_acq_rel))
        return;

    // Straight to the VST3 client, which off its message thread queues each
    // value for this process call's output parameter changes.
    auto* proxy = controllerProxy.load (std::memory_order_acquire);
    auto* l = proxy != nullptr ? proxy->inner.load (std::memory_order_acquire) : nullptr;
    const auto& parameters = processor.getParameters();
    for (int i = 0; i < maxParameters && i < parameters.size(); ++i)
        if (owedOutputs[(size_t) i].exchange (false, relaxed) && l != nullptr)
            l->audioProcessorParameterChanged (&processor, i, parameters[i]->getValue());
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
