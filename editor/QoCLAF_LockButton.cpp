/*
 * Draws the lock toggles: a flat button colour with a one-pixel border on hover, and in place of
 * text a padlock icon in the on or off text colour, closed while toggled on and open while off.
 */
#include "editor/QoCLAF_LockButton.h"
#include "editor/QoIconPaths.h"

QoCLAF_LockButton::QoCLAF_LockButton() = default;
QoCLAF_LockButton::~QoCLAF_LockButton() = default;

void QoCLAF_LockButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool highlighted, bool)
{
    g.fillAll (button.findColour (juce::TextButton::buttonColourId));

    if (highlighted)
    {
        // The hover border uses the on colour brightened by half.
        g.setColour (button.findColour (juce::TextButton::buttonOnColourId).brighter (0.5f));
        g.drawRect (button.getLocalBounds(), 1);
    }
}

void QoCLAF_LockButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const bool on = button.getToggleState();
    g.setColour (button.findColour (on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
    // The icon is filled into the whole button bounds in the colour set just above.
    QoIconPaths::fillInto (g, on ? QoIconPaths::padlockClosed() : QoIconPaths::padlockOpen(),
                           button.getLocalBounds().toFloat());
}
