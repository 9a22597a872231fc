#include "editor/TooltipComponent.h"

TooltipComponent::TooltipComponent()
    : juce::Label ("tooltip", {})
{
    if (juce::Desktop::getInstance().getMainMouseSource().canHover())
        startTimer (pollIntervalMs);
}

TooltipComponent::~TooltipComponent()
{
    stopTimer();
}

void TooltipComponent::timerCallback()
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    auto* underMouse = source.isMouse() ? source.getComponentUnderMouse() : nullptr;

    setText (getTipFor (underMouse), juce::dontSendNotification);
}

juce::String TooltipComponent::getTipFor (juce::Component* component)
{
    if (component != nullptr)
        if (auto* client = dynamic_cast<juce::TooltipClient*> (component))
            if (! component->isCurrentlyBlockedByAnotherModalComponent())
                return client->getTooltip();

    return {};
}
