/*
 * Builds the control icons as vector paths in fixed design units: line polygons for the chevrons,
 * curves for the tick, arcs and a bevelled body for the padlocks, and a stroked ring plus a bar
 * for the power symbol. fillInto scales any of them into a box.
 */
#include "editor/QoIconPaths.h"

namespace
{
    constexpr float halfPi = juce::MathConstants<float>::halfPi;

    void addPolygon (juce::Path& p, std::initializer_list<juce::Point<float>> points)
    {
        bool first = true;
        for (auto pt : points)
        {
            if (first) p.startNewSubPath (pt);
            else       p.lineTo (pt);
            first = false;
        }
        p.closeSubPath();
    }

    // Lock body: rounded top corners, bevelled bottom corners.
    void addLockBody (juce::Path& p, float top, float bottom)
    {
        // One size, 40, serves both as the top corner radius and as the 45-degree cut of the
        // bottom corners, on a body 700 wide.
        const float r = 40.0f;
        p.startNewSubPath (r, top);
        p.lineTo (700.0f - r, top);
        p.quadraticTo (700.0f, top, 700.0f, top + r);
        p.lineTo (700.0f, bottom - r);
        p.lineTo (700.0f - r, bottom);
        p.lineTo (r, bottom);
        p.lineTo (0.0f, bottom - r);
        p.lineTo (0.0f, top + r);
        p.quadraticTo (0.0f, top, r, top);
        p.closeSubPath();
    }

    // Shackle: an arch over x 150..550 reaching y = 0 with its hole over
    // x 250..450; the legs end at leftBottom and rightBottom.
    void addShackle (juce::Path& p, float leftBottom, float rightBottom)
    {
        const float cx = 350.0f, cy = 200.0f;
        p.startNewSubPath (150.0f, leftBottom);
        p.lineTo (150.0f, cy);
        // Around (350, 200) the outer arc of radius 200 runs clockwise from -pi/2 (x 150) over the
        // top at y 0 to pi/2 (x 550). The inner arc of radius 100 then runs back from x 450 to x
        // 250, cutting out the hole.
        p.addCentredArc (cx, cy, 200.0f, 200.0f, 0.0f, -halfPi, halfPi, false);
        p.lineTo (550.0f, rightBottom);
        p.lineTo (450.0f, rightBottom);
        p.lineTo (450.0f, cy);
        p.addCentredArc (cx, cy, 100.0f, 100.0f, 0.0f, halfPi, -halfPi, false);
        p.lineTo (250.0f, leftBottom);
        p.closeSubPath();
    }
}

juce::Path QoIconPaths::power()
{
    // A ring open at the top, stroked with round ends, and a bar in the gap.
    const float cx = 256.0f, cy = 268.6f, ringWidth = 84.0f;
    // The radius is measured to the middle of the stroke: 243 - 42 = 201, so the ring's outer edge
    // lies 243 from the centre.
    const float radius = 243.0f - ringWidth / 2.0f;
    // Half-angle of the top opening whose half-chord is 108; asin(108 / 201) is about 0.57 rad,
    // and the arc covers the rest of the circle.
    const float gapAngle = std::asin (108.0f / radius);

    juce::Path arc;
    arc.addCentredArc (cx, cy, radius, radius, 0.0f, gapAngle,
                       juce::MathConstants<float>::twoPi - gapAngle, true);

    juce::Path icon;
    juce::PathStrokeType (ringWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
        .createStrokedPath (icon, arc);
    // The bar is as wide as the ring and centred on x 256 (214 + 42). It reaches from the top down
    // to the ring's centre and has fully rounded ends.
    icon.addRoundedRectangle (214.0f, 0.0f, 84.0f, cy, 42.0f);
    // Non-zero winding keeps the bar solid where it overlaps the stroked ring.
    icon.setUsingNonZeroWinding (true);
    return icon;
}

juce::Path QoIconPaths::padlockClosed()
{
    juce::Path p;
    addShackle (p, 300.0f, 300.0f);
    addLockBody (p, 300.0f, 850.0f);
    return p;
}

juce::Path QoIconPaths::padlockOpen()
{
    juce::Path p;
    // The right leg reaches the lowered body at 350 while the left stops at 250, which leaves the
    // open gap.
    addShackle (p, 250.0f, 350.0f);
    addLockBody (p, 350.0f, 900.0f);
    return p;
}

juce::Path QoIconPaths::chevronRight()
{
    juce::Path p;
    addPolygon (p, { { 749, 551 }, { 198, 1102 }, { 0, 904 }, { 353, 551 }, { 0, 198 }, { 198, 0 } });
    return p;
}

juce::Path QoIconPaths::chevronLeft()
{
    juce::Path p;
    addPolygon (p, { { 749, 198 }, { 397, 551 }, { 749, 904 }, { 552, 1102 }, { 0, 550 }, { 552, 0 } });
    return p;
}

juce::Path QoIconPaths::tick()
{
    juce::Path p;
    p.startNewSubPath (469.402f, 35.492f);
    p.cubicTo (334.09f, 110.664f, 197.114f, 324.5f, 197.114f, 324.5f);
    p.lineTo (73.509f, 184.176f);
    p.lineTo (0.0f, 254.336f);
    p.lineTo (178.732f, 476.508f);
    p.lineTo (243.882f, 474.004f);
    p.cubicTo (327.414f, 223.414f, 512.0f, 55.539f, 512.0f, 55.539f);
    p.closeSubPath();
    return p;
}

void QoIconPaths::fillInto (juce::Graphics& g, const juce::Path& icon, juce::Rectangle<float> area)
{
    if (area.isEmpty() || icon.isEmpty())
        return;

    g.fillPath (icon, icon.getTransformToScaleToFit (area, true));
}
