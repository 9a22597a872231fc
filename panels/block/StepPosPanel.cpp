/*
 * Shows the step numbers 1 to 8 as labels, and moves a light component over the playing step with
 * a ComponentAnimator. setNumSteps hides the labels past the size index and lays the panel out
 * again. Each layout also places a rest area just off the left edge. setPlayingStep fades a
 * snapshot of the light out where it was, then moves the real light onto the step's cell. A
 * negative step sends the light to the rest area instead.
 */
#include "panels/block/StepPosPanel.h"
#include "panels/QoPanelMath.h"

StepPosPanel::StepPosPanel()
{
    for (int i = 0; i < numSteps; ++i)
    {
        auto* label = stepLabels.add (new juce::Label());
        addAndMakeVisible (label);
        label->setText (juce::String (i + 1), juce::dontSendNotification);
        label->setLookAndFeel (&look.get());
        label->setEditable (false);
        label->setJustificationType (juce::Justification::centred);
        label->setOpaque (true);
        label->setColour (juce::Label::backgroundColourId, palette->getColour (0));
        label->setColour (juce::Label::textColourId, juce::Colour (0xff808080));
    }

    addAndMakeVisible (light);
    // The light lets clicks through to the labels beneath it.
    light.setInterceptsMouseClicks (false, false);

    setOpaque (true);
}

StepPosPanel::~StepPosPanel()
{
    // Stops the animations without moving components to their final positions, since the panel is
    // going away.
    animator.cancelAllAnimations (false);

    for (auto* label : stepLabels)
        label->setLookAndFeel (nullptr);
}

void StepPosPanel::setNumSteps (int newSizeIndex)
{
    sizeIndex = juce::jlimit (0, numSteps - 1, newSizeIndex);

    for (int i = 0; i < numSteps; ++i)
    {
        const bool shown = i <= sizeIndex;
        stepLabels[i]->setEnabled (shown);
        stepLabels[i]->setVisible (shown);
    }

    resized();
}

void StepPosPanel::setPlayingStep (int step)
{
    // Jumps any running animation to its end, so a new step always starts from a settled light.
    animator.cancelAllAnimations (true);

    if (light.isShowing())
        animator.animateComponent (&light, light.getBounds(), 0.0f, 10, true, 1.0, 1.0);

    light.setVisible (false);

    juce::Rectangle<int> target;
    int milliseconds = 10;

    if (step >= 0)
        target = step < cells.size() ? cells[step] : juce::Rectangle<int>();
    else
    {
        target = restArea;
        // Going to rest takes 1 ms, compared with 10 ms between steps.
        milliseconds = 1;
    }

    animator.animateComponent (&light, target, 1.0f, milliseconds, false, 0.0, 0.0);
}

void StepPosPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (0));
}

void StepPosPanel::resized()
{
    updateLayout();

    for (int i = 0; i <= sizeIndex && i < cells.size(); ++i)
        stepLabels[i]->setBounds (cells[i]);
}

void StepPosPanel::updateLayout()
{
    using M = QoPanelMath;
    localBounds = { 0, 0, getWidth(), getHeight() };
    localBoundsF = localBounds.toFloat();

    // A 1-pixel border on each side, never below 0.
    innerArea = { 1, 1, M::max0 (getWidth() - 2), M::max0 (getHeight() - 2) };

    const auto n = sizeIndex;
    const auto w = M::max0 (M::mul (innerArea.getWidth(), M::stepWidthFactor (n)));
    const auto gap = juce::jmax (1, M::mul (w, 0.005f));
    // Centres the shown cells inside the border, as in the other step rows.
    auto x = 1 + M::mul (innerArea.getWidth() - (n + 1) * w - n * gap, 0.5f);

    cells.clearQuick();
    for (int i = 0; i <= n; ++i)
    {
        cells.add ({ x, 1, w, innerArea.getHeight() });
        x += w + gap;
    }

    // Spans x from -w - 1 to -1, fully left of the panel, so the light is out of sight at rest.
    restArea = { -w - 1, 1, w, innerArea.getHeight() };
}
