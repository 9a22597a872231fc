/*
 * Lays out one sequencer block's panel: a control strip, a row of step positions, the slider rows,
 * a toggle row and a lock row. attach binds every row to parameters named "blk" plus the block
 * number plus a suffix. setNumSteps, setMouseWheelControl and setPlayingStep pass their values on
 * to the rows that take them. updateLayout stacks the areas top to bottom from fractions of the
 * panel's size, and resized assigns them.
 */
#include "panels/page/QoKTR2_SeqBlockUnitPanel.h"
#include "panels/QoPanelMath.h"

QoKTR2_SeqBlockUnitPanel::QoKTR2_SeqBlockUnitPanel (int block)
    : blockIndex (block), controlStrip (block)
{
    addAndMakeVisible (controlStrip);
    addAndMakeVisible (toggleHolder);
    addAndMakeVisible (stepPositions);
    addAndMakeVisible (lockRow);

    // The OwnedArray owns each row, and add returns the row so it can be made visible in the same
    // step.
    for (int k = 0; k < numSliderRows; ++k)
        addAndMakeVisible (sliderRows.add (new QoKTR2_MSliderPanel (k)));

    setOpaque (true);
}

QoKTR2_SeqBlockUnitPanel::~QoKTR2_SeqBlockUnitPanel()
{
    // The control strip's size menu calls back into this panel.
    controlStrip.sizeMenu.onChange = nullptr;
}

void QoKTR2_SeqBlockUnitPanel::attach (juce::AudioProcessorValueTreeState& state)
{
    // The block number is one-based, so block index 2 gives the prefix "blk3".
    const auto prefix = "blk" + juce::String (blockIndex + 1);

    controlStrip.attach (state);
    toggleHolder.attach (state, prefix + "_onoff_stp", prefix + "_tie_stp");

    // The loop stops at the shorter of the two arrays, so a row without a suffix stays unbound.
    for (int k = 0; k < sliderRows.size() && k < rowSuffixes.size(); ++k)
        sliderRows[k]->attach (state, prefix + rowSuffixes[k]);

    lockRow.attach (state, prefix + "_lock_stp");
}

void QoKTR2_SeqBlockUnitPanel::setNumSteps (int sizeIndex)
{
    for (auto* row : sliderRows)
        row->setNumSteps (sizeIndex);

    toggleHolder.setNumSteps (sizeIndex);
    stepPositions.setNumSteps (sizeIndex);
    lockRow.setNumSteps (sizeIndex);
}

void QoKTR2_SeqBlockUnitPanel::setMouseWheelControl (bool on)
{
    for (auto* row : sliderRows)
        row->setMouseWheelControl (on);
}

void QoKTR2_SeqBlockUnitPanel::setScaleNoteNames (const juce::StringArray& names)
{
    // Only the first row, laid out as the pitch row, receives the note names.
    if (! sliderRows.isEmpty())
        sliderRows[0]->setScaleNoteNames (names);
}

void QoKTR2_SeqBlockUnitPanel::setPlayingStep (int step)
{
    // Only the step-position row shows the playing step.
    stepPositions.setPlayingStep (step);
}

void QoKTR2_SeqBlockUnitPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (0));
}

void QoKTR2_SeqBlockUnitPanel::resized()
{
    updateLayout();

    controlStrip.setBounds (controlArea);
    stepPositions.setBounds (positionArea);
    toggleHolder.setBounds (toggleArea);
    lockRow.setBounds (lockArea);

    for (int k = 0; k < rowAreas.size() && k < sliderRows.size(); ++k)
        sliderRows[k]->setBounds (rowAreas[k]);
}

void QoKTR2_SeqBlockUnitPanel::updateLayout()
{
    using M = QoPanelMath;
    const auto w = getWidth();
    const auto h = getHeight();
    const juce::Rectangle<int> bounds (0, 0, w, h);

    // An unchanged size keeps the current layout.
    if (bounds == localBounds)
        return;

    localBounds = bounds;
    localBoundsF = bounds.toFloat();

    const auto dx = M::mul (w, 0.015f);
    const auto dy = M::mul (h, 0.015f);

    // The control strip is inset by 1.5% of the width and height and takes 12.5% of the height.
    controlArea = { dx, dy, M::max0 (w - 2 * dx), M::max0 (M::mul (h, 0.125f)) };
    const auto gap = M::mul (controlArea.getHeight(), 0.05f);
    const auto ch = controlArea.getHeight();

    positionArea = { controlArea.getX(), controlArea.getBottom() + gap, controlArea.getWidth(), M::max0 (M::mul (ch, 0.16f)) };

    rowAreas.clearQuick();
    // The first slider row is as tall as the control strip and further inset by dx on both sides.
    const juce::Rectangle<int> pitchRow (controlArea.getX() + dx, positionArea.getBottom() + gap,
                                         M::max0 (controlArea.getWidth() - 2 * dx), ch);
    rowAreas.add (pitchRow);

    // The toggle row sits between the first and second slider rows, at 41% of the control strip's
    // height.
    toggleArea = { pitchRow.getX(), pitchRow.getBottom() + gap, pitchRow.getWidth(), M::max0 (M::mul (ch, 0.41f)) };

    // The second slider row is 70% as tall as the first, and the rows after it are as tall as the
    // first.
    rowAreas.add ({ pitchRow.getX(), toggleArea.getBottom() + gap, pitchRow.getWidth(),
                    M::max0 (M::mul (pitchRow.getHeight(), 0.7f)) });

    for (int k = 2; k < numSliderRows; ++k)
        rowAreas.add ({ pitchRow.getX(), rowAreas.getLast().getBottom() + gap, pitchRow.getWidth(), pitchRow.getHeight() });

    lockArea = { positionArea.getX(), rowAreas.getLast().getBottom() + gap, positionArea.getWidth(),
                 M::max0 (M::mul (positionArea.getHeight(), 1.25f)) };

    // The lock row is clipped to end at h - 1. For example, with h 400 and the lock row at y 390
    // with height 20, the height becomes 9. If its top starts below h - 1, it moves to h - 1 with
    // a height of 0.
    if (lockArea.getBottom() >= h - 1)
    {
        lockArea.setY (juce::jmin (lockArea.getY(), h - 1));
        lockArea.setHeight ((h - 1) - lockArea.getY());
    }
}
