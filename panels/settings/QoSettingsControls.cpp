/*
 * Two static helpers give the settings panels' keyboards and menus one shared setup. They only
 * configure the control; adding it to a parent is left to the caller.
 */
#include "panels/settings/QoSettingsControls.h"
#include "editor/GuiColourPalette.h"

void QoSettingsControls::setUpKeyboard (juce::MidiKeyboardComponent& keyboard, int lowestNote, int highestNote,
                                        bool takesClicks, juce::Colour labelColour)
{
    keyboard.setScrollButtonsVisible (false);
    // Both ends are included, so 60..84 gives 25 keys.
    keyboard.setAvailableRange (lowestNote, highestNote);
    keyboard.setBlackNoteLengthProportion (0.65f);
    // The false stops the keyboard's children from taking clicks, whatever takesClicks is.
    keyboard.setInterceptsMouseClicks (takesClicks, false);
    keyboard.setWantsKeyboardFocus (false);
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xffdddddd));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xff040404));
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colour (0xff040404));
    // Colours with alpha 0 hide the hover overlay, the scroll buttons and the shadow.
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, juce::Colour (0x00dddddd));
    // This opaque overlay is the only way a lit (note-on) key is shown.
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, juce::Colour (0xffe4dd43));
    keyboard.setColour (juce::MidiKeyboardComponent::textLabelColourId, labelColour);
    keyboard.setColour (juce::KeyboardComponentBase::upDownButtonBackgroundColourId, juce::Colour (0x00dddddd));
    keyboard.setColour (juce::KeyboardComponentBase::upDownButtonArrowColourId, juce::Colour (0x00dddddd));
    keyboard.setColour (juce::MidiKeyboardComponent::shadowColourId, juce::Colour (0x00dddddd));
}

void QoSettingsControls::setUpMenu (juce::ComboBox& menu, juce::LookAndFeel& look,
                                    const juce::String& tooltip, const juce::String& name)
{
    // The palette is a shared instance that lives while any pointer to it exists.
    juce::SharedResourcePointer<GuiColourPalette> palette;

    menu.setTooltip (tooltip);
    menu.setName (name);
    menu.setLookAndFeel (&look);
    menu.setEditableText (false);
    menu.setJustificationType (juce::Justification::centredLeft);
    // With editing off, the wheel steps through the items.
    menu.setScrollWheelEnabled (true);
    menu.setColour (juce::ComboBox::textColourId, juce::Colour (0xffdddddd));
    menu.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff505050));
    menu.setColour (juce::ComboBox::backgroundColourId, palette->getColour (9));
}
