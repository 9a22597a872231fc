/*
 * Turns pointer input over a 64 by 10 cell grid into step values. columnAt and valueAt map a grid
 * point to a column and a 0..9 value, and paintAt writes that value into the column's slider,
 * whose attachment passes it on to the parameter. The sliders ignore the mouse, so every press,
 * drag, hover and double-click reaches the grid's own handlers first. updateLayout builds the
 * columnRects and cellRects that the hit tests and resized rely on, so until the first layout both
 * hit tests return -1. mouseDown hands the undo step the state stored by attach, which is null if
 * attach has not run.
 */
#include "panels/chainer/QoGridPanelComp.h"
#include "panels/QoPanelMath.h"
#include "panels/QoUndoStep.h"
#include "panels/chainer/QoKTR2_BcMainPanel.h"
#include <cmath>

// Drag and wheel input is clamped to 0..9 here, so those paths stop at 9 even though the range set
// in the constructor reaches 9.9.
double QoGridPanelComp::GridSlider::snapValue (double attemptedValue, DragMode)
{
    return juce::jlimit (0.0, 9.0, attemptedValue);
}

QoGridPanelComp::QoGridPanelComp()
{
    setTooltip ("Step SEQ Block  :  sets the seq block index of each step,  '1~8' = seq block index, "
                "'R' = random trigger,  'X' = nothing is triggered");

    for (auto& slider : sliders)
    {
        addAndMakeVisible (slider);
        slider.setLookAndFeel (&gridLook.get());
        slider.setSliderStyle (juce::Slider::LinearBarVertical);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        slider.setRange (0.0, 9.9, 1.0);
        slider.setOpaque (true);
        slider.setInterceptsMouseClicks (false, false);
        // The background and track use palette entries 9 and 0, and paint fills the grid with the
        // same entry 9, so the gaps between columns match the empty cells.
        slider.setColour (juce::Slider::backgroundColourId, palette->getColour (9));
        slider.setColour (juce::Slider::trackColourId, palette->getColour (0));
        slider.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff505050));
        slider.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff202020));
    }

    setOpaque (true);
}

QoGridPanelComp::~QoGridPanelComp()
{
    // Every column is detached from its parameter before the look-and-feel pointers the
    // constructor set are cleared.
    attachments.clear();

    for (auto& slider : sliders)
        slider.setLookAndFeel (nullptr);
}

void QoGridPanelComp::attach (juce::AudioProcessorValueTreeState& state)
{
    boundState = &state;
    // If a parameter is missing, its column is left unbound and the array holds fewer than 64
    // entries, so an attachment's index need not match its column.
    attachments.clear();

    // Bound without the undo manager: a press opens the undo step, and every
    // column its drag paints is written into it.
    for (int i = 0; i < numColumns; ++i)
        if (auto* parameter = state.getParameter ("bc_stpblk" + juce::String (i + 1)))
            attachments.add (new juce::SliderParameterAttachment (*parameter, sliders[i], nullptr));
}

void QoGridPanelComp::setNumEnabledSteps (int count)
{
    // A count of 0 or less disables every column, and a count of 64 or more enables them all.
    for (int i = 0; i < numColumns; ++i)
        sliders[i].setEnabled (i < count);
}

//==============================================================================
int QoGridPanelComp::columnAt (int x, bool clampToFirst) const
{
    if (columnRects.isEmpty())
        return -1;

    // Only the double-click passes false, so a double-click left of the grid hits no column.
    if (clampToFirst)
        x = juce::jmax (x, columnRects.getReference (0).getX());

    // The probe sits at half the grid's height, so only x decides the column.
    const juce::Point<int> p (x, getHeight() / 2);

    for (int i = 0; i < columnRects.size(); ++i)
        if (columnRects.getReference (i).contains (p))
            return i;

    return -1;
}

int QoGridPanelComp::valueAt (int column, int y) const
{
    if (! juce::isPositiveAndBelow (column, columnRects.size()) || cellHeight <= 0)
        return -1;

    // Example with cellHeight 20: fromTop 45 gives row 2 and value 10 - 1 - 2 = 7, while fromTop
    // -5 floors to row -1 and clamps to 9.
    const auto fromTop = y - columnRects.getReference (column).getY();
    const auto row = (int) std::floor ((double) fromTop / (double) cellHeight);
    return juce::jlimit (0, numRows - 1, numRows - 1 - row);
}

void QoGridPanelComp::paintAt (const juce::MouseEvent& e)
{
    // Hover events without a held button do nothing, so move, enter and exit only paint during a
    // press.
    if (! e.mods.isAnyMouseButtonDown())
        return;

    const auto column = columnAt (e.x, true);
    if (column < 0)
        return;

    auto& slider = sliders[column];
    const auto value = valueAt (column, e.y);

    // A column beyond the chainer's size cannot be painted.
    if (! slider.isEnabled() || value < 0 || slider.getValue() == (double) value)
        return;

    // Each column's change is one gesture for the host.
    juce::Slider::ScopedDragNotification gesture (slider);
    // Because an unchanged value returns early, no empty gesture is sent. sendNotificationSync
    // makes the attachment write the parameter while the gesture is still open, and the gesture
    // closes when it leaves scope.
    slider.setValue (value, juce::sendNotificationSync);
}

// These three route hover events into paintAt.
void QoGridPanelComp::mouseMove (const juce::MouseEvent& e)    { paintAt (e); }
void QoGridPanelComp::mouseEnter (const juce::MouseEvent& e)   { paintAt (e); }
void QoGridPanelComp::mouseExit (const juce::MouseEvent& e)    { paintAt (e); }
void QoGridPanelComp::mouseDown (const juce::MouseEvent& e)
{
    // The undo step opens before the first paint, so the cell under the press belongs to it.
    QoUndoStep::begin (boundState);
    paintAt (e);
}

void QoGridPanelComp::mouseDrag (const juce::MouseEvent& e)
{
    // The raw event goes to the enclosing chainer panel, which converts it to viewport coordinates
    // for auto-scroll. Outside such a panel the drag only paints.
    if (auto* chainerPanel = findParentComponentOfClass<QoKTR2_BcMainPanel>())
        chainerPanel->mouseDrag (e);

    paintAt (e);
}

void QoGridPanelComp::mouseUp (const juce::MouseEvent&)
{
    // The release paints nothing: the press and the drags already did.
}

void QoGridPanelComp::mouseDoubleClick (const juce::MouseEvent& e)
{
    const auto column = columnAt (e.x, false);
    // An undo step opens even when the double-click hits no column.
    QoUndoStep::begin (boundState);

    // Through the attachment this sets the step to its parameter's default.
    if (column >= 0)
        sliders[column].mouseDoubleClick (e);
}

//==============================================================================
void QoGridPanelComp::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (9));
}

void QoGridPanelComp::updateLayout()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // An unchanged size with rectangles already built keeps the current layout.
    if (localBounds == juce::Rectangle<int> (0, 0, w, h) && ! columnRects.isEmpty())
        return;

    localBounds = { 0, 0, w, h };
    localBoundsF = localBounds.toFloat();

    const auto innerW = QoPanelMath::max0 (w - 2);
    const auto innerH = QoPanelMath::max0 (h - 2);

    auto ch = QoPanelMath::max0 (QoPanelMath::mul (innerH, 0.098f));
    // The cell height shrinks one pixel at a time until ten rows fit strictly inside h. For
    // example, ch 10 with h 100 gives 10 * 10 >= 100, so ch becomes 9.
    while (ch > 0 && numRows * ch >= h)
        --ch;

    auto cw = QoPanelMath::max0 (QoPanelMath::mul (innerW, 0.0158f));
    while (cw > 0 && numColumns * cw >= w)
        --cw;

    // valueAt uses this value, and so does the main panel when it sizes its row labels.
    cellHeight = ch;

    // The first column starts at least 2 px from the left edge.
    const auto firstX = 1 + juce::jmax (1, QoPanelMath::mul (innerW, 0.003f));
    // The rows are centred vertically in the inner height, one pixel below the border.
    const auto firstY = 1 + (int) ((float) (innerH - numRows * ch) * 0.5f);

    cellRects.clearQuick();
    columnRects.clearQuick();

    // cellRects is filled column by column, so the cell at column i and row j is at index i * 10 +
    // j. For example, column 2 row 3 is index 23.
    for (int i = 0; i < numColumns; ++i)
    {
        const auto x = firstX + i * cw;
        columnRects.add ({ x, firstY, cw, numRows * ch });

        for (int j = 0; j < numRows; ++j)
            cellRects.add ({ x, firstY + j * ch, cw, ch });
    }
}

void QoGridPanelComp::resized()
{
    updateLayout();

    // Each slider covers its column exactly, so its bar is drawn over that column's cells.
    for (int i = 0; i < numColumns; ++i)
        sliders[i].setBounds (columnRects[i]);
}
