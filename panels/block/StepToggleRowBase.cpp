/*
 * Implements a row of eight toggles that ignore the mouse; the row itself handles every mouse
 * event. The row uses buttonAt to find the shown button under the pointer. mouseDown opens an undo
 * step and toggles the button under the pointer, and that new state becomes the stroke's paint
 * state. mouseDrag applies the paint state to each new button the pointer reaches. If the press
 * landed between buttons, the first button reached is toggled instead and sets the paint state.
 * Hover looks are driven by hand through setState, because the buttons never see the mouse
 * themselves. Layout is cached, and setNumSteps invalidates the cache.
 */
#include "panels/block/StepToggleRowBase.h"
#include "panels/QoPanelMath.h"
#include "panels/QoUndoStep.h"

StepToggleRowBase::StepToggleRowBase (const Design& d, juce::LookAndFeel& look)
    : design (d)
{
    setTooltip (design.tooltip);

    for (int i = 0; i < numSteps; ++i)
    {
        auto* button = buttons.add (new juce::TextButton());
        addAndMakeVisible (button);
        button->setLookAndFeel (&look);
        button->setButtonText (design.buttonText);
        button->setClickingTogglesState (true);
        // The buttons never receive mouse events, so all toggling goes through the row's handlers.
        button->setInterceptsMouseClicks (false, false);
        button->setOpaque (true);
        button->setColour (juce::TextButton::buttonOnColourId, design.buttonOn);
        button->setColour (juce::TextButton::buttonColourId, design.buttonOff);
        button->setColour (juce::TextButton::textColourOffId, design.textOff);
        button->setColour (juce::TextButton::textColourOnId, design.textOn);
    }

    setOpaque (true);
}

StepToggleRowBase::~StepToggleRowBase()
{
    attachments.clear();

    for (auto* button : buttons)
        button->setLookAndFeel (nullptr);
}

void StepToggleRowBase::attach (juce::AudioProcessorValueTreeState& state, const juce::String& idPrefix)
{
    // Kept so mouseDown can open an undo step on the same state.
    boundState = &state;
    attachments.clear();

    // Bound without the undo manager: a press opens the undo step and every
    // toggle of its stroke is written into it.
    for (int i = 0; i < numSteps; ++i)
        if (auto* parameter = state.getParameter (idPrefix + juce::String (i + 1)))
            attachments.add (new juce::ButtonParameterAttachment (*parameter, *buttons[i], nullptr));
}

void StepToggleRowBase::setNumSteps (int newSizeIndex)
{
    // Clamped to 0 to 7, so at least one step is always shown.
    sizeIndex = juce::jlimit (0, numSteps - 1, newSizeIndex);

    for (int i = 0; i < numSteps; ++i)
    {
        const bool shown = i <= sizeIndex;
        buttons[i]->setVisible (shown);
        buttons[i]->setEnabled (shown);
    }

    // A hidden button must not stay the hover or drag target.
    if (currentButton != nullptr && ! currentButton->isVisible())
        currentButton = nullptr;

    // Clearing the cached bounds defeats the early return in updateLayout, so the new step count
    // is laid out even at an unchanged size.
    localBounds = {};
    resized();
}

juce::TextButton* StepToggleRowBase::buttonAt (juce::Point<int> position) const
{
    for (int i = 0; i <= sizeIndex && i < buttons.size(); ++i)
        if (buttons[i]->getBounds().contains (position))
            return buttons[i];

    return nullptr;
}

void StepToggleRowBase::toggle (juce::TextButton& button)
{
    // sendNotification lets the attachment write the new value to its parameter.
    button.setToggleState (! button.getToggleState(), juce::sendNotification);
    // For example, pressing an off step turns it on, and the rest of the stroke then paints on.
    paintState = button.getToggleState();
    strokeHasState = true;
}

void StepToggleRowBase::mouseMove (const juce::MouseEvent& e)
{
    if (currentButton != nullptr)
        currentButton->setState (juce::Button::buttonNormal);

    currentButton = buttonAt (e.getPosition());

    if (currentButton != nullptr)
        currentButton->setState (juce::Button::buttonOver);
}

void StepToggleRowBase::mouseEnter (const juce::MouseEvent& e)
{
    currentButton = buttonAt (e.getPosition());

    if (currentButton != nullptr)
        currentButton->setState (juce::Button::buttonOver);
}

void StepToggleRowBase::mouseExit (const juce::MouseEvent&)
{
    if (currentButton != nullptr)
        currentButton->setState (juce::Button::buttonNormal);

    currentButton = nullptr;
}

void StepToggleRowBase::mouseDown (const juce::MouseEvent& e)
{
    QoUndoStep::begin (boundState);

    // A stroke takes its state from the first button it reaches.
    strokeHasState = false;
    currentButton = buttonAt (e.getPosition());

    if (currentButton != nullptr)
        toggle (*currentButton);
}

void StepToggleRowBase::mouseDrag (const juce::MouseEvent& e)
{
    auto* hit = buttonAt (e.getPosition());

    // Only rows whose design asks for it drop the previous button's hover look while dragging.
    if (design.releaseButtonWhileDragging && currentButton != nullptr)
        currentButton->setState (juce::Button::buttonNormal);

    // Staying over the same button does nothing, so one button is never flipped twice in a stroke.
    if (hit != nullptr && hit != currentButton)
    {
        if (strokeHasState)
            hit->setToggleState (paintState, juce::sendNotification);
        else
            toggle (*hit);
    }

    // Set even when the pointer is over a gap, so coming back onto the same button applies the
    // paint state again.
    currentButton = hit;
}

void StepToggleRowBase::mouseUp (const juce::MouseEvent&)
{
    // The stroke ends here; the next press starts a new one.
    currentButton = nullptr;
}

void StepToggleRowBase::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (0));
}

void StepToggleRowBase::resized()
{
    updateLayout();

    // Only the shown buttons get new bounds.
    for (int i = 0; i <= sizeIndex && i < buttonRects.size(); ++i)
        buttons[i]->setBounds (buttonRects[i]);
}

void StepToggleRowBase::updateLayout()
{
    using M = QoPanelMath;
    const juce::Rectangle<int> bounds (0, 0, getWidth(), getHeight());

    if (bounds == localBounds)
        return;

    localBounds = bounds;
    localBoundsF = bounds.toFloat();

    const auto w = bounds.getWidth();
    const auto n = sizeIndex;
    const auto bw = M::max0 (M::mul (w, M::stepWidthFactor (n)));
    // The gap is 8% of a button's width, but at least 1 pixel.
    const auto gap = juce::jmax (1, M::mul (bw, 0.08f));
    // Half of the unused width goes to the left, which centres the row. This row has no border, so
    // it starts at y 0 and uses the full height.
    const auto x0 = M::mul (w - (n + 1) * bw - n * gap, 0.5f);

    buttonRects.clearQuick();
    for (int i = 0; i <= n; ++i)
        buttonRects.add ({ x0 + i * (bw + gap), 0, bw, bounds.getHeight() });
}
