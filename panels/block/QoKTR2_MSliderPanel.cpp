/*
 * Drives one row of step sliders, their value labels and the row title, and routes the row's mouse
 * input to the slider under the pointer. A press, a double-click and a forwarded wheel step each
 * open an undo step before they edit. A drag releases the current slider and presses the one under
 * the clamped pointer on every move, so a sweep sets one step after another. Slider changes
 * schedule an async refresh of the shown labels, and setNumSteps shows or hides steps and lays
 * them out again. The kind fixed at construction picks the colour, look, centre snapping and label
 * format.
 */
#include "panels/block/QoKTR2_MSliderPanel.h"
#include "panels/QoPanelMath.h"
#include "panels/QoUndoStep.h"

namespace
{
    struct KindInfo { const char* name; int colour; const char* tooltip; };

    // Indexed by Kind; colour is a palette index.
    const KindInfo kinds[] = {
        { "Pitch", 2, "Step Pitch  :  sets the pitch of each step" },
        { "Oct",   4, "Step Octave  :  sets the octave of each step (-2 to +2)" },
        { "Velo",  5, "Step Velocity  :  sets the velocity of each step" },
        { "Gate",  6, "Step Gate  :  sets the gate of each step (0~100%)" },
        { "Prob",  7, "Step Probability  :  sets the trigger probability of each step (0~100%)" },
        { "Shift", 8, "Step Shift  :  sets the timing shift factor of each step (-100~+100%)" },
    };

    // An out-of-range kind reads the nearest entry, so -1 gives Pitch and 9 gives Shift.
    const KindInfo& infoFor (int kind)   { return kinds[juce::jlimit (0, 5, kind)]; }

    // A whole number without a decimal point, a signed one with its sign.
    juce::String numberText (double value, bool plusSign)
    {
        // For example, 64.0 gives "64", 2.5 gives "2.5", a signed 1 gives "+1", and a signed 0
        // stays "0".
        const auto text = value == std::floor (value) ? juce::String ((juce::int64) value) : juce::String (value);
        return plusSign && value > 0.0 ? "+" + text : text;
    }
}

double QoKTR2_MSliderPanel::SnapSlider::snapValue (double attemptedValue, DragMode dragMode)
{
    // Only a drag snaps: a wheel step from the centre is smaller than the
    // snap zone, so snapping it would pin the value to the centre.
    if (snapToCentre && dragMode != notDragging)
        return snapValueToCentre (attemptedValue);

    return attemptedValue;
}

QoKTR2_MSliderPanel::QoKTR2_MSliderPanel (int k)
    : kind (juce::jlimit (0, 5, k))
{
    const auto& info = infoFor (kind);
    setTooltip (info.tooltip);
    rowColour = palette->getColour (info.colour);
    kindName = info.name;

    // The octave and shift rows use the octave look; all other rows use the plain slider look.
    juce::LookAndFeel* look = (kind == octave || kind == shift) ? static_cast<juce::LookAndFeel*> (&octLook.get())
                                                                : static_cast<juce::LookAndFeel*> (&sliderLook.get());

    for (int i = 0; i < numSteps; ++i)
    {
        auto* slider = sliders.add (new SnapSlider());
        addAndMakeVisible (slider);
        slider->setName (kindName);
        slider->setLookAndFeel (look);
        slider->setSliderStyle (juce::Slider::LinearBarVertical);
        slider->setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        slider->setRange (0.0, 1.0, 0.001);
        // The sliders ignore the mouse themselves. The row hit-tests each event and forwards it,
        // so one drag can move from slider to slider.
        slider->setInterceptsMouseClicks (false, false);
        slider->addListener (this);
        slider->setOpaque (true);
        slider->setColour (juce::Slider::backgroundColourId, palette->getColour (0));
        slider->setColour (juce::Slider::trackColourId, rowColour);
        slider->setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colour());
        slider->setColour (juce::Slider::textBoxTextColourId, juce::Colour());
        slider->setColour (juce::Slider::textBoxOutlineColourId, juce::Colour());
        slider->snapToCentre = kind == shift;
        // The end of a drag refreshes that step's label at once, without waiting for the async
        // update.
        slider->onDragEnd = [this, i] { updateValueLabel (i); };
    }

    for (int i = 0; i < numSteps; ++i)
    {
        auto* label = valueLabels.add (new juce::Label());
        addAndMakeVisible (label);
        label->setName (kindName);
        label->setLookAndFeel (&valueLabelLook.get());
        label->setEditable (false, false);
        label->setJustificationType (juce::Justification::centred);
        label->setOpaque (true);
        label->setColour (juce::Label::backgroundColourId, palette->getColour (0));
        label->setColour (juce::Label::textColourId, juce::Colour (0xffcccccc));
    }

    addAndMakeVisible (titleLabel);
    titleLabel.setText (kindName, juce::dontSendNotification);
    titleLabel.setLookAndFeel (&titleLook.get());
    titleLabel.setEditable (false);
    titleLabel.setInterceptsMouseClicks (false, false);
    titleLabel.setJustificationType (juce::Justification::topRight);
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xffbbbbbb));

    setOpaque (true);
}

QoKTR2_MSliderPanel::~QoKTR2_MSliderPanel()
{
    // The drag callbacks, the attachments and any pending label update go before the sliders and
    // labels lose their looks. This keeps handleAsyncUpdate from running on a half-destroyed row.
    for (auto* slider : sliders)
        slider->onDragEnd = nullptr;

    attachments.clear();
    cancelPendingUpdate();

    titleLabel.setLookAndFeel (nullptr);
    for (auto* label : valueLabels)
        label->setLookAndFeel (nullptr);
    for (auto* slider : sliders)
    {
        slider->removeListener (this);
        slider->setLookAndFeel (nullptr);
    }
}

void QoKTR2_MSliderPanel::attach (juce::AudioProcessorValueTreeState& state, const juce::String& idPrefix)
{
    boundState = &state;
    attachments.clear();

    // Bound without the undo manager: a press opens the undo step, and all
    // the steps its drag sets are written into it.
    for (int i = 0; i < numSteps; ++i)
    {
        if (auto* parameter = state.getParameter (idPrefix + juce::String (i + 1)))
            attachments.add (new juce::SliderParameterAttachment (*parameter, *sliders[i], nullptr));

        // Every step's label is filled, hidden ones included.
        updateValueLabel (i);
    }
}

void QoKTR2_MSliderPanel::setNumSteps (int newSizeIndex)
{
    // Clamped to 0..7; for example, 3 shows sliders 0..3 and hides 4..7.
    sizeIndex = juce::jlimit (0, numSteps - 1, newSizeIndex);

    for (int i = 0; i < numSteps; ++i)
    {
        const bool shown = i <= sizeIndex;
        sliders[i]->setVisible (shown);
        sliders[i]->setEnabled (shown);
        valueLabels[i]->setEnabled (shown);
        valueLabels[i]->setVisible (shown);
    }

    // A slider that is now hidden must stop receiving forwarded events.
    if (currentSlider != nullptr && ! currentSlider->isVisible())
        currentSlider = nullptr;

    // resized() lays out only the steps shown.
    resized();

    // Steps shown again may have changed while hidden.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void QoKTR2_MSliderPanel::setMouseWheelControl (bool on)
{
    wheelControl = on;
}

void QoKTR2_MSliderPanel::setScaleNoteNames (const juce::StringArray& names)
{
    noteNames = names;
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

juce::String QoKTR2_MSliderPanel::valueText (double sliderValue) const
{
    const auto v = (double) (float) sliderValue;

    switch (kind)
    {
        case pitch:
        {
            // Only a name the list holds; lists of any length can arrive.
            const auto index = (int) v;
            return juce::isPositiveAndBelow (index, noteNames.size()) ? noteNames[index] : juce::String();
        }
        // v = 1.0 gives floor (127.9999) = 127, and v = 0.5 gives 63.
        case velocity:     return numberText (std::floor (v * 127.9999), false);
        case gate:
        // v = 1.0 gives 100, and v = 0.5 gives floor (50.49995) = 50.
        case probability:  return numberText (std::floor (v * 100.9999), false);
        // Maps to -100..+100 with a sign: v = 0.75 gives "+50", and v = 0.5 gives "0".
        case shift:        return numberText (std::floor (v * 200.0 - 100.0), true);
        // A value of 0 reads "-2" and 4 reads "+2".
        case octave:       return numberText (v - 2.0, true);
        default:           return {};
    }
}

void QoKTR2_MSliderPanel::updateValueLabel (int step)
{
    // Steps outside 0..7, such as -1 or 8, are ignored.
    if (! juce::isPositiveAndBelow (step, numSteps))
        return;

    const auto text = valueText (sliders[step]->getValue());

    // A pitch that the name list does not cover keeps the name shown.
    if (kind == pitch && text.isEmpty())
        return;

    valueLabels[step]->setText (text, juce::dontSendNotification);
}

QoKTR2_MSliderPanel::SnapSlider* QoKTR2_MSliderPanel::sliderAt (juce::Point<int> position) const
{
    // The search runs from the last shown slider down, so where bounds overlap the later step
    // wins, and hidden steps are never hit.
    for (int i = juce::jmin (sizeIndex, sliders.size() - 1); i >= 0; --i)
        if (sliders[i]->getBounds().contains (position))
            return sliders[i];

    return nullptr;
}

void QoKTR2_MSliderPanel::mouseExit (const juce::MouseEvent& e)
{
    if (currentSlider != nullptr)
    {
        // Leaving the row releases every slider, not only the current one, so none stays in a
        // pressed state.
        currentSlider->mouseUp (e.getEventRelativeTo (currentSlider));
        currentSlider = nullptr;
    }

    for (auto* slider : sliders)
    {
        const auto relative = e.getEventRelativeTo (slider);
        slider->mouseUp (relative);
        slider->mouseExit (relative);
    }
}

void QoKTR2_MSliderPanel::mouseDown (const juce::MouseEvent& e)
{
    // The undo step opens before the slider changes anything, so the whole press and drag fall
    // into one step.
    QoUndoStep::begin (boundState);

    // Releases a slider left pressed, for instance when no mouse-up reached the row.
    if (currentSlider != nullptr)
        currentSlider->mouseUp (e.getEventRelativeTo (currentSlider));

    currentSlider = sliderAt (e.getPosition());

    // The slider reads the position in its own coordinates.
    if (currentSlider != nullptr)
        currentSlider->mouseDown (e.getEventRelativeTo (currentSlider));
}

void QoKTR2_MSliderPanel::mouseDrag (const juce::MouseEvent& e)
{
    // Each move releases the previous slider and presses the one under the pointer, so every step
    // crossed jumps to the pointer's height.
    if (currentSlider != nullptr)
        currentSlider->mouseUp (e.getEventRelativeTo (currentSlider));

    // A drag beside the row keeps editing the first or the last shown step.
    const auto last = juce::jmin (sizeIndex, sliders.size() - 1);
    const auto first = sliders[0]->getBounds();
    const auto lastBounds = sliders[last]->getBounds();
    // If the first slider starts at x 10 and the last ends at x 200, a pointer at x 250 is treated
    // as x 199. y stays one pixel further in from the bottom edge.
    const auto x = juce::jmax (first.getX(), juce::jmin (e.x, lastBounds.getRight() - 1));
    const auto y = juce::jmax (first.getY(), juce::jmin (e.y, lastBounds.getBottom() - 2));

    // The gap between two sliders holds no slider, so currentSlider can be nullptr until the
    // pointer reaches the next step.
    currentSlider = sliderAt ({ x, y });

    if (currentSlider != nullptr)
        currentSlider->mouseDown (e.getEventRelativeTo (currentSlider));
}

void QoKTR2_MSliderPanel::mouseUp (const juce::MouseEvent& e)
{
    if (currentSlider != nullptr)
        currentSlider->mouseUp (e.getEventRelativeTo (currentSlider));

    currentSlider = nullptr;
}

void QoKTR2_MSliderPanel::mouseDoubleClick (const juce::MouseEvent& e)
{
    QoUndoStep::begin (boundState);

    // The double-click goes to the slider under the pointer, which is then released at once, so no
    // press stays open.
    currentSlider = sliderAt (e.getPosition());

    if (currentSlider != nullptr)
    {
        currentSlider->mouseDoubleClick (e.getEventRelativeTo (currentSlider));
        currentSlider->mouseUp (e.getEventRelativeTo (currentSlider));
    }
}

void QoKTR2_MSliderPanel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! wheelControl)
    {
        // With wheel control off, the base Component handling passes the wheel event on to the
        // parent.
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    // A slider that declines the event hands it back to this row: it goes to
    // the slider once and is dropped when it comes back.
    if (forwardingWheel)
        return;

    auto* hit = sliderAt (e.getPosition());
    // A wheel over a gap or over a hidden or disabled slider does nothing and opens no undo step.
    if (hit == nullptr || ! hit->isEnabled() || ! hit->isVisible())
        return;

    QoUndoStep::begin (boundState);
    currentSlider = hit;

    // The guard resets forwardingWheel when this function returns, even after the slider has
    // handed the event back.
    const juce::ScopedValueSetter<bool> guard (forwardingWheel, true);
    hit->mouseWheelMove (e.getEventRelativeTo (hit), wheel);
}

void QoKTR2_MSliderPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (0));
    // The frame uses the row colour at 0x59 alpha, about 35% opacity.
    g.setColour (rowColour.withAlpha ((juce::uint8) 0x59));
    g.strokePath (frame, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void QoKTR2_MSliderPanel::resized()
{
    updateLayout();

    // Only the shown steps get new bounds; hidden sliders keep their old ones but stay invisible.
    for (int i = 0; i <= sizeIndex && i < sliderRects.size(); ++i)
    {
        sliders[i]->setBounds (sliderRects[i]);
        valueLabels[i]->setBounds (labelRects[i]);
    }

    titleLabel.setBounds (titleArea);
}

void QoKTR2_MSliderPanel::updateLayout()
{
    using M = QoPanelMath;
    const auto w = getWidth();
    const auto h = getHeight();
    localBounds = { 0, 0, w, h };
    localBoundsF = localBounds.toFloat();

    // A one-pixel border; a width or height below 3 collapses to 0.
    sliderArea = { 1, 1, w < 3 ? 0 : w - 2, h < 3 ? 0 : h - 2 };
    // The label strip takes 18% of the inner height, or 28% in the octave row.
    const auto strip = juce::jmin (sliderArea.getHeight(), M::mul (sliderArea.getHeight(), kind == octave ? 0.28f : 0.18f));
    labelStrip = { sliderArea.getX(), sliderArea.getBottom() - strip, sliderArea.getWidth(), strip };
    sliderArea.setHeight (sliderArea.getHeight() - strip);

    frame.clear();
    frame.addRectangle (sliderArea.toFloat());
    frame.addRectangle (labelStrip.toFloat());

    const auto n = sizeIndex;
    const auto aw = sliderArea.getWidth();
    const auto ah = sliderArea.getHeight();
    const auto u = M::max0 (M::mul (aw, M::stepWidthFactor (n)));
    const auto gap = juce::jmax (1, M::mul (u, 0.005f));
    // With sliderArea at y 1 and 100 high, top = 1 + 5 = 6 and height = 95 - 6 = 89.
    const auto top = sliderArea.getY() + juce::jmax (1, M::mul (ah, 0.05f));
    const auto height = M::max0 (M::mul (ah, 0.95f) - top);
    // Centres the steps. For aw = 200 and four steps (n = 3): u = (int) 46.8 = 46, gap = 1, and x0
    // = 1 + (200 - 184 - 3) / 2 = 7. The sliders then start at x 7, 54, 101 and 148.
    const auto x0 = sliderArea.getX() + M::mul (aw - (n + 1) * u - n * gap, 0.5f);
    const auto labelH = labelStrip.getHeight() < 3 ? 0 : labelStrip.getHeight() - 2;

    // clearQuick keeps the arrays' storage, so relayout does not reallocate.
    sliderRects.clearQuick();
    labelRects.clearQuick();
    for (int i = 0; i <= n; ++i)
    {
        const auto x = x0 + i * (u + gap);
        sliderRects.add ({ x, top, u, height });
        labelRects.add ({ x, labelStrip.getY() + 1, u, labelH });
    }

    // The title spans 80% to 98% of the slider area's width, and sits taller in the octave row.
    const auto tx = M::mul (aw, 0.8f);
    titleArea = { tx,
                  sliderArea.getY() + M::mul (ah, kind == octave ? 0.12f : 0.1f),
                  M::mul (aw, 0.98f) - tx,
                  M::mul (ah, kind == octave ? 0.43f : 0.23f) };
}

void QoKTR2_MSliderPanel::sliderValueChanged (juce::Slider*)
{
    cancelPendingUpdate();
    // Cancelling and then triggering gathers a burst of value changes into one label refresh on
    // the message thread.
    triggerAsyncUpdate();
}

void QoKTR2_MSliderPanel::handleAsyncUpdate()
{
    // Only the shown steps are refreshed.
    for (int i = 0; i <= sizeIndex && i < numSteps; ++i)
        updateValueLabel (i);
}
