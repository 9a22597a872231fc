#pragma once

#include <juce_graphics/juce_graphics.h>

// Vector icons of the editor's frame, stored in JUCE's path stream format
// (non-zero winding) and loaded each time they are painted.
class QoShellIcons
{
public:
    enum class Icon
    {
        menu,        // three bars with rounded ends, 700 x 500
        undo,        // curved arrow, arrowhead at the left pointing down
        redo,        // the mirror image of undo
        leftArrow,   // chevron pointing left, about 9.8 x 14
        information  // disc with an "i" cut out
    };

    static juce::Path loadIcon (Icon icon);

    // Scales the icon into the area, proportions kept and centred, and fills it.
    static void fillIcon (juce::Graphics& g, Icon icon, juce::Rectangle<float> area, juce::Colour colour);
};
