#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include "editor/QoCLAF_Base.h"

// Headless drawing helpers shared by the editor tests: components and looks
// are drawn into images with the software renderer, probed pixel by pixel
// and, for people to look at, written as PNG files under the build folder.
class RenderHarness
{
public:
    // The component drawn into an ARGB image of its size (scale 1).
    static juce::Image render (juce::Component& component);

    // An ARGB image of the given size, filled with the colour, into which the
    // callback draws.
    static juce::Image draw (int width, int height, juce::Colour fill,
                             const std::function<void (juce::Graphics&)>& painter);

    static juce::Colour pixel (const juce::Image& image, int x, int y);

    // True when every channel (alpha included) differs by at most the tolerance.
    static bool near (juce::Colour a, juce::Colour b, int tolerance = 2);

    // Number of pixels in the area whose colour differs from the background
    // by more than the tolerance on some channel.
    static int countInk (const juce::Image& image, juce::Rectangle<int> area,
                         juce::Colour background, int tolerance = 24);

    // Number of pixels in the area close to the colour.
    static int countNear (const juce::Image& image, juce::Rectangle<int> area,
                          juce::Colour colour, int tolerance = 2);

    // Writes the image to <build>/test-output/<name>.png and returns the file.
    static juce::File writePng (const juce::Image& image, const juce::String& name);

    // "ffrrggbb" for messages.
    static std::string hex (juce::Colour colour);

    // Makes the shared base look the desktop's default for its lifetime, as
    // the editor does, so text is drawn with the embedded faces.
    class ScopedBaseLook
    {
    public:
        ScopedBaseLook();
        ~ScopedBaseLook();

        QoCLAF_Base& get()   { return *look; }

    private:
        juce::SharedResourcePointer<QoCLAF_Base> look;
    };
};
