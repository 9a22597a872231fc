/*
 * Builds the octave, swing and output MIDI channel controls under three labels. attach binds the
 * octave selector and the swing slider to parameters, but the channel is not a parameter. Instead,
 * the menu mirrors the "midich" property of the "uistate" child through channelValue, and its
 * onChange passes the choice to the processor via the parent editor. Until attach runs,
 * channelValue refers to nothing and the menu shows no stored channel.
 */
#include "panels/settings/QoKTR2_OctSwingPanel.h"
#include "panels/QoPanelMath.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"
#include "core/Qoktr2FreeAudioProcessor.h"

namespace
{
    int part (int v, float f)   { return QoPanelMath::mul (v, f); }
}

QoKTR2_OctSwingPanel::QoKTR2_OctSwingPanel()
{
    const char* const texts[3] = { "Octave", "Swing", "Midi CH" };
    for (int i = 0; i < 3; ++i)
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

    addAndMakeVisible (octaveSelector);

    addAndMakeVisible (swingSlider);
    swingSlider.setLookAndFeel (&swingLook.get());
    swingSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    swingSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The rotary start and end angles are in radians; true stops the drag at each end instead of
    // wrapping.
    swingSlider.setRotaryParameters (4.0840702f, 8.4823008f, true);
    swingSlider.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    swingSlider.setRange (0.0, 1.0, 0.01);
    swingSlider.setColour (juce::Slider::backgroundColourId, palette->getColour (9));
    swingSlider.setColour (juce::Slider::trackColourId, palette->getColour (9));
    swingSlider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff505050));
    swingSlider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
    swingSlider.setName ("Swing");
    swingSlider.setTooltip ("Swing  :  sets the swing amount (-100 ~ +100%)");

    addAndMakeVisible (channelMenu);
    channelMenu.setTooltip ("Midi CH  :  sets the output midi channel");
    channelMenu.setName ("Midi Ch");
    channelMenu.setLookAndFeel (&menuLook.get());
    channelMenu.setEditableText (false);
    channelMenu.setJustificationType (juce::Justification::centredLeft);
    channelMenu.setScrollWheelEnabled (true);
    channelMenu.addListener (this);
    channelMenu.setColour (juce::ComboBox::textColourId, juce::Colour (0xffdddddd));
    channelMenu.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff505050));
    channelMenu.setColour (juce::ComboBox::backgroundColourId, palette->getColour (9));
    // Item ID and text both equal the channel, so the 0-based index is the channel minus one.
    for (int i = 1; i <= 16; ++i)
        channelMenu.addItem (juce::String (i), i);
    channelMenu.onChange = [this]
    {
        // Index 15 (item "16") sends channel 16; -1 means nothing is selected, and nothing is
        // sent.
        const int index = channelMenu.getSelectedItemIndex();
        if (index < 0)
            return;
        // Outside an editor, for example before the panel is added to one, the choice is not sent.
        if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
            editor->audioProcessor.setMidiChannel (index + 1);
    };

    setOpaque (true);
}

QoKTR2_OctSwingPanel::~QoKTR2_OctSwingPanel()
{
    // The value listener goes first so that no valueChanged reaches a menu that is being torn
    // down.
    channelValue.removeListener (this);
    swingAttachment.reset();
    channelMenu.removeListener (this);
    channelMenu.setLookAndFeel (nullptr);
    swingSlider.setLookAndFeel (nullptr);
    for (auto& l : labels)
        l.setLookAndFeel (nullptr);
}

void QoKTR2_OctSwingPanel::attach (juce::AudioProcessorValueTreeState& state)
{
    octaveSelector.attach (state, "global_oct");

    swingAttachment.reset();
    swingAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, "global_swg", swingSlider);

    // Removing the listener before referTo keeps a second attach from registering this panel
    // twice.
    channelValue.removeListener (this);
    channelValue.referTo (state.state.getChildWithName ("uistate").getPropertyAsValue ("midich", nullptr));
    channelValue.addListener (this);
    showStoredChannel();
}

void QoKTR2_OctSwingPanel::showStoredChannel()
{
    // A missing property reads as 0 (channel 1). Selecting the item that is
    // already selected does nothing; another one reaches the engine through
    // onChange.
    const int index = juce::jlimit (0, 15, channelValue.getValue().toString().getIntValue());
    // jlimit keeps any stored number inside the menu: "20" becomes index 15 and "-3" becomes index
    // 0.
    channelMenu.setSelectedItemIndex (index, juce::sendNotification);
}

void QoKTR2_OctSwingPanel::valueChanged (juce::Value& value)
{
    // refersToSameSourceAs compares the underlying source, so it matches whichever Value object
    // the notification passes in.
    if (value.refersToSameSourceAs (channelValue))
        showStoredChannel();
}

void QoKTR2_OctSwingPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (9));
}

void QoKTR2_OctSwingPanel::updateLayout()
{
    if (! takeNewLocalBounds())
        return;

    const int w = localBounds.getWidth();
    const int h = localBounds.getHeight();

    // The top inset is 6% of the height while rh removes 11% from each side, so the content ends
    // at about 84% of the height.
    const int y0 = part (h, 0.06f);
    const int rh = juce::jmax (0, h - 2 * part (h, 0.11f));
    const int x0 = part (w, 0.021f);
    const int rw = juce::jmax (0, w - 2 * part (w, 0.11f));

    // The octave column takes 55% of the inner width; swing and channel share the rest.
    const int ow = juce::jmin (rw, part (rw, 0.55f));
    const int rest = rw - ow;

    const int l0 = juce::jmin (rh, part (rh, 0.4f));
    const int h1 = rh - l0;
    const int g0 = juce::jmin (h1, part (h1, 0.18f));
    // Each control sits under its label. For example, rh 100 gives l0 40, h1 60 and a gap of about
    // 10, so the selector starts about 50 below y0 and is about 50 high.
    selectorRect = { x0, y0 + l0 + g0, ow, h1 - g0 };

    const int x1 = x0 + ow + juce::jmax (1, part (ow, 0.07f));
    const int sw = juce::jmin (rest, part (rest, 0.6f));
    const int l1 = juce::jmin (rh, part (rh, 0.43f));
    const int h2 = rh - l1;
    const int g1 = juce::jmin (h2, part (h2, 0.18f));
    swingRect = { x1, y0 + l1 + g1, sw, h2 - g1 };

    labelRects.clearQuick();
    labelRects.add ({ x0, y0, ow, l0 });
    labelRects.add ({ x1, y0, sw, l1 });
    // The channel label has the swing width and comes after a gap of 10% of the octave width.
    labelRects.add ({ x1 + sw + juce::jmax (1, part (ow, 0.1f)), y0, sw, l1 });

    const auto& ch = labelRects.getReference (2);
    // The menu is centred under the channel label and copies the swing control's top and height,
    // so both sit on one line.
    menuRect = { (ch.getX() + ch.getWidth() / 2) - sw / 2, swingRect.getY(), sw, swingRect.getHeight() };
}

void QoKTR2_OctSwingPanel::resized()
{
    updateLayout();
    for (int i = 0; i < 3; ++i)
        labels[i].setBounds (labelRects[i]);
    octaveSelector.setBounds (selectorRect);
    swingSlider.setBounds (swingRect);
    channelMenu.setBounds (menuRect);
}
