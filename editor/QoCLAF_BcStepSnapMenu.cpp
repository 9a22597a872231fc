/*
 * Draws the step-snapshot combo boxes and their pop-up menus. The box paints only its background
 * colour, and its label fills the whole box with centred bold text sized from the box's height.
 * Menu items draw a one-pixel separator line, a highlight band, a square icon or tick column on
 * the left, and the item text in bold beside it. Sub-menu arrows and shortcut text are ignored.
 */
#include "editor/QoCLAF_BcStepSnapMenu.h"

QoCLAF_BcStepSnapMenu::QoCLAF_BcStepSnapMenu() = default;
QoCLAF_BcStepSnapMenu::~QoCLAF_BcStepSnapMenu() = default;

void QoCLAF_BcStepSnapMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                              bool isSeparator, bool isActive, bool isHighlighted, bool isTicked,
                                              bool, const juce::String& text, const juce::String&,
                                              const juce::Drawable* icon, const juce::Colour* textColourToUse)
{
    // Separators and highlighted items take their colours from the desktop's default look rather
    // than this one; ordinary item text uses this look's colour.
    auto& defaultLook = juce::LookAndFeel::getDefaultLookAndFeel();

    if (isSeparator)
    {
        juce::Rectangle<int> r (area.getX() + 5, area.getY(), juce::jmax (0, area.getWidth() - 10), area.getHeight());
        // Drops about half the height so the one-pixel line sits in the middle row: height 9 gives
        // 4.5 - 0.5 = 4 rows removed, so the line is drawn at y + 4.
        r.removeFromTop (juce::jmin (juce::roundToInt (0.5f * (float) area.getHeight() - 0.5f), area.getHeight()));

        // An alpha of 76 out of 255 draws the line at roughly 30% of the text colour.
        g.setColour (defaultLook.findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 76));
        g.fillRect (r.removeFromTop (juce::jmin (1, r.getHeight())));
        return;
    }

    const auto textColour = textColourToUse != nullptr ? *textColourToUse : findColour (juce::PopupMenu::textColourId);

    juce::Rectangle<int> r (area.getX() + 1, area.getY() + 1,
                            juce::jmax (0, area.getWidth() - 2), juce::jmax (0, area.getHeight() - 2));

    if (isHighlighted && isActive)
    {
        g.setColour (defaultLook.findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (defaultLook.findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        // Inactive items are drawn at half their alpha.
        g.setColour (textColour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    // Side margin is a twentieth of the width, capped at 5: width 60 gives 3, width 200 gives 5.
    const int side = juce::jmin (5, area.getWidth() / 20);
    r = juce::Rectangle<int> (r.getX() + side, r.getY(), juce::jmax (0, r.getWidth() - 2 * side), r.getHeight());

    // The height asked for always exceeds the inner rectangle, so the clamp wins: an item 20 high
    // gives 26, clamped to 18.
    int fontHeight = (int) (1.3f * (float) area.getHeight());
    if (fontHeight > r.getHeight())
        fontHeight = r.getHeight();
    g.setFont (makeFont ("Bold", (float) fontHeight, true));

    // The icon column is a square as tall as the row, taken from the left, and the text uses what
    // remains.
    const auto iconArea = r.removeFromLeft (juce::jmin (r.getWidth(), r.getHeight())).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }
    else if (isTicked)
    {
        // The tick is scaled into the icon square with a fifth of its width trimmed on each side;
        // an empty area is skipped so no scale to zero size is applied.
        const auto tick = getTickShape (1.0f);
        const auto tickArea = iconArea.reduced (iconArea.getWidth() / 5.0f, 0.0f);
        if (! tickArea.isEmpty())
            g.fillPath (tick, tick.getTransformToScaleToFit (tickArea, true));
    }

    g.drawFittedText (text, r.withTrimmedRight (juce::jmin (3, r.getWidth())), juce::Justification::centredLeft, 1);
}

void QoCLAF_BcStepSnapMenu::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int, juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));
}

juce::Font QoCLAF_BcStepSnapMenu::getComboBoxFont (juce::ComboBox& box)
{
    // Font height is the box height times 0.99, rounded: a box 24 high gives 23.76, which becomes
    // 24.
    return makeFont ("SemiBold", (float) juce::roundToInt (0.99f * (float) box.getHeight()), true);
}

void QoCLAF_BcStepSnapMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // Each setter runs only when its value differs, so repeated layout passes leave an unchanged
    // label alone.
    label.setBounds (0, 0, box.getWidth(), box.getHeight());

    const auto font = getComboBoxFont (box);
    const auto justification = juce::Justification (juce::Justification::centred);

    if (label.getFont() != font)
        label.setFont (font);
    if (label.getJustificationType() != justification)
        label.setJustificationType (justification);
    if (label.getMinimumHorizontalScale() != 0.1f)
        label.setMinimumHorizontalScale (0.1f);
}
