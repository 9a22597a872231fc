/*
 * Draws the flat combo boxes: a background with a one-pixel outline, plus two small triangles in
 * the arrow-button area pointing up and down. The label takes the left three quarters of the box,
 * in bold Medium type sized in points from the box height.
 */
#include "editor/QoCLAF_FlatMenu.h"

QoCLAF_FlatMenu::QoCLAF_FlatMenu() = default;
QoCLAF_FlatMenu::~QoCLAF_FlatMenu() = default;

void QoCLAF_FlatMenu::drawComboBox (juce::Graphics& g, int width, int height, bool,
                                   int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (0, 0, width, height, 1);

    const float bx = (float) buttonX, by = (float) buttonY, bw = (float) buttonW, bh = (float) buttonH;
    juce::Path arrows;
    // Each triangle spans the middle third of the button width: a 20 by 20 button at (80, 0) puts
    // the upper tip at (90, 5) with its base at y 9, running from about 86.6 to 93.4.
    arrows.addTriangle (bx + 0.5f * bw, by + 0.25f * bh, bx + 0.67f * bw, by + 0.45f * bh, bx + 0.33f * bw, by + 0.45f * bh);
    arrows.addTriangle (bx + 0.5f * bw, by + 0.75f * bh, bx + 0.67f * bw, by + 0.55f * bh, bx + 0.33f * bw, by + 0.55f * bh);

    // Arrows are drawn at 60% of the text alpha, or 30% when the box is disabled.
    g.setColour (box.findColour (juce::ComboBox::textColourId).withMultipliedAlpha (box.isEnabled() ? 0.6f : 0.3f));
    g.fillPath (arrows);
}

juce::Font QoCLAF_FlatMenu::getComboBoxFont (juce::ComboBox& box)
{
    // Point height is 0.6 of the box height, rounded: 30 gives 18; the jmax keeps a zero-height
    // box at a positive size.
    const float points = (float) juce::roundToInt (0.6f * (float) box.getHeight());
    return makeFont ("Medium", points, true).withPointHeight (juce::jmax (0.1f, points));
}

void QoCLAF_FlatMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const int w = box.getWidth();
    // The label starts 2 pixels in and is 75% of the width wide, e.g. 100 gives 2 to 77, leaving
    // the right side clear for the arrows.
    label.setBounds (2, 0, w - juce::roundToInt (0.25f * (float) w), box.getHeight());

    const auto font = getComboBoxFont (box);
    const auto justification = juce::Justification (juce::Justification::centredLeft);

    if (label.getFont() != font)
        label.setFont (font);
    if (label.getJustificationType() != justification)
        label.setJustificationType (justification);
    if (label.getMinimumHorizontalScale() != 0.1f)
        label.setMinimumHorizontalScale (0.1f);
}
