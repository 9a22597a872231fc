/*
 * Builds the top button strip and forwards each click to the enclosing
 * Qoktr2FreeAudioProcessorEditor. That editor is looked up on every click, so a panel outside an
 * editor does nothing. The preset button's text follows a juce::Value that the editor attaches
 * with referToPresetName; the panel listens to that value until it is destroyed. layoutButtons
 * turns the panel width into button rectangles, mostly as fractions of the width, and resized
 * applies them. resized also mirrors the next arrow, which is built with the same "<" text as the
 * previous arrow. Every button uses the shared presetButtonLook, and the destructor detaches it
 * again.
 */
#include "editor/QoPluginMenuPanel.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"
#include "core/Qoktr2FreeAudioProcessor.h"

QoPluginMenuPanel::QoPluginMenuPanel()
{
    using B = juce::Button;

    // The connected-edge flags make neighbouring buttons draw as one joined group: version,
    // edition and menu form one group, preset through save as form another, and undo and redo a
    // third.
    setupButton (buttons[versionButton], "ver 1.6.0", {}, {}, B::ConnectedOnRight);
    setupButton (buttons[editionButton], "Free", {}, {}, B::ConnectedOnLeft | B::ConnectedOnRight);
    setupButton (buttons[menuButton], "Menu", "menu", "Menu  :  opens the plugin menu", B::ConnectedOnLeft);
    setupButton (buttons[presetButton], "Preset", "preset", "Preset  :  ", B::ConnectedOnRight);
    setupButton (buttons[previousButton], "<", "preset_left", "Preset Select Arrow  :  ",
                 B::ConnectedOnLeft | B::ConnectedOnRight);
    setupButton (buttons[nextButton], "<", "preset_right", "Preset Select Arrow  :  ",
                 B::ConnectedOnLeft | B::ConnectedOnRight);
    setupButton (buttons[saveButton], "Save", "save", "Save  :  overwrites current active preset",
                 B::ConnectedOnLeft | B::ConnectedOnRight);
    setupButton (buttons[saveAsButton], "Save as", "saveas", "Save as  :  creats a preset with a new name",
                 B::ConnectedOnLeft);
    setupButton (undoRedoButtons[undoButton], "Undo", "undo", "Undo  :  negates the last edit", B::ConnectedOnRight);
    setupButton (undoRedoButtons[redoButton], "Redo", "redo", "Redo  :  negates the last redo", B::ConnectedOnLeft);

    // The version and edition buttons act as labels.
    buttons[versionButton].setInterceptsMouseClicks (false, false);
    buttons[editionButton].setInterceptsMouseClicks (false, false);

    // findParentComponentOfClass returns null when the panel is not inside the editor, so each
    // click handler checks the result and does nothing in that case.
    buttons[menuButton].onClick = [this]
    {
        if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
        {
            editor->showPluginMenu (editor->getLocalBounds(), &buttons[menuButton],
                                    editor->audioProcessor.useCornerResizer);
            // The menu is shown asynchronously, so the button is put back to its normal look
            // straight away instead of staying pressed while the menu is open.
            buttons[menuButton].setState (juce::Button::buttonNormal);
        }
    };

    buttons[presetButton].onClick = [this]
    {
        if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
            editor->openPresetMenu (&buttons[presetButton]);
    };

    buttons[previousButton].onClick = [this]
    {
        // 0 and 1 select the direction; the editor treats only 1 as next, so any other value means
        // previous.
        if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
            editor->selectAdjacentPreset (0);
    };

    buttons[nextButton].onClick = [this]
    {
        if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
            editor->selectAdjacentPreset (1);
    };

    buttons[saveButton].onClick = [this]
    {
        // Save and save as go through the same command ids as the plug-in menu, so a button click
        // and a menu choice take the same path.
        if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
            editor->menuItemSelected (QoMainMenuHandler::cmdSave);
    };

    buttons[saveAsButton].onClick = [this]
    {
        if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
            editor->menuItemSelected (QoMainMenuHandler::cmdSaveAs);
    };

    undoRedoButtons[undoButton].onClick = [this]
    {
        if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
            editor->undoOrRedo (false);
    };

    undoRedoButtons[redoButton].onClick = [this]
    {
        if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
            editor->undoOrRedo (true);
    };

    setOpaque (true);
}

QoPluginMenuPanel::~QoPluginMenuPanel()
{
    // The listener is removed first so that no valueChanged call can reach a panel that is partly
    // destroyed.
    presetNameValue.removeListener (this);

    // Every button gets its look-and-feel pointer cleared, so none still points at the shared
    // presetButtonLook when it is released.
    for (auto& b : undoRedoButtons)
        b.setLookAndFeel (nullptr);
    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

void QoPluginMenuPanel::setupButton (juce::TextButton& button, const juce::String& text,
                                     const juce::String& componentId, const juce::String& tooltip,
                                     int connectedEdges)
{
    addAndMakeVisible (button);
    button.setButtonText (text);
    button.setComponentID (componentId);
    button.setTooltip (tooltip);
    button.setConnectedEdges (connectedEdges);
    // All buttons share one look-and-feel instance through SharedResourcePointer.
    button.setLookAndFeel (&presetButtonLook.get());
    // The button fill uses palette colour 1, the same colour paint uses for the panel background,
    // so buttons blend into the strip.
    button.setColour (juce::TextButton::buttonColourId, palette->getColour (1));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffcccccc));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff202020));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffa9a9a9));
}

void QoPluginMenuPanel::referToPresetName (const juce::Value& presetName)
{
    // Removing the listener before referTo and adding it afterwards keeps it registered exactly
    // once, even when this is called more than once.
    presetNameValue.removeListener (this);
    presetNameValue.referTo (presetName);
    presetNameValue.addListener (this);
    // The current name is shown at once, because the listener fires only on later changes.
    showPresetName (presetNameValue.getValue());
}

void QoPluginMenuPanel::valueChanged (juce::Value& value)
{
    // Ignores change notices from any value other than the attached preset name.
    if (value.refersToSameSourceAs (presetNameValue))
        showPresetName (value.getValue());
}

void QoPluginMenuPanel::showPresetName (const juce::var& name)
{
    const auto text = name.toString();

    // An empty name leaves the previous text in place, so the button keeps showing "Preset" until
    // a real name arrives.
    if (text.isNotEmpty())
        buttons[presetButton].setButtonText (text);
}

void QoPluginMenuPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (1));
}

void QoPluginMenuPanel::layoutButtons()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto r = [w] (float f) { return juce::roundToInt (f * (float) w); };

    // A 1-pixel border is left on every side; jmax keeps the size at 0 or more for panels narrower
    // or shorter than 2 pixels.
    innerArea = { 1, 1, juce::jmax (0, w - 2), juce::jmax (0, h - 2) };
    // The gap is 0.6% of the width and at least 1 pixel; for a width of 1200 it is round(7.2) = 7.
    const auto gap = juce::jmax (1, r (0.006f));

    // These are the width fractions of the eight buttons in ButtonIndex order. Together they use
    // 77.6% of the width, plus the gap before the preset group.
    static constexpr float widths[numButtons] = { 0.11f, 0.125f, 0.058f, 0.275f, 0.026f, 0.026f, 0.067f, 0.089f };

    auto x = 2;
    for (int i = 0; i < numButtons; ++i)
    {
        // Six gaps separate the label and menu group from the preset group. For a width of 1200, x
        // reaches 2 + 132 + 150 + 70 = 354 before the preset button, then moves to 396.
        if (i == presetButton)
            x += 6 * gap;

        const auto width = juce::jmax (0, r (widths[i]));
        buttonAreas[i] = { x, innerArea.getY(), width, innerArea.getHeight() };
        x += width;
    }

    // Undo and redo sit flush against each other at the right edge. For a width of 1200, k = 77,
    // the inner right edge is 1199, so undo starts at 1199 - 154 - 2 - 7 = 1036 and redo at 1113.
    const auto k = juce::jmax (0, r (0.064f));
    undoRedoAreas[undoButton] = { innerArea.getRight() - 2 * k - 2 - gap, innerArea.getY() + 1, k,
                                  juce::jmax (0, innerArea.getHeight() - 1) };
    undoRedoAreas[redoButton] = undoRedoAreas[undoButton].withX (undoRedoAreas[undoButton].getRight());
}

void QoPluginMenuPanel::resized()
{
    layoutButtons();

    for (int i = 0; i < numButtons; ++i)
    {
        if (i == nextButton)
        {
            // The next button shows the previous button's arrow, mirrored in place.
            const auto& area = buttonAreas[i];
            // The flip is about the centre of the button's area, so the button keeps its place
            // while its "<" reads as ">". It is recomputed on every resize because the centre
            // moves.
            buttons[i].setTransform (juce::AffineTransform::scale (-1.0f, 1.0f,
                                                                   (float) (area.getX() + area.getWidth() / 2),
                                                                   (float) (area.getY() + area.getHeight() / 2)));
        }

        buttons[i].setBounds (buttonAreas[i]);
    }

    undoRedoButtons[undoButton].setBounds (undoRedoAreas[undoButton]);
    undoRedoButtons[redoButton].setBounds (undoRedoAreas[redoButton]);
}
