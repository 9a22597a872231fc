#pragma once

#include <juce_graphics/juce_graphics.h>

// The editor's 15 shared colours, read by index. One instance per process
// (hold it through juce::SharedResourcePointer); nothing changes the colours.
class GuiColourPalette
{
public:
    static constexpr int numColours = 15;

    GuiColourPalette();

    // The colour at the index, or transparent black for an index outside 0..14.
    juce::Colour getColour (int index) const noexcept;
    juce::Colour operator[] (int index) const noexcept   { return getColour (index); }

private:
    juce::uint32 colours[numColours];

    JUCE_DECLARE_NON_COPYABLE (GuiColourPalette)
};
