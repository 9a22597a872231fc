/*
 * Stacks the five settings panels in one column under a title. attach and setScaleNoteNames only
 * forward to the child panels. updateLayout fills sectionRects from top to bottom, and paint
 * outlines each one in one pixel. resized then places each child one pixel inside its outline so
 * the line stays visible.
 */
#include "panels/settings/QoKTR2_SeqCtrlPanel.h"
#include "panels/QoPanelMath.h"

namespace
{
    int part (int v, float f)   { return QoPanelMath::mul (v, f); }
}

QoKTR2_SeqCtrlPanel::QoKTR2_SeqCtrlPanel()
{
    addAndMakeVisible (titleLabel);
    titleLabel.setText ("SEQ  Settings", juce::dontSendNotification);
    titleLabel.setLookAndFeel (&labelLook.get());
    titleLabel.setOpaque (true);
    titleLabel.setEditable (false, false);
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xff303030));
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xffbbbbbb));

    addAndMakeVisible (scalePanel);
    addAndMakeVisible (octSwingPanel);
    addAndMakeVisible (transposer);
    addAndMakeVisible (midiTrigPanel);
    addAndMakeVisible (rndRangePanel);

    setOpaque (true);
}

QoKTR2_SeqCtrlPanel::~QoKTR2_SeqCtrlPanel()
{
    titleLabel.setLookAndFeel (nullptr);
}

void QoKTR2_SeqCtrlPanel::attach (juce::AudioProcessorValueTreeState& state)
{
    scalePanel.attach (state);
    octSwingPanel.attach (state);
    transposer.attach (state);
    midiTrigPanel.attach (state);
    rndRangePanel.attach (state);
}

void QoKTR2_SeqCtrlPanel::setScaleNoteNames (const juce::StringArray& names)
{
    scalePanel.setScaleNoteNames (names);
}

void QoKTR2_SeqCtrlPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (9));

    g.setColour (juce::Colour (0xff686868));
    for (const auto& r : sectionRects)
        g.drawRect (r.toFloat(), 1.0f);
}

void QoKTR2_SeqCtrlPanel::updateLayout()
{
    if (! takeNewLocalBounds())
        return;

    const int w = localBounds.getWidth();
    const int h = localBounds.getHeight();

    const int f = part (w, 0.2f);
    // The title is centred, with 20% of the width left free on each side.
    titleRect = { f, part (h, 0.018f), juce::jmax (0, w - 2 * f), part (h, 0.043f) };

    const int dx = part (w, 0.03f);
    const int top = titleRect.getBottom() + juce::jmax (1, part (titleRect.getHeight(), 0.5f));
    const int columnY = juce::jmin (h, top);
    const int columnH = juce::jmax (0, h - top);
    const int columnX = dx;
    const int columnW = juce::jmax (0, w - 2 * dx);

    const int h0 = part (columnH, 0.25f);
    // u is 6% of the scaler's height, and at least one pixel; it is the gap between sections.
    const int u = juce::jmax (1, part (h0, 0.06f));

    sectionRects.clearQuick();
    sectionRects.add ({ columnX, columnY, columnW, h0 });
    // The next three sections are fixed fractions of the scaler's height. With columnH 800, h0 is
    // 200, u about 12, and the sections about 126, 194 and 80 high.
    for (float f2 : { 0.63f, 0.97f, 0.4f })
        sectionRects.add ({ columnX, sectionRects.getLast().getBottom() + u, columnW, part (h0, f2) });

    const int t = sectionRects.getLast().getBottom() + u;
    const int bottom = h - 2 * u;
    // The last section takes what is left, down to 2u above the bottom, and shrinks to zero height
    // rather than going negative.
    sectionRects.add ({ columnX, juce::jmin (bottom, t), columnW, juce::jmax (0, bottom - t) });
}

void QoKTR2_SeqCtrlPanel::resized()
{
    updateLayout();
    titleLabel.setBounds (titleRect);

    // Same order as sectionRects; the 1 + 3 + 1 rectangles match numSections.
    juce::Component* panels[numSections] = { &scalePanel, &octSwingPanel, &transposer, &midiTrigPanel, &rndRangePanel };
    for (int i = 0; i < numSections; ++i)
    {
        const auto& r = sectionRects.getReference (i);
        panels[i]->setBounds (r.getX() + 1, r.getY() + 1, juce::jmax (0, r.getWidth() - 2), juce::jmax (0, r.getHeight() - 2));
    }
}
