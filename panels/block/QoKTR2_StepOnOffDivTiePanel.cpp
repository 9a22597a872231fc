/*
 * Stacks two step rows, on/off above tie, inside a framed box, and passes attach and setNumSteps
 * to both rows. The layout gives each row 45% of the height with a 5% gap between them and centres
 * the pair vertically.
 */
#include "panels/block/QoKTR2_StepOnOffDivTiePanel.h"
#include "panels/QoPanelMath.h"

QoKTR2_StepOnOffDivTiePanel::QoKTR2_StepOnOffDivTiePanel()
{
    addAndMakeVisible (onOffRow);
    addAndMakeVisible (tieRow);
    setOpaque (true);
}

QoKTR2_StepOnOffDivTiePanel::~QoKTR2_StepOnOffDivTiePanel() = default;

void QoKTR2_StepOnOffDivTiePanel::attach (juce::AudioProcessorValueTreeState& state,
                                          const juce::String& onOffPrefix, const juce::String& tiePrefix)
{
    onOffRow.attach (state, onOffPrefix);
    tieRow.attach (state, tiePrefix);
}

void QoKTR2_StepOnOffDivTiePanel::setNumSteps (int sizeIndex)
{
    onOffRow.setNumSteps (sizeIndex);
    tieRow.setNumSteps (sizeIndex);
}

void QoKTR2_StepOnOffDivTiePanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (0));
    // The frame uses palette colour 3 at 0x59 alpha, the same alpha as the slider rows use.
    g.setColour (palette->getColour (3).withAlpha ((juce::uint8) 0x59));
    g.strokePath (frame, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void QoKTR2_StepOnOffDivTiePanel::resized()
{
    updateLayout();
    onOffRow.setBounds (onOffArea);
    tieRow.setBounds (tieArea);
}

void QoKTR2_StepOnOffDivTiePanel::updateLayout()
{
    using M = QoPanelMath;
    const auto w = getWidth();
    const auto h = getHeight();
    localBounds = { 0, 0, w, h };
    localBoundsF = localBounds.toFloat();

    const auto rowH = M::mul (h, 0.45f);
    const auto gap = M::mul (h, 0.05f);
    // For h = 100: rowH = 45, gap = 5 and top = (int) 2.5 = 2, so the rows sit at y 3 and y 53,
    // each 43 high.
    const auto top = M::mul (h - 2 * rowH - gap, 0.5f);
    // A row under 3 pixels high is shown with zero height rather than a negative one.
    const auto shownH = rowH < 3 ? 0 : rowH - 2;

    onOffArea = { 0, top + 1, w, shownH };
    tieArea = { 0, top + rowH + gap + 1, w, shownH };

    frame.clear();
    // The frame is inset one pixel on every side, and its size never goes negative.
    frame.addRectangle (1.0f, 1.0f, (float) M::max0 (w - 2), (float) M::max0 (h - 2));
}
