#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The main panel's tab component (tabs at the top). Remembers the open tab in
// the interface state once it sits inside the editor.
class QoCustomTabbedComp : public juce::TabbedComponent
{
public:
    QoCustomTabbedComp();

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCustomTabbedComp)
};
