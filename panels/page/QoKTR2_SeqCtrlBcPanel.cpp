/*
 * Lays out the sequencer page's control column. updateLayout splits the height into a settings
 * area on top and a chainer area at the bottom, resized places the two child panels inside those
 * areas, and paint draws a dashed grey separator along the chainer area's top edge.
 */
#include "panels/page/QoKTR2_SeqCtrlBcPanel.h"
#include "panels/QoPanelMath.h"

QoKTR2_SeqCtrlBcPanel::QoKTR2_SeqCtrlBcPanel()
{
    addAndMakeVisible (settingsSection);
    addAndMakeVisible (chainerPanel);
    setOpaque (true);
}

QoKTR2_SeqCtrlBcPanel::~QoKTR2_SeqCtrlBcPanel() = default;

void QoKTR2_SeqCtrlBcPanel::attach (juce::AudioProcessorValueTreeState& state)
{
    settingsSection.attach (state);
    chainerPanel.attach (state);
}

void QoKTR2_SeqCtrlBcPanel::setScaleNoteNames (const juce::StringArray& names)
{
    settingsSection.setScaleNoteNames (names);
}

void QoKTR2_SeqCtrlBcPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (9));

    const auto line = juce::Line<float> ((float) chainerArea.getX(), (float) chainerArea.getY(),
                                         (float) chainerArea.getRight(), (float) chainerArea.getY());
    // Dash and gap lengths scale with the width: a 500-pixel chainer area gives 20-pixel dashes. A
    // zero width gives a zero dash, and the check below then skips drawing.
    const float dash = 0.04f * (float) chainerArea.getWidth();
    const float dashes[] = { dash, dash };

    g.setColour (juce::Colour (0xff808080));
    if (dash > 0.0f)
        g.drawDashedLine (line, dashes, 2, 1.0f);
}

void QoKTR2_SeqCtrlBcPanel::resized()
{
    updateLayout();

    auto settings = settingsArea;
    // Takes a small fraction off the bottom of the settings area, so the section stops just short
    // of the separator.
    settings.setHeight (QoPanelMath::max0 (settings.getHeight() - QoPanelMath::mul (settings.getHeight(), 0.01f)));
    settingsSection.setBounds (settings);

    const auto h = chainerArea.getHeight();
    // The chainer panel starts one pixel below the area's top, leaving uncovered the row where
    // paint draws the dashed line; jmin keeps a zero-height area from being shifted.
    chainerPanel.setBounds (chainerArea.getX(), chainerArea.getY() + juce::jmin (1, h),
                            chainerArea.getWidth(), QoPanelMath::max0 (h - 1));
}

void QoKTR2_SeqCtrlBcPanel::updateLayout()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const juce::Rectangle<int> bounds (0, 0, w, h);

    // resized calls this on every resize, so an unchanged size returns early and keeps the areas
    // already computed.
    if (bounds == localBounds)
        return;

    localBounds = bounds;
    localBoundsF = bounds.toFloat();

    // The chainer area takes about 43 percent of the height: at h = 400 it is about 172 high and
    // the settings area gets the rest. jmin keeps it from exceeding the whole height.
    const auto d = juce::jmin (h, QoPanelMath::mul (h, 0.43f));
    chainerArea = { 0, h - d, w, d };
    settingsArea = { 0, 0, w, h - d };
}
