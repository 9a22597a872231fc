#pragma once

#include "editor/QoCLAF_Base.h"
#include "editor/QoShellIcons.h"

// Look of the top bar's buttons: joined groups of outlined buttons, some of
// which show an icon instead of their text.
class QoCLAF_PresetButton : public QoCLAF_Base
{
public:
    QoCLAF_PresetButton() = default;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    // The outline of a button of this size: a rounded rectangle whose corners
    // stay square on its connected edges.
    static juce::Path makeOutline (float width, float height, bool connectedLeft, bool connectedRight,
                                   bool connectedTop, bool connectedBottom);

    // Whether the button is drawn as an icon, and which. The choice follows the
    // button's component ID, so a preset that happens to be named "Undo" or
    // "Menu" still shows its name.
    static bool getIconFor (const juce::Button& button, QoShellIcons::Icon& icon, float& insetFactor);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_PresetButton)
};
