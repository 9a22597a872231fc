/*
 * Builds the normal scale page: a root menu of the twelve pitch names, a scale menu, the
 * root-shift toggle and a one-octave keyboard that only displays notes. attach binds the two menus
 * and the toggle to "scaler_n_root", "scaler_n_scale" and "scaler_n_shift". setScaleNoteNames
 * stores a twelve-name list and defers the lighting to handleAsyncUpdate. handleAsyncUpdate maps
 * each name through noteIndex to a key of the octave that starts at note 0. resized centres the
 * keyboard at the top and puts the three controls in one row under it.
 */
#include "panels/settings/QoScale_NormalScalePanel.h"
#include "panels/settings/QoSettingsControls.h"

namespace
{
    // The index of a name is its pitch class. The same order gives the root menu item ids (index +
    // 1) and the noteIndex values, so reordering it moves both.
    const char* const pitchNames[12] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
}

juce::StringArray QoScale_NormalScalePanel::getScaleNames()
{
    // A scale's position in this list sets its menu item id (position + 1). The attachment selects
    // items by that order, so inserting or reordering names changes which scale a stored parameter
    // value shows.
    return { "Chromatic", "Major", "Double Major", "Double Minor", "Natural Minor", "Harmonic Minor",
             "Melodic Minor", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Major Pentatonic",
             "Minor Pentatonic", "Overtone", "Tritone", "Wholetone", "Altered", "Blues", "Flamenco",
             "Gipsy", "Insen", "Iwato", "Ryukyu", "Ichikosucho", "Octatonic w-h", "Octatonic h-w" };
}

QoScale_NormalScalePanel::QoScale_NormalScalePanel()
{
    // One octave from C, a display: no clicks, no key labels.
    QoSettingsControls::setUpKeyboard (keyboard, 0, 11, false, juce::Colour (0x00dddddd));
    addAndMakeVisible (keyboard);

    addAndMakeVisible (rootMenu);
    QoSettingsControls::setUpMenu (rootMenu, menuLook.get(), "Root  :  sets the root note", "Root");
    // Item ids start at 1 because a ComboBox uses id 0 for "nothing selected"; "C" gets id 1 and
    // "B" gets id 12.
    for (int i = 0; i < 12; ++i)
        rootMenu.addItem (pitchNames[i], i + 1);

    addAndMakeVisible (scaleMenu);
    QoSettingsControls::setUpMenu (scaleMenu, menuLook.get(), "Scale  :  sets the scale mode", "Scale");
    const auto scales = getScaleNames();
    for (int i = 0; i < scales.size(); ++i)
        scaleMenu.addItem (scales[i], i + 1);

    addAndMakeVisible (shiftButton);
    // The shared look is set on the button here and taken off again in the destructor.
    shiftButton.setLookAndFeel (&toggleLook.get());
    shiftButton.setButtonText ("S");
    shiftButton.setClickingTogglesState (true);
    shiftButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    shiftButton.setTooltip ("Root Shift On/Off  :  ");
    shiftButton.setOpaque (true);
    shiftButton.setColour (juce::TextButton::buttonOnColourId, palette->getColour (10));
    shiftButton.setColour (juce::TextButton::buttonColourId, palette->getColour (9));
    shiftButton.setColour (juce::TextButton::textColourOnId, palette->getColour (11));
    shiftButton.setColour (juce::TextButton::textColourOffId, palette->getColour (10));

    // For example "F#" maps to 6. Any other spelling, such as a flat name, is no key of this map.
    for (int i = 0; i < 12; ++i)
        noteIndex.set (pitchNames[i], i);

    setOpaque (true);
}

QoScale_NormalScalePanel::~QoScale_NormalScalePanel()
{
    // A queued handleAsyncUpdate is dropped so it can't run while the panel is being torn down.
    // The attachments are released before the controls they drive.
    cancelPendingUpdate();
    shiftAttachment.reset();
    menuAttachments.clear();
    shiftButton.setLookAndFeel (nullptr);
    scaleMenu.setLookAndFeel (nullptr);
    rootMenu.setLookAndFeel (nullptr);
}

void QoScale_NormalScalePanel::attach (juce::AudioProcessorValueTreeState& state)
{
    using ComboAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

    // attach may run again. The old attachments go first so each control is bound to one parameter
    // only.
    shiftAttachment.reset();
    menuAttachments.clear();

    menuAttachments.push_back (std::make_unique<ComboAttachment> (state, "scaler_n_root", rootMenu));
    rootMenu.setComponentID ("scaler_n_root");
    menuAttachments.push_back (std::make_unique<ComboAttachment> (state, "scaler_n_scale", scaleMenu));
    scaleMenu.setComponentID ("scaler_n_scale");
    shiftAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "scaler_n_shift", shiftButton);
    shiftButton.setComponentID ("scaler_n_shift");
}

void QoScale_NormalScalePanel::setScaleNoteNames (const juce::StringArray& names)
{
    // A list of any other size keeps the previous names and the keys already lit.
    if (names.size() != 12)
        return;

    noteNames = names;
    // Cancelling before triggering folds several calls into one update, and that update reads the
    // latest noteNames.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void QoScale_NormalScalePanel::handleAsyncUpdate()
{
    // Clearing first stops keys of the previous scale from staying lit. Everything here uses
    // channel 1.
    keyboardState.allNotesOff (1);

    // A name that is no pitch-class name lights nothing.
    for (const auto& name : noteNames)
        if (noteIndex.contains (name))
            keyboardState.noteOn (1, noteIndex[name], 1.0f);
}

void QoScale_NormalScalePanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (9));
}

void QoScale_NormalScalePanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    pageBounds = { 0, 0, w, h };

    // Key width is 13.3% of the width, at least 1. For example w = 300 gives kw = 40 (39.9
    // rounded), kbw = 281 and x = 9. The key width is set only when its rounded value differs.
    const int kw = juce::jmax (1, juce::roundToInt ((float) w * 0.133f));
    if (juce::roundToInt (keyboard.getKeyWidth()) != kw)
        keyboard.setKeyWidth ((float) kw);

    // Seven white keys plus one pixel.
    const int kbw = 7 * kw + 1;
    keyboardRect = { (int) (0.5f * (float) (w - kbw)), 1, kbw, (int) ((float) h * 0.6f) };

    // The menu row starts under the keyboard, after a gap of 8% of the height (at least 2), and
    // ends at 98% of the height. For example h = 100 gives keyboard rows 1..61, top 69 and rowH
    // 29. The jmin/jmax keep the height non-negative on a short panel.
    const int top = keyboardRect.getBottom() + juce::jmax (2, juce::roundToInt ((float) h * 0.08f));
    const int bottom = juce::roundToInt ((float) h * 0.98f);
    const int rowY = juce::jmin (top, bottom);
    const int rowH = juce::jmax (0, bottom - top);

    // Root takes 26% of the keyboard width and shift takes 9.3%, with gaps of 2% of the width.
    // Scale takes what is left up to the keyboard's right edge, or zero width if nothing is left.
    rootRect = { keyboardRect.getX(), rowY, (int) ((float) kbw * 0.26f), rowH };
    const int g = juce::jmax (1, juce::roundToInt ((float) w * 0.02f));
    shiftRect = { rootRect.getRight() + g, rowY, (int) ((float) kbw * 0.093f), rowH };

    const int scaleLeft = shiftRect.getRight() + g;
    const int scaleRight = keyboardRect.getRight();
    scaleRect = { juce::jmin (scaleLeft, scaleRight), rowY, juce::jmax (0, scaleRight - scaleLeft), rowH };

    keyboard.setBounds (keyboardRect);
    rootMenu.setBounds (rootRect);
    scaleMenu.setBounds (scaleRect);
    shiftButton.setBounds (shiftRect);
}
