/*
 * Keeps a strip of 64 step numbers aligned with the grid's columns and moves an LED over the
 * number of the chainer step that is playing. The LED follows a juce::Value that bindPlayingStep
 * points at the editor's step value. Each change is coalesced through the async updater and
 * handled on the message thread by handleAsyncUpdate, which animates the LED. updateLayout lays
 * out the grid first and reads its first cell to place the numbers, so the labels follow whatever
 * column width the grid chose.
 */
#include "panels/chainer/QoKTR2_BcGridSeqPanel.h"
#include "panels/QoPanelMath.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"

QoKTR2_BcGridSeqPanel::QoKTR2_BcGridSeqPanel()
{
    addAndMakeVisible (grid);

    for (int i = 0; i < numSteps; ++i)
    {
        auto& label = stepLabels[i];
        label.setText (juce::String (i + 1), juce::dontSendNotification);
        addAndMakeVisible (label);
        label.setLookAndFeel (&labelLook.get());
        label.setOpaque (true);
        label.setEditable (false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::backgroundColourId, juce::Colour (0xff303030));
        label.setColour (juce::Label::textColourId, juce::Colour (0xff707070));
    }

    // Last, so it lies above the step numbers.
    addAndMakeVisible (led);

    setOpaque (true);

    juce::Component::SafePointer<QoKTR2_BcGridSeqPanel> safeThis (this);
    // During construction the page has no parent yet, so bindPlayingStep would find no editor; the
    // binding runs bindDelayMs later instead. The SafePointer becomes null if the page is deleted
    // before the timer fires.
    juce::Timer::callAfterDelay (bindDelayMs, [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->bindPlayingStep();
    });
}

QoKTR2_BcGridSeqPanel::~QoKTR2_BcGridSeqPanel()
{
    // The queued update and the listener are removed first so no callback reaches the page during
    // teardown. Animations are cancelled without moving components to their final positions.
    cancelPendingUpdate();
    playingStep.removeListener (this);
    ledAnimator.cancelAllAnimations (false);

    for (auto& label : stepLabels)
        label.setLookAndFeel (nullptr);
}

void QoKTR2_BcGridSeqPanel::attach (juce::AudioProcessorValueTreeState& state)
{
    grid.attach (state);
}

void QoKTR2_BcGridSeqPanel::bindPlayingStep()
{
    if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
    {
        // The listener is removed and then re-added around referTo, so a repeated call leaves a
        // single registration.
        playingStep.removeListener (this);
        playingStep.referTo (editor->getChainerStepValue());
        playingStep.addListener (this);
    }
}

//==============================================================================
void QoKTR2_BcGridSeqPanel::valueChanged (juce::Value&)
{
    // Cancelling and then triggering means a burst of changes produces one handleAsyncUpdate,
    // which reads the latest value.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void QoKTR2_BcGridSeqPanel::handleAsyncUpdate()
{
    // The engine publishes 0..63, and -1 while stopped or with the chainer off.
    const int step = (int) playingStep.getValue();

    // Passing true makes any running animation jump to its end before the next one starts.
    ledAnimator.cancelAllAnimations (true);

    if (led.isShowing())
    {
        // A proxy fades out at the old spot over 10 ms while the real LED is hidden and moved.
        ledAnimator.animateComponent (&led, led.getBounds(), 0.0f, 10, true, 1.0, 1.0);
        led.setVisible (false);
    }

    // Before the first layout there is no target, so the LED stays hidden.
    if (stepNumberRects.isEmpty())
        return;

    juce::Rectangle<int> target;
    int duration = 0;

    if (step < 0)
    {
        const auto& first = stepNumberRects.getReference (0);
        // While stopped, the LED slides over 10 ms to x 0 at the first number's height and size.
        target = { 0, first.getY(), first.getWidth(), first.getHeight() };
        duration = 10;
    }
    else
    {
        // A step of 70, for example, is clamped to 63, the last number. A step of 5 lands over the
        // label "6".
        target = stepNumberRects[juce::jmin (step, numSteps - 1)];
    }

    // For a playing step the duration is 0, so the LED jumps straight to its target.
    ledAnimator.animateComponent (&led, target, 1.0f, duration, false, 0.0, 0.0);
}

//==============================================================================
void QoKTR2_BcGridSeqPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (9));
}

void QoKTR2_BcGridSeqPanel::updateLayout()
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (localBounds == juce::Rectangle<int> (0, 0, w, h) && ! stepNumberRects.isEmpty())
        return;

    localBounds = { 0, 0, w, h };
    localBoundsF = localBounds.toFloat();

    pageArea = { 0, 0, w, QoPanelMath::max0 (h - 2) };
    // The strip's height never exceeds the page height minus 2.
    const auto a = juce::jmin (QoPanelMath::max0 (h - 2), QoPanelMath::mul (w, 0.0128f));
    topStrip = { 0, 0, w, a };

    // The grid's cells follow from its own size, so it is laid out first.
    grid.setBounds (0, a, w, QoPanelMath::max0 (h - 2 - a));

    stepNumberRects.clearQuick();

    // If the grid has no cells yet, the rectangles start at x 1 and are 1 px wide.
    juce::Rectangle<int> r (1, 0, 1, a);
    if (! grid.cellRects.isEmpty())
    {
        const auto& cell = grid.cellRects.getReference (0);
        r = { cell.getX(), 0, cell.getWidth(), a };
    }

    for (int i = 0; i < numSteps; ++i)
    {
        stepNumberRects.add (r);
        // Each rectangle starts at the previous one's right edge with the cell's width. This
        // equals the grid's column spacing, so number i sits over column i.
        r.setX (r.getRight());
    }
}

void QoKTR2_BcGridSeqPanel::resized()
{
    updateLayout();

    grid.setBounds (0, topStrip.getHeight(), getWidth(), QoPanelMath::max0 (getHeight() - 2 - topStrip.getHeight()));

    // stepNumberRects always holds 64 entries after updateLayout, one per label.
    for (int i = 0; i < numSteps; ++i)
        stepLabels[i].setBounds (stepNumberRects[i]);
}
