/*
 * Top-tabbed component that reports each tab change to the enclosing editor's processor; with no
 * editor above it yet, the change goes nowhere.
 */
#include "editor/QoCustomTabbedComp.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"
#include "core/Qoktr2FreeAudioProcessor.h"

QoCustomTabbedComp::QoCustomTabbedComp()
    : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
}

void QoCustomTabbedComp::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
        editor->audioProcessor.setMainTab (newCurrentTabIndex);
}
