/*
 * The constructor makes one button per label, using the optional factory or a plain TextButton,
 * and sets up the hidden value slider. A click flows synchronously from button to slider. A
 * parameter change flows from slider to an async update to the button. Both paths update
 * selectedIndex and skip a value equal to it, so a click's own async echo changes nothing.
 */
#include "panels/selectors/QoRadioSelector.h"
#include "panels/QoPanelMath.h"

QoRadioSelector::QoRadioSelector (const Design& d, juce::LookAndFeel& look, const ButtonFactory& makeButton)
    : design (d), texts (d.texts)
{
    for (int i = 0; i < texts.size(); ++i)
    {
        // Radio groups act only among sibling buttons, so every selector can use group 1000
        // without affecting the others.
        auto* button = buttons.add (makeButton ? makeButton (i) : std::make_unique<juce::TextButton>());
        addAndMakeVisible (button);
        button->setRadioGroupId (radioGroup);
        button->setLookAndFeel (&look);
        button->setClickingTogglesState (true);
        button->setTooltip (design.tooltip);
        if (design.opaqueButtons)
            button->setOpaque (true);
        button->setColour (juce::TextButton::buttonOnColourId, design.buttonOn);
        button->setColour (juce::TextButton::buttonColourId, design.buttonOff);
        button->setColour (juce::TextButton::textColourOffId, design.textOff);
        button->setColour (juce::TextButton::textColourOnId, design.textOn);
        button->setButtonText (texts[i]);
        button->addListener (this);
        // An index past the end of connectedEdges reads as 0, so any extra button gets no joined
        // edges.
        button->setConnectedEdges (design.connectedEdges[i]);
    }

    valueSlider.setName (design.sliderName);
    valueSlider.addListener (this);
    valueSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    valueSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);

    setOpaque (true);
}

QoRadioSelector::~QoRadioSelector()
{
    // The pending update and the attachment are dropped first, so no async update or parameter
    // callback reaches the slider or buttons while they are being torn down.
    cancelPendingUpdate();
    attachment.reset();
    valueSlider.removeListener (this);

    for (auto* button : buttons)
    {
        button->removeListener (this);
        button->setLookAndFeel (nullptr);
    }
}

void QoRadioSelector::attach (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    // Creating the attachment sets the slider's range and value from the parameter.
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, parameterId, valueSlider);

    if (design.buttonsTakeParameterId)
        for (auto* button : buttons)
            button->setComponentID (parameterId);

    if (buttons.isEmpty())
        return;

    // An out-of-range value is clamped: 7 with five buttons lights button 4.
    const auto index = juce::jlimit (0, buttons.size() - 1, (int) valueSlider.getValue());
    selectedIndex = index;
    buttons[index]->setToggleState (true, juce::dontSendNotification);
}

void QoRadioSelector::buttonClicked (juce::Button* button)
{
    // Turning one radio button on switches the previous one off, which also calls this; only the
    // button being turned on counts.
    if (button == nullptr || ! button->getToggleState())
        return;

    // The index comes from the label, so with duplicate labels only the first one's index is ever
    // used.
    const auto index = texts.indexOf (button->getButtonText());
    if (index < 0 || index == selectedIndex)
        return;

    selectedIndex = index;

    // The drag notification makes the attachment begin and end a gesture
    // around the change: its own undo step, and a gesture the host sees.
    const juce::Slider::ScopedDragNotification gesture (valueSlider);
    valueSlider.setValue ((double) index, juce::sendNotificationSync);
}

void QoRadioSelector::sliderValueChanged (juce::Slider*)
{
    // Cancelling before triggering merges a burst of changes into one update on the message
    // thread.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void QoRadioSelector::handleAsyncUpdate()
{
    const auto index = (int) valueSlider.getValue();

    // Values with no matching button are ignored.
    if (juce::isPositiveAndBelow (index, buttons.size()) && index != selectedIndex)
    {
        selectedIndex = index;
        buttons[index]->setToggleState (true, juce::dontSendNotification);
    }
}

void QoRadioSelector::paint (juce::Graphics& g)
{
    g.fillAll (design.fill);
}

void QoRadioSelector::resized()
{
    updateLayout();

    for (int i = 0; i < buttons.size() && i < buttonAreas.size(); ++i)
        buttons[i]->setBounds (buttonAreas[i]);
}

void QoRadioSelector::updateLayout()
{
    using M = QoPanelMath;
    const auto w = getWidth();
    const auto h = getHeight();
    const juce::Rectangle<int> bounds (0, 0, w, h);

    if (localBounds == bounds)
        return;

    localBounds = bounds;
    localBoundsF = bounds.toFloat();
    buttonAreas.clearQuick();

    const auto n = buttons.size();

    if (design.stacked)
    {
        const auto inner = M::max0 (h - 2);
        // In stacked mode the inner height is split into two halves: at h = 42, inner = 40, and
        // the buttons cover rows 1 to 21 and 21 to 41, each inset by one pixel from the sides.
        const auto d = juce::jmin (inner, M::mul (inner, 0.5f));
        buttonAreas.add ({ 1, 1, M::max0 (w - 2), inner - d });
        buttonAreas.add ({ 1, 1 + inner - d, M::max0 (w - 2), d });
        return;
    }

    const auto bw = M::max0 (M::mul (w, design.widthFactor));
    const auto gap = design.gapFromWidth ? juce::jmax (1, M::mul (bw, 0.15f)) : 0;
    // Centres the row: any width left over after the buttons and gaps is split evenly between the
    // two sides.
    auto x = M::mul (w - n * bw - (n - 1) * gap, 0.5f);

    for (int i = 0; i < n; ++i)
    {
        buttonAreas.add ({ x, 0, bw, h });
        x += bw + gap;
    }
}
