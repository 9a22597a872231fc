#pragma once

#include <juce_graphics/juce_graphics.h>

// Vector icons of the control looks, in their own units (non-zero winding).
// Each icon is scaled into its box with proportions kept and centred.
class QoIconPaths
{
public:
    static juce::Path power();          // 512 x 512
    static juce::Path padlockClosed();  // 700 x 850
    static juce::Path padlockOpen();    // 700 x 900
    static juce::Path chevronRight();   // 749 x 1102
    static juce::Path chevronLeft();    // 749 x 1102
    static juce::Path tick();           // 512 x ~477

    // Fills the icon scaled into the area (proportions kept, centred) in the
    // graphics context's current colour.
    static void fillInto (juce::Graphics& g, const juce::Path& icon, juce::Rectangle<float> area);
};
