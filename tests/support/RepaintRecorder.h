#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Records the areas that a component tree asks to repaint. Installed as the
// cached image of the top component (which has no peer in headless tests), it
// sees every repaint() below it, converted into the top component's
// coordinates. The component owns the recorder; install() returns it.
// Painting the top component itself (paintEntireComponent, snapshots) is
// unaffected; it must not be painted as somebody's child meanwhile.
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    static RepaintRecorder& install (juce::Component& topComponent)
    {
        auto* recorder = new RepaintRecorder (topComponent);
        topComponent.setCachedComponentImage (recorder);
        return *recorder;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override   { areas.add (top.getLocalBounds()); return true; }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area.getIntersection (top.getLocalBounds()));
        return true;
    }
    void releaseResources() override {}

    void clear()   { areas.clear(); }

    // Pixels in the union of the recorded areas.
    juce::int64 pixelCount() const
    {
        juce::int64 n = 0;
        for (auto& r : areas)
            n += (juce::int64) r.getWidth() * r.getHeight();
        return n;
    }

    // The union of the recorded areas (RectangleList keeps them disjoint).
    juce::RectangleList<int> areas;

private:
    explicit RepaintRecorder (juce::Component& topComponent) : top (topComponent) {}

    juce::Component& top;
};
