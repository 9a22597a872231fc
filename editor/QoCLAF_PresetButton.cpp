/*
 * Paints the top bar's joined button groups. Both drawing methods depend on the button's component
 * ID through getIconFor: a match is drawn as an icon in a vertically inset box, anything else as
 * its text. The background stacks three layers on the one path from makeOutline: a grey outline,
 * an accent fill while on or held, and a thicker accent stroke while hovered.
 */
#include "editor/QoCLAF_PresetButton.h"

juce::Path QoCLAF_PresetButton::makeOutline (float width, float height, bool connectedLeft, bool connectedRight,
                                             bool connectedTop, bool connectedBottom)
{
    juce::Path outline;
    // The half-pixel offset and one-pixel shrink keep a 1-pixel stroke on pixel centres inside the
    // bounds. A corner stays rounded only when neither of its two edges is connected; e.g.
    // connected on the right only squares the top-right and bottom-right corners.
    outline.addRoundedRectangle (0.5f, 0.5f, width - 1.0f, height - 1.0f, 4.0f, 4.0f,
                                 ! (connectedLeft || connectedTop),
                                 ! (connectedRight || connectedTop),
                                 ! (connectedLeft || connectedBottom),
                                 ! (connectedRight || connectedBottom));
    return outline;
}

bool QoCLAF_PresetButton::getIconFor (const juce::Button& button, QoShellIcons::Icon& icon, float& insetFactor)
{
    const auto& id = button.getComponentID();

    if (id == "menu")         { icon = QoShellIcons::Icon::menu;      insetFactor = 0.25f; return true; }
    if (id == "preset_left"
        || id == "preset_right") { icon = QoShellIcons::Icon::leftArrow; insetFactor = 0.25f; return true; }
    if (id == "undo")         { icon = QoShellIcons::Icon::undo;      insetFactor = 0.15f; return true; }
    if (id == "redo")         { icon = QoShellIcons::Icon::redo;      insetFactor = 0.15f; return true; }

    return false;
}

void QoCLAF_PresetButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();

    // A button 1 pixel or less in either direction would give an empty or negative outline, so
    // only the background is drawn.
    if (width - 1.0f <= 0.0f || height - 1.0f <= 0.0f)
        return;

    const auto outline = makeOutline (width, height, button.isConnectedOnLeft(), button.isConnectedOnRight(),
                                      button.isConnectedOnTop(), button.isConnectedOnBottom());
    const auto onColour = button.findColour (juce::TextButton::buttonOnColourId);

    g.setColour (juce::Colour (0xff454545));
    g.strokePath (outline, juce::PathStrokeType (1.0f));

    // The fill goes over the grey outline and the highlight stroke after it, so a hovered button
    // always shows the accent edge on top.
    if (button.getToggleState() || shouldDrawButtonAsDown)
    {
        g.setColour (onColour);
        g.fillPath (outline);
    }

    if (shouldDrawButtonAsHighlighted)
    {
        g.setColour (onColour);
        g.strokePath (outline, juce::PathStrokeType (1.8f));
    }
}

void QoCLAF_PresetButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool,
                                          bool shouldDrawButtonAsDown)
{
    // The text colour follows only the held flag, not the toggle state, so a button that is on but
    // not held keeps the off text colour.
    const auto height = button.getHeight();
    const auto colour = button.findColour (shouldDrawButtonAsDown ? juce::TextButton::textColourOnId
                                                                  : juce::TextButton::textColourOffId);

    QoShellIcons::Icon icon {};
    float insetFactor = 0.0f;

    if (getIconFor (button, icon, insetFactor))
    {
        // The inset comes from the height and is applied top and bottom only; e.g. height 24 with
        // 0.25 gives 6, leaving an icon box 12 pixels tall and full width.
        const auto inset = (int) (insetFactor * (float) height);
        const auto box = button.getLocalBounds().reduced (0, inset).toFloat();
        QoShellIcons::fillIcon (g, icon, box, colour);
        return;
    }

    g.setFont (makePointFont ("SemiBold", 0.6f * (float) height));
    g.setColour (colour);
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1, 0.3f);
}
