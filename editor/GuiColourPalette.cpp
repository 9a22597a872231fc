#include "editor/GuiColourPalette.h"

GuiColourPalette::GuiColourPalette()
    : colours { 0xff202020,   // block panels and rows
                0xff000000,   // editor, main panel, top bar, tooltip strip
                0xff2d90f5,   // pitch rows
                0xff6db3f8,   // on/off rows
                0xff50c9c6,   // octave rows
                0xff4bc16b,   // velocity rows
                0xfff3d445,   // gate rows
                0xfffb822c,   // probability rows
                0xffdf6f72,   // shift rows
                0xff303030,   // chainer and settings panels
                0xffdddddd,   // "on" colour of toggles and selectors
                0xff282828,   // normal-scale panel
                0xff282828,   // selectors
                0xff808080,   // "off" text of toggles and selectors
                0xff303030 }
{
}

juce::Colour GuiColourPalette::getColour (int index) const noexcept
{
    return juce::isPositiveAndBelow (index, numColours) ? juce::Colour (colours[index]) : juce::Colour();
}
