/*
 * Holds the SEQ tab's page state. A 3-second timer arms saving, attach() reads the stored main
 * scroll position into 0..1, and the destructor calls the processor's setScrollPosition (0, 0.0)
 * only once armed; the setters only store values.
 */
#include "panels/QoKTR2_SeqPanelMain.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"
#include "core/Qoktr2FreeAudioProcessor.h"

QoKTR2_SeqPanelMain::QoKTR2_SeqPanelMain()
{
    setOpaque (true);

    // The safe pointer turns null if the panel is deleted within the 3 s, so the callback then
    // does nothing.
    juce::Component::SafePointer<QoKTR2_SeqPanelMain> safeThis (this);
    juce::Timer::callAfterDelay (3000, [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->readyToSave = true;
    });
}

QoKTR2_SeqPanelMain::~QoKTR2_SeqPanelMain()
{
    // Destroyed before the delay has passed, the panel leaves the processor's scroll position as
    // it is.
    if (readyToSave)
        if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
            editor->audioProcessor.setScrollPosition (0, 0.0);
}

void QoKTR2_SeqPanelMain::attach (juce::AudioProcessorValueTreeState& state)
{
    attachedState = &state;

    const auto stored = state.state.getChildWithName ("uistate").getProperty ("mainscrollpos")
                            .toString().getDoubleValue();
    // A non-finite value falls back to 0.0 and any other is clamped, so a stored 1.7 becomes 1.0.
    scrollPosition = std::isfinite (stored) ? juce::jlimit (0.0, 1.0, stored) : 0.0;
}

void QoKTR2_SeqPanelMain::setMouseWheelControl (bool on)
{
    mouseWheelControl = on;
}

void QoKTR2_SeqPanelMain::setScaleNoteNames (const juce::StringArray& names)
{
    scaleNoteNames = names;
}

void QoKTR2_SeqPanelMain::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (0));
}
