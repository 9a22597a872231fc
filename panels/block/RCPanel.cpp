/*
 * Creates one RCButton per entry of rowKinds, in that order. Lays them out as seven columns, each
 * 12% of the width, with gaps of 21% of a column between them. The whole group is centred
 * horizontally, with a 1-pixel margin above and below.
 */
#include "panels/block/RCPanel.h"
#include "panels/QoPanelMath.h"

RCPanel::RCPanel()
{
    for (auto kind : rowKinds)
        addAndMakeVisible (buttons.add (new RCButton (kind)));

    setOpaque (true);
}

RCPanel::~RCPanel() = default;

void RCPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (0));
}

void RCPanel::resized()
{
    updateLayout();

    // Guards against a layout that produced fewer cells than buttons.
    for (int i = 0; i < buttons.size() && i < cells.size(); ++i)
        buttons[i]->setBounds (cells[i]);
}

void RCPanel::updateLayout()
{
    using M = QoPanelMath;
    const juce::Rectangle<int> bounds (0, 0, getWidth(), getHeight());
    if (bounds == localBounds)
        return;

    localBounds = bounds;
    localBoundsF = bounds.toFloat();

    const auto w = M::max0 (M::mul (getWidth(), 0.12f));
    const auto gap = M::mul (w, 0.21f);
    // Centring: half of whatever width the seven columns and six gaps leave unused goes to the
    // left.
    auto x = M::mul (M::max0 (getWidth()) - 6 * gap - 7 * w, 0.5f);

    cells.clearQuick();
    for (int i = 0; i < 7; ++i)
    {
        cells.add ({ x, 1, w, M::max0 (getHeight() - 2) });
        x += w + gap;
    }
}
