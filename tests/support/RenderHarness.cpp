#include "RenderHarness.h"

#ifndef QO_TEST_OUTPUT_DIR
 #define QO_TEST_OUTPUT_DIR "test-output"
#endif

juce::Image RenderHarness::render (juce::Component& component)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f)
                    .convertedToFormat (juce::Image::ARGB);
}

juce::Image RenderHarness::draw (int width, int height, juce::Colour fill,
                                 const std::function<void (juce::Graphics&)>& painter)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, width), juce::jmax (1, height), true);
    {
        juce::Graphics g (image);
        g.fillAll (fill);
        if (painter)
            painter (g);
    }
    return image;
}

juce::Colour RenderHarness::pixel (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y);
}

bool RenderHarness::near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs ((int) a.getRed()   - (int) b.getRed())   <= tolerance
        && std::abs ((int) a.getGreen() - (int) b.getGreen()) <= tolerance
        && std::abs ((int) a.getBlue()  - (int) b.getBlue())  <= tolerance
        && std::abs ((int) a.getAlpha() - (int) b.getAlpha()) <= tolerance;
}

int RenderHarness::countInk (const juce::Image& image, juce::Rectangle<int> area,
                             juce::Colour background, int tolerance)
{
    area = area.getIntersection (image.getBounds());
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (! near (image.getPixelAt (x, y), background, tolerance))
                ++count;

    return count;
}

int RenderHarness::countNear (const juce::Image& image, juce::Rectangle<int> area,
                              juce::Colour colour, int tolerance)
{
    area = area.getIntersection (image.getBounds());
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (near (image.getPixelAt (x, y), colour, tolerance))
                ++count;

    return count;
}

juce::File RenderHarness::writePng (const juce::Image& image, const juce::String& name)
{
    const auto dir = juce::File::getCurrentWorkingDirectory().getChildFile (QO_TEST_OUTPUT_DIR);
    dir.createDirectory();

    auto file = dir.getChildFile (juce::File::createLegalFileName (name) + ".png");
    file.deleteFile();

    if (auto out = file.createOutputStream())
    {
        juce::PNGImageFormat png;
        png.writeImageToStream (image, *out);
    }

    return file;
}

std::string RenderHarness::hex (juce::Colour colour)
{
    return colour.toDisplayString (true).toStdString();
}

RenderHarness::ScopedBaseLook::ScopedBaseLook()
{
    look->makeDesktopDefault();
}

RenderHarness::ScopedBaseLook::~ScopedBaseLook()
{
    juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr);
    juce::Typeface::clearTypefaceCache();
}
