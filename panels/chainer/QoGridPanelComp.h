#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include "editor/QoKTR2_GuiBase.h"
#include "editor/QoCLAF_GridSlider.h"

// The block-chainer grid: 64 columns of 10 cells, one column per chainer step,
// each a vertical bar slider bound to the step's block parameter
// ("bc_stpblk1".."bc_stpblk64"). The columns take no mouse events: the grid
// receives them and sets the column under the pointer to the cell under the
// pointer, so one drag paints every column it crosses. A press opens one undo
// step that holds everything its drag paints.
class QoGridPanelComp : public QoKTR2_GuiBase,
                        public juce::SettableTooltipClient
{
public:
    static constexpr int numColumns = 64;
    static constexpr int numRows = 10;

    // A column: its value stays within 0..9 when set by dragging or the wheel.
    class GridSlider : public juce::Slider
    {
    public:
        GridSlider() = default;
        double snapValue (double attemptedValue, DragMode) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GridSlider)
    };

    QoGridPanelComp();
    ~QoGridPanelComp() override;

    // Binds column i to "bc_stpblk" + (i + 1).
    void attach (juce::AudioProcessorValueTreeState& state);
    // Columns 0..count-1 are enabled, the others disabled (all stay visible).
    void setNumEnabledSteps (int count);

    // The column whose rectangle holds the grid point, clamping x to the first
    // column (so a point left of the grid picks it); -1 right of the last one.
    int columnAt (int x, bool clampToFirst) const;
    // The value of the cell of column `column` under the grid's y position:
    // 9 for the top row, 0 for the bottom row, rows beyond either end clamped.
    int valueAt (int column, int y) const;
    int getCellHeight() const noexcept   { return cellHeight; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void updateLayout() override;

    juce::SharedResourcePointer<QoCLAF_GridSlider> gridLook;
    juce::Array<juce::Rectangle<int>> cellRects;     // 640, column by column, each from the top
    juce::Array<juce::Rectangle<int>> columnRects;   // 64
    GridSlider sliders[numColumns];
    juce::OwnedArray<juce::SliderParameterAttachment> attachments;

private:
    // Paints the column under the pointer while a button is held.
    void paintAt (const juce::MouseEvent& e);

    int cellHeight = 0;
    juce::AudioProcessorValueTreeState* boundState = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoGridPanelComp)
};
