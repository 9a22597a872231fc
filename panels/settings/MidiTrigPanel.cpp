/*
 * Lays out the MIDI trigger row on one line: power toggle, title, "Mode" label, mode selector and
 * a fixed trigger-note label. attach binds the power toggle to "mtrig_onoff" through a
 * ButtonAttachment and hands "mtrig_mode" to the selector. resized first runs updateLayout, which
 * derives every rectangle from the local bounds, and then applies them.
 */
#include "panels/settings/MidiTrigPanel.h"
#include "panels/QoPanelMath.h"

namespace
{
    int part (int v, float f)   { return QoPanelMath::mul (v, f); }
}

MidiTrigPanel::MidiTrigPanel()
{
    powerButton.setName ("Midi Trigger OnOff");
    powerButton.setTooltip ("Midi Trigger On/Off  :  switches the midi trigger on/off");
    powerButton.setLookAndFeel (&powerLook.get());
    powerButton.setClickingTogglesState (true);
    powerButton.setOpaque (true);
    powerButton.setColour (juce::TextButton::buttonColourId, palette->getColour (9));
    powerButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    powerButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff505050));
    powerButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
    addAndMakeVisible (powerButton);

    addAndMakeVisible (titleLabel);
    titleLabel.setText ("Midi Trig", juce::dontSendNotification);
    titleLabel.setLookAndFeel (&labelLook.get());
    titleLabel.setEditable (false, false);
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setOpaque (true);
    titleLabel.setColour (juce::Label::backgroundColourId, palette->getColour (9));
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xffbbbbbb));

    const char* const texts[2] = { "Mode", "Trig Note  :  C2" };
    for (int i = 0; i < 2; ++i)
    {
        auto& l = labels[i];
        addAndMakeVisible (l);
        l.setText (texts[i], juce::dontSendNotification);
        l.setLookAndFeel (&labelLook.get());
        l.setEditable (false, false);
        l.setJustificationType (juce::Justification::centred);
        l.setOpaque (true);
        l.setColour (juce::Label::backgroundColourId, palette->getColour (9));
        l.setColour (juce::Label::textColourId, juce::Colour (0xff707070));
    }
    labels[1].setColour (juce::Label::textColourId, juce::Colour (0xffbbbbbb));

    addAndMakeVisible (modeSelector);
    setOpaque (true);
}

// Drops the attachment first so it stops touching powerButton. It then clears each look pointer,
// so no child still points at a shared look when those pointers are released.
MidiTrigPanel::~MidiTrigPanel()
{
    powerAttachment.reset();
    for (auto& l : labels)
        l.setLookAndFeel (nullptr);
    powerButton.setLookAndFeel (nullptr);
    titleLabel.setLookAndFeel (nullptr);
}

void MidiTrigPanel::attach (juce::AudioProcessorValueTreeState& state)
{
    // Resetting before building the new attachment lets the old one release powerButton first, so
    // attach can be called again to rebind.
    powerAttachment.reset();
    powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "mtrig_onoff", powerButton);
    modeSelector.attach (state, "mtrig_mode");
}

void MidiTrigPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (9));
}

void MidiTrigPanel::updateLayout()
{
    // When takeNewLocalBounds reports nothing new, the rectangles from the previous layout are
    // kept.
    if (! takeNewLocalBounds())
        return;

    const int w = localBounds.getWidth();
    const int h = localBounds.getHeight();

    const int y0 = part (h, 0.23f);
    const int rh = juce::jmax (0, h - 2 * y0);
    const int margin = part (w, 0.08f);
    const int rw = juce::jmax (0, w - 2 * margin);
    // The power button is a square sized by the smaller of row height and inner width. With w 400
    // and h 100, y0 is about 23, rh about 54 and rw about 336, so side is 54.
    const int side = juce::jmin (rw, rh);

    powerRect = { part (w, 0.02f), y0, side, rh };

    const int lw = juce::jmin (rw - side, part (w, 0.19f));
    const int ti = part (rh, 0.1f);
    titleRect = { powerRect.getRight() + juce::jmax (1, part (side, 0.3f)), y0 + ti, lw, juce::jmax (0, rh - 2 * ti) };

    const int li = part (h, 0.05f);
    const int lh = juce::jmax (0, rh - 2 * li);
    // Rebuilt on each layout so that index 0 is always "Mode" and index 1 the trigger-note label,
    // the order in which resized reads them.
    labelRects.clearQuick();
    labelRects.add ({ margin + side + lw, y0 + li, part (w, 0.105f), lh });

    modeRect = { labelRects[0].getRight() + juce::jmax (1, part (side, 0.35f)), y0, part (w, 0.141f), rh };

    const int left = modeRect.getRight() + juce::jmax (1, part (side, 0.7f));
    const int right = part (w, 0.975f);
    // The note label runs from after the selector to 97.5% of the width. If the selector reaches
    // past that point, jmin and jmax give an empty rectangle rather than a negative width.
    labelRects.add ({ juce::jmin (left, right), y0 + li, juce::jmax (0, right - left), lh });
}

void MidiTrigPanel::resized()
{
    updateLayout();
    powerButton.setBounds (powerRect);
    titleLabel.setBounds (titleRect);
    for (int i = 0; i < 2; ++i)
        labels[i].setBounds (labelRects[i]);
    modeSelector.setBounds (modeRect);
}
