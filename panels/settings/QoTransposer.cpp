/*
 * Builds the transposer panel and keeps its keyboard, a hidden slider and the transposition
 * parameter in step. The slider is never added as a child; it is bound to "transp_tp", and
 * whenever it moves, sliderValueChanged lights key value + 60. A clicked key reaches handleNoteOn,
 * which records the note and queues handleAsyncUpdate. That update writes note − 60 to the slider
 * only once the key is no longer held. The 200 ms timer re-queues the same update, so a release is
 * noticed without any new note event.
 */
#include "panels/settings/QoTransposer.h"
#include "panels/QoPanelMath.h"
#include "panels/settings/QoSettingsControls.h"

namespace
{
    // Shorthand for QoPanelMath::mul of a size and a fraction.
    int part (int v, float f)   { return QoPanelMath::mul (v, f); }
}

QoTransposer::QoTransposer()
{
    addAndMakeVisible (midiTpButton);
    midiTpButton.setLookAndFeel (&tickLook.get());
    midiTpButton.setButtonText ("MidiTP");
    midiTpButton.setOpaque (true);
    midiTpButton.setColour (juce::ToggleButton::textColourId, juce::Colour (0xfff2d58a));
    midiTpButton.setColour (juce::ToggleButton::tickColourId, juce::Colour (0xfff5dea5));
    midiTpButton.setColour (juce::ToggleButton::tickDisabledColourId, juce::Colour (0xfff2d58a));
    midiTpButton.setTooltip ("Midi In > Transpose On/Off  :  if this is active, transpose can be controlled by midi note input (C3 ~ C5)");

    addAndMakeVisible (titleLabel);
    titleLabel.setText ("Transposer", juce::dontSendNotification);
    titleLabel.setLookAndFeel (&titleLook.get());
    titleLabel.setEditable (false, false);
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setOpaque (true);
    titleLabel.setColour (juce::Label::backgroundColourId, palette->getColour (9));
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xffbbbbbb));

    addAndMakeVisible (orderMenu);
    QoSettingsControls::setUpMenu (orderMenu, menuLook.get(),
                                   "Transpose Pre/Post  :  sets the process order of the transposer and the note scaler",
                                   "ScaleTpOrder");
    orderMenu.addListener (this);
    orderMenu.addItem ("TP > Scale", 1);
    orderMenu.addItem ("Scale > TP", 2);

    // Registering as a listener is what routes key clicks to handleNoteOn. lightKey's own noteOn
    // also arrives there.
    keyboardState.addListener (this);
    // Keys 60..84, clicked with the mouse; C keys labelled.
    QoSettingsControls::setUpKeyboard (keyboard, 60, 84, true, juce::Colour (0xff101010));
    addAndMakeVisible (keyboard);

    addAndMakeVisible (legendLabel);
    legendLabel.setLookAndFeel (&legendLook.get());
    legendLabel.setEditable (false, false);
    legendLabel.setOpaque (true);
    legendLabel.setColour (juce::Label::backgroundColourId, palette->getColour (9));
    legendLabel.setColour (juce::Label::textColourId, juce::Colour (0xffaaaaaa));

    transposeSlider.setName ("Transp");
    transposeSlider.addListener (this);
    transposeSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    // The slider is never shown; it only carries the parameter value between the attachment and
    // the keyboard.
    transposeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);

    setOpaque (true);
    // The timer is what detects key releases, because handleNoteOff does nothing.
    startTimer (timerIntervalMs);
}

QoTransposer::~QoTransposer()
{
    // The pending update and the timer stop first, so neither reaches a control or a listener that
    // is being removed.
    cancelPendingUpdate();
    stopTimer();
    midiTpAttachment.reset();
    transposeAttachment.reset();
    orderAttachment.reset();
    keyboardState.removeListener (this);
    transposeSlider.removeListener (this);
    orderMenu.removeListener (this);
    orderMenu.setLookAndFeel (nullptr);
    legendLabel.setLookAndFeel (nullptr);
    titleLabel.setLookAndFeel (nullptr);
    midiTpButton.setLookAndFeel (nullptr);
}

void QoTransposer::attach (juce::AudioProcessorValueTreeState& state)
{
    midiTpAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "transp_miditp", midiTpButton);
    transposeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, "transp_tp", transposeSlider);
    orderAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "transp_order", orderMenu);

    // Shows the parameter's current value at once. For example a value of 5 lights key 65.
    lightKey ((int) transposeSlider.getValue() + 60);
}

void QoTransposer::lightKey (int note)
{
    // Only one key stays lit after this. The noteOn also calls handleNoteOn, which sets lastNote
    // to this key. Because the key is held, the update that follows returns without writing.
    keyboardState.allNotesOff (1);
    keyboardState.noteOn (1, note, 1.0f);
}

void QoTransposer::sliderValueChanged (juce::Slider* slider)
{
    // The parameter moved (host, MIDI-in transposition, undo, preset, or a
    // released key): light its key alone.
    if (slider == &transposeSlider)
        lightKey ((int) transposeSlider.getValue() + 60);
}

void QoTransposer::handleNoteOn (juce::MidiKeyboardState*, int, int midiNoteNumber, float)
{
    lastNote = midiNoteNumber;
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void QoTransposer::handleAsyncUpdate()
{
    // A negative lastNote means there is nothing to apply. A key still held is either still
    // pressed or already the lit one, and both cases wait. Example: the user presses 67 while 60
    // is lit, so both keys are on and nothing is written. After the release, the next timer tick
    // finds 67 off and applies +7.
    if (lastNote < 0 || (lastNote < 128 && keyboardState.isNoteOn (1, lastNote)))
        return;

    // The key was released: it becomes the transposition. The change is one
    // gesture, so the host records it and one undo takes it back.
    lightKey (lastNote);
    // The change is bracketed as a drag, so the slider attachment sends a begin and an end of
    // gesture around it.
    juce::Slider::ScopedDragNotification gesture (transposeSlider);
    // The sync notification runs the attachment and sliderValueChanged before this returns, so the
    // change stays inside the gesture.
    transposeSlider.setValue ((double) (lastNote - 60), juce::sendNotificationSync);
}

void QoTransposer::timerCallback()
{
    // Re-queues the release check about every 200 ms.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void QoTransposer::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (9));
}

void QoTransposer::updateLayout()
{
    const int w = getWidth();
    const int h = getHeight();
    localBounds = { 0, 0, w, h };
    localBoundsF = localBounds.toFloat();

    // The top row takes 38% of the height. The controls sit in its middle half: rowY is a quarter
    // of th and rowH is th minus two rowY.
    const int th = juce::jmin (h, part (h, 0.38f));
    const int rowY = part (th, 0.25f);
    const int rowH = juce::jmax (0, th - 2 * rowY);
    const int rw = juce::jmax (0, w - 2 * part (w, 0.06f));

    // The tick button sits at the right of the row, within the margin of 6% of the width on each
    // side.
    const int tickW = part (rw, 0.25f);
    tickRect = { w - part (rw, 0.02f) - tickW, rowY, tickW, rowH };

    titleRect = { part (w, 0.03f), rowY, juce::jmin (rw, part (rw, 0.3f)), rowH };

    // The menu fills the space between title and tick, with a gap of 30% of the title width on
    // each side, and never gets a negative width.
    const int g = juce::jmax (1, part (titleRect.getWidth(), 0.3f));
    const int menuLeft = titleRect.getRight() + g;
    const int menuRight = tickRect.getX() - g;
    menuRect = { juce::jmin (menuLeft, menuRight), rowY, juce::jmax (0, menuRight - menuLeft), rowH };

    const int rest = juce::jmax (0, h - th);
    const int lh = juce::jmin (rest, part (rest, 0.38f));

    // Key width is 6.11% of the width, at least 2. For example w = 400 gives kw = 24 and kbw =
    // 361, with the keyboard starting at x = 20.
    const int kw = juce::jmax (2, juce::roundToInt ((float) w * 0.0611f));
    if (juce::roundToInt (keyboard.getKeyWidth()) != kw)
        keyboard.setKeyWidth ((float) kw);

    const int kbw = 15 * kw + 1;
    // The keyboard starts 5% of the remaining height below the top row and leaves lh at the bottom
    // for the legend.
    keyboardRect = { juce::roundToInt ((float) w * 0.5f) - kbw / 2, th + part (rest, 0.05f), kbw, juce::jmax (0, rest - lh) };

    // The legend spans the keyboard's width, below it after a gap of 10% of the keyboard height
    // (at least 2).
    legendRect = { keyboardRect.getX(),
                   keyboardRect.getBottom() + juce::jmax (2, part (keyboardRect.getHeight(), 0.1f)),
                   keyboardRect.getWidth(),
                   juce::jmax (0, lh - 2 * part (lh, 0.2f)) };
}

void QoTransposer::resized()
{
    // No bounds are set for transposeSlider, since it is not a child.
    updateLayout();
    midiTpButton.setBounds (tickRect);
    titleLabel.setBounds (titleRect);
    keyboard.setBounds (keyboardRect);
    legendLabel.setBounds (legendRect);
    orderMenu.setBounds (menuRect);
}
