#pragma once

#include "editor/QoKTR2_GuiBase.h"
#include "editor/QoCLAF_PresetButton.h"

// The strip of buttons at the top of the editor: version and edition labels,
// the plug-in menu, the preset browser (name, previous, next, save, save as)
// and undo and redo. Shows the processor's preset name live.
class QoPluginMenuPanel : public QoKTR2_GuiBase
{
public:
    enum ButtonIndex
    {
        versionButton,
        editionButton,
        menuButton,
        presetButton,
        previousButton,
        nextButton,
        saveButton,
        saveAsButton,
        numButtons
    };

    enum UndoRedoIndex { undoButton, redoButton };

    QoPluginMenuPanel();
    ~QoPluginMenuPanel() override;

    void referToPresetName (const juce::Value& presetName);
    void valueChanged (juce::Value& value) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void layoutButtons();

    juce::SharedResourcePointer<QoCLAF_PresetButton> presetButtonLook;

    juce::Rectangle<int> innerArea;
    juce::Rectangle<int> buttonAreas[numButtons];
    juce::Rectangle<int> undoRedoAreas[2];

    juce::Value presetNameValue;

    juce::TextButton buttons[numButtons];
    juce::TextButton undoRedoButtons[2];

private:
    void setupButton (juce::TextButton& button, const juce::String& text, const juce::String& componentId,
                      const juce::String& tooltip, int connectedEdges);
    void showPresetName (const juce::var& name);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoPluginMenuPanel)
};
