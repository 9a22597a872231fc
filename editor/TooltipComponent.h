#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's tooltip strip: a label that polls the control under the mouse
// every 123 ms and shows that control's tooltip text.
class TooltipComponent : public juce::Label,
                         public juce::Timer
{
public:
    static constexpr int pollIntervalMs = 123;

    TooltipComponent();
    ~TooltipComponent() override;

    void timerCallback() override;

    // The tooltip of the component, or an empty text when there is no
    // component, it has no tooltip or a modal component blocks it.
    virtual juce::String getTipFor (juce::Component* component);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TooltipComponent)
};
