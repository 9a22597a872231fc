#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// MIDI-learn base of the settings side: a table of controller numbers by
// component id, a learn mode that ends by itself after five seconds, and a
// small menu that opens only for components whose id (or whose parent's id)
// is one of the learnable ids.
class QoMidiLearnHandler : public juce::Timer
{
public:
    // Item ids of the learn menu.
    enum MenuItem
    {
        learnItem = 1,
        unlearnItem = 2,
        assignedCcItem = 3
    };

    static constexpr int learnTimeoutMs = 5000;

    QoMidiLearnHandler();
    ~QoMidiLearnHandler() override;

    void timerCallback() override;
    virtual void handleMidiLearnMouseDown (const juce::MouseEvent& event);

    void initLearnableIds();

    // Controller number assigned to the id, -1 when none.
    int getAssignedCc (const juce::String& id) const;
    void unlearn (const juce::String& id);

    juce::PopupMenu buildMidiLearnMenu (const juce::String& id) const;
    void showMidiLearnMenu (const juce::MouseEvent& event, const juce::String& id);

    // The learnable id of the component, else of its parent; empty when neither is learnable.
    juce::String findLearnableId (const juce::Component* component) const;
    // What a choice of the learn menu does for the id.
    void midiLearnMenuItemChosen (int result, const juce::String& id);

    juce::String learnTargetId;
    bool learning = false;
    juce::StringArray assignments;
    juce::StringArray learnableIds;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (QoMidiLearnHandler)
    JUCE_DECLARE_NON_COPYABLE (QoMidiLearnHandler)
};
