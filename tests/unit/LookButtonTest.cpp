/*
 * Tests the button looks by drawing a juce::TextButton or ToggleButton through each one into an
 * image, then checking chosen pixels, colour counts and ink masks. colourButton gives every button
 * the same four colours. drawBackground and drawText set the toggle and down state before calling
 * the look's drawButtonBackground or drawButtonText, so each table row names an on, down and over
 * state and the colours expected at fixed points. Each look comes from a
 * juce::SharedResourcePointer, and the fixture keeps the base look installed while each test runs.
 */
#include <gtest/gtest.h>
#include "support/RenderHarness.h"
#include "editor/QoCLAF_RcButton.h"
#include "editor/QoCLAF_SeqDirButton.h"
#include "editor/QoCLAF_SeqDirButton2.h"
#include "editor/QoCLAF_CustomScaleButton.h"
#include "editor/QoCLAF_StepTieButton.h"
#include "editor/QoCLAF_StepOnOffButton.h"
#include "editor/QoCLAF_PowerButton.h"
#include "editor/QoCLAF_LockButton.h"
#include "editor/QoCLAF_StepLockButton.h"
#include "editor/QoCLAF_TickButton.h"

using RH = RenderHarness;

namespace
{
    const juce::Colour bg        { 0xff101010 };
    const juce::Colour accent    { 0xff2060ff };
    const juce::Colour textOff   { 0xffa0a0a0 };
    const juce::Colour textOn    { 0xff00ff00 };
    const juce::Colour untouched { 0xffff00ff }; // what the image holds before drawing

    // Gives every button the same four colours, so table rows can name expected pixels by these
    // constants.
    void colourButton (juce::Button& b)
    {
        b.setColour (juce::TextButton::buttonColourId, bg);
        b.setColour (juce::TextButton::buttonOnColourId, accent);
        b.setColour (juce::TextButton::textColourOffId, textOff);
        b.setColour (juce::TextButton::textColourOnId, textOn);
    }

    // on is the toggle state, and down sets both the button state and the down flag passed to the
    // look; over is only passed as the highlight flag.
    struct State { bool on, down, over; };

    // Draws on the untouched colour so unpainted pixels remain visible, and passes bg as the
    // background colour argument.
    juce::Image drawBackground (juce::LookAndFeel& look, juce::TextButton& b, State s)
    {
        b.setToggleState (s.on, juce::dontSendNotification);
        b.setState (s.down ? juce::Button::buttonDown : juce::Button::buttonNormal);
        return RH::draw (b.getWidth(), b.getHeight(), untouched, [&] (juce::Graphics& g)
        {
            look.drawButtonBackground (g, b, bg, s.over, s.down);
        });
    }

    // Draws on black, which mask and the ink counts treat as empty.
    juce::Image drawText (juce::LookAndFeel& look, juce::TextButton& b, State s)
    {
        b.setToggleState (s.on, juce::dontSendNotification);
        b.setState (s.down ? juce::Button::buttonDown : juce::Button::buttonNormal);
        return RH::draw (b.getWidth(), b.getHeight(), juce::Colours::black, [&] (juce::Graphics& g)
        {
            look.drawButtonText (g, b, s.over, s.down);
        });
    }

    // An even blend of two colours: the expected left-edge colour where a fill meets the one-pixel
    // outline.
    juce::Colour half (juce::Colour under, juce::Colour over)   { return under.interpolatedWith (over, 0.5f); }

    // Ink mask: where the image is not black.
    std::vector<bool> mask (const juce::Image& im)
    {
        // Row-major, one entry per pixel, true where brightness exceeds 0.2; equal masks mean the
        // same shape whatever the colours.
        std::vector<bool> m;
        for (int y = 0; y < im.getHeight(); ++y)
            for (int x = 0; x < im.getWidth(); ++x)
                m.push_back (im.getPixelAt (x, y).getBrightness() > 0.2f);
        return m;
    }
}

class LookButtons : public ::testing::Test
{
protected:
    // Keeps the base look installed as the default while each test runs.
    RH::ScopedBaseLook base;
};

//==============================================================================
// Rounded outline buttons: which states fill, and with what.
TEST_F (LookButtons, OutlineButtonStatesTable)
{
    juce::SharedResourcePointer<QoCLAF_RcButton> rc;
    juce::SharedResourcePointer<QoCLAF_SeqDirButton> dir;
    juce::SharedResourcePointer<QoCLAF_SeqDirButton2> dir2;

    // outlineA is the idle edge of the rc and dir looks, and outlineB is the idle edge of dir2.
    const juce::Colour outlineA (0xff505050), outlineB (0xff606060);

    struct Case
    {
        const char* what;
        juce::LookAndFeel* look;
        State state;
        juce::Colour centre;   // middle of the button
        juce::Colour edge;     // left edge, half way down
    };

    // Hovering never fills: it turns the edge fully to the off-text colour for rc and to the
    // accent for dir and dir2. Wherever a fill shows, the edge pixel is the even blend of that
    // look's outline and the fill, and for dir, on plus held gives the same pixels as either
    // alone.
    const Case cases[] = {
        // randomize/clear: filled with the off-text colour only while held
        { "rc idle",        &rc.get(),   { false, false, false }, bg,      outlineA },
        { "rc on",          &rc.get(),   { true,  false, false }, bg,      outlineA },
        { "rc down",        &rc.get(),   { false, true,  false }, textOff, half (outlineA, textOff) },
        { "rc over",        &rc.get(),   { false, false, true  }, bg,      textOff },
        // selectors: filled with the accent while on or held (once when both)
        { "dir idle",       &dir.get(),  { false, false, false }, bg,      outlineA },
        { "dir on",         &dir.get(),  { true,  false, false }, accent,  half (outlineA, accent) },
        { "dir down",       &dir.get(),  { false, true,  false }, accent,  half (outlineA, accent) },
        { "dir on+down",    &dir.get(),  { true,  true,  false }, accent,  half (outlineA, accent) },
        { "dir over",       &dir.get(),  { false, false, true  }, bg,      accent },
        // chainer directions: filled only while on, lighter outline
        { "dir2 idle",      &dir2.get(), { false, false, false }, bg,      outlineB },
        { "dir2 on",        &dir2.get(), { true,  false, false }, accent,  half (outlineB, accent) },
        { "dir2 down",      &dir2.get(), { false, true,  false }, bg,      outlineB },
        { "dir2 over",      &dir2.get(), { false, false, true  }, bg,      accent },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh 40 x 20 button for each row, so no state carries over between cases.
        juce::TextButton b ("x");
        b.setSize (40, 20);
        colourButton (b);

        const auto image = drawBackground (*c.look, b, c.state);
        EXPECT_TRUE (RH::near (RH::pixel (image, 20, 10), c.centre, 3)) << RH::hex (RH::pixel (image, 20, 10));
        // Edge pixels are antialiased, hence a tolerance of 4 rather than the 3 used for the
        // centre.
        EXPECT_TRUE (RH::near (RH::pixel (image, 0, 10), c.edge, 4)) << RH::hex (RH::pixel (image, 0, 10));
        // Rounded free corners: the corner pixel keeps the background.
        EXPECT_TRUE (RH::near (RH::pixel (image, 0, 0), bg, 3)) << RH::hex (RH::pixel (image, 0, 0));
    }
}

TEST_F (LookButtons, ConnectedEdgesSquareTheirCorners)
{
    juce::SharedResourcePointer<QoCLAF_SeqDirButton> dir;
    const juce::Colour outline (0xff505050);

    struct Case { const char* what; int flags; bool tl, tr, bl, br; }; // true = square corner
    // Connecting an edge squares both corners on that side: top squares the two upper corners, and
    // left squares the two left ones.
    const Case cases[] = {
        { "free",         0, false, false, false, false },
        { "left",         juce::Button::ConnectedOnLeft,  true, false, true, false },
        { "right",        juce::Button::ConnectedOnRight, false, true, false, true },
        { "left+right",   juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, true, true, true, true },
        { "top",          juce::Button::ConnectedOnTop, true, true, false, false },
        { "bottom",       juce::Button::ConnectedOnBottom, false, false, true, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::TextButton b ("x");
        b.setSize (30, 20);
        colourButton (b);
        b.setConnectedEdges (c.flags);
        // Drawn idle, so only the outline decides each corner pixel.
        const auto image = drawBackground (*dir, b, { false, false, false });

        const std::pair<juce::Point<int>, bool> corners[] = {
            { { 0, 0 }, c.tl }, { { 29, 0 }, c.tr }, { { 0, 19 }, c.bl }, { { 29, 19 }, c.br } };
        for (auto& [pt, square] : corners)
        {
            // The one-pixel outline runs through the square corner pixel
            // (the last row and column are half covered).
            const auto p = RH::pixel (image, pt.x, pt.y);
            // Square corners use a tolerance of 20, since the half-covered outline pixel only has
            // to differ clearly from bg.
            if (square)
                EXPECT_FALSE (RH::near (p, bg, 20)) << pt.x << "," << pt.y << " " << RH::hex (p);
            else
                EXPECT_TRUE (RH::near (p, bg, 3)) << pt.x << "," << pt.y << " " << RH::hex (p);
        }
    }
}

TEST_F (LookButtons, TinyButtonsDrawOnlyTheirBackground)
{
    juce::SharedResourcePointer<QoCLAF_RcButton> rc;
    juce::SharedResourcePointer<QoCLAF_SeqDirButton> dir;
    juce::SharedResourcePointer<QoCLAF_SeqDirButton2> dir2;
    juce::SharedResourcePointer<QoCLAF_CustomScaleButton> note;

    // Even when on, held and hovered, a 1 x 1 button drawn by the outline looks shows only bg, so
    // no outline or fill is drawn at that size.
    for (juce::LookAndFeel* look : { (juce::LookAndFeel*) &rc.get(), (juce::LookAndFeel*) &dir.get(),
                                     (juce::LookAndFeel*) &dir2.get() })
    {
        juce::TextButton b ("x");
        b.setSize (1, 1);
        colourButton (b);
        const auto image = drawBackground (*look, b, { true, true, true });
        EXPECT_EQ (RH::pixel (image, 0, 0), bg);
    }

    juce::TextButton b ("x");
    b.setSize (1, 1);
    colourButton (b);
    // The note look paints nothing at all at 1 x 1, not even bg, so the pixel keeps the untouched
    // colour.
    EXPECT_EQ (RH::pixel (drawBackground (*note, b, { true, false, true }), 0, 0), untouched);
}

TEST_F (LookButtons, RcTextTakesTheBackgroundColourWhileHeld)
{
    juce::SharedResourcePointer<QoCLAF_RcButton> rc;
    juce::TextButton b ("R");
    b.setSize (30, 30);
    colourButton (b);

    const auto idle = drawText (*rc, b, { false, false, false });
    const auto held = drawText (*rc, b, { false, true, false });
    // Saves the held rendering to a file; none of the checks below depend on it.
    RH::writePng (held, "rc-text-held");

    EXPECT_GT (RH::countNear (idle, idle.getBounds(), textOff, 4), 10);
    // While held, the text takes bg instead of the off-text colour, so it stands out against the
    // off-text fill that rc draws while held.
    EXPECT_EQ (RH::countNear (held, held.getBounds(), textOff, 4), 0);
    EXPECT_GT (RH::countNear (held, held.getBounds(), bg, 4), 10);
}

TEST_F (LookButtons, SelectorTextColourFollowsToggleState)
{
    juce::SharedResourcePointer<QoCLAF_SeqDirButton> dir;
    juce::SharedResourcePointer<QoCLAF_SeqDirButton2> dir2;

    for (juce::LookAndFeel* look : { (juce::LookAndFeel*) &dir.get(), (juce::LookAndFeel*) &dir2.get() })
    {
        juce::TextButton b ("Fw");
        b.setSize (40, 20);
        colourButton (b);
        const auto on = drawText (*look, b, { true, false, false });
        // The off case is held but not toggled, so down alone must not select the on-text colour.
        const auto off = drawText (*look, b, { false, true, false });
        // Two letters in a 20-pixel-high button: a handful of pixels take the full text colour.
        EXPECT_GT (RH::countNear (on, on.getBounds(), textOn, 4), 5);
        EXPECT_EQ (RH::countNear (on, on.getBounds(), textOff, 4), 0);
        EXPECT_GT (RH::countNear (off, off.getBounds(), textOff, 4), 5);
        EXPECT_EQ (RH::countNear (off, off.getBounds(), textOn, 4), 0);
    }
}

TEST_F (LookButtons, ArrowTextsAreChevronsAndSizesFollowTheText)
{
    juce::SharedResourcePointer<QoCLAF_SeqDirButton> dir;

    auto render = [&] (const juce::String& text)
    {
        juce::TextButton b (text);
        b.setSize (30, 30);
        colourButton (b);
        return drawText (*dir, b, { false, false, false });
    };

    // Bounding box of every pixel brighter than 0.2, grown by union from an empty rectangle.
    auto inkBounds = [] (const juce::Image& im)
    {
        juce::Rectangle<int> r;
        for (int y = 0; y < im.getHeight(); ++y)
            for (int x = 0; x < im.getWidth(); ++x)
                if (im.getPixelAt (x, y).getBrightness() > 0.2f)
                    r = r.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : r.getUnion ({ x, y, 1, 1 });
        return r;
    };

    const auto left = render ("<");
    const auto right = render (">");
    RH::writePng (left, "seqdir-left-chevron");

    // Box: x from int(0.13 h) = 3, y from int(0.23 h) = 6, 24 x 18, a chevron
    // 749 x 1102 fitted into it: 12.2 wide, centred.
    const auto lb = inkBounds (left), rb = inkBounds (right);
    EXPECT_NEAR (lb.getY(), 6, 1);
    EXPECT_NEAR (lb.getBottom(), 24, 1);
    EXPECT_NEAR (lb.getWidth(), 13, 1);
    // Both chevrons occupy the same box, so they differ only in direction.
    EXPECT_EQ (lb, rb);

    // "<" points left: its ink at mid-height reaches further left than ">".
    auto leftmostAt = [] (const juce::Image& im, int y)
    {
        for (int x = 0; x < im.getWidth(); ++x)
            if (im.getPixelAt (x, y).getBrightness() > 0.2f)
                return x;
        return -1;
    };
    // Row 15 is the middle of both the 30-pixel button and the 6..24 ink box.
    EXPECT_LT (leftmostAt (left, 15), leftmostAt (right, 15));
    // A chevron, not a glyph: the fill is a solid shape of the off colour.
    EXPECT_GT (RH::countNear (left, left.getBounds(), textOff, 2), 40);

    // Text heights by text.
    EXPECT_FLOAT_EQ (QoCLAF_SeqDirButton::textHeightFactor ("R1"), 0.72f);
    EXPECT_FLOAT_EQ (QoCLAF_SeqDirButton::textHeightFactor ("R2"), 0.72f);
    // textHeightFactor is static and depends only on the text, so each class's factors can be
    // checked without a button; the two classes agree on R1 and keep their own factors for other
    // texts.
    EXPECT_FLOAT_EQ (QoCLAF_SeqDirButton::textHeightFactor ("1"), 0.99f);
    EXPECT_FLOAT_EQ (QoCLAF_SeqDirButton::textHeightFactor ("Mouse Wheel > Slider Control"), 0.78f);
    EXPECT_FLOAT_EQ (QoCLAF_SeqDirButton2::textHeightFactor ("R1"), 0.72f);
    EXPECT_FLOAT_EQ (QoCLAF_SeqDirButton2::textHeightFactor ("><2"), 0.67f);
    EXPECT_FLOAT_EQ (QoCLAF_SeqDirButton2::textHeightFactor ("Fw"), 0.82f);

    // "R1" really comes out lower than "1".
    EXPECT_LT (inkBounds (render ("R1")).getHeight(), inkBounds (render ("1")).getHeight());
}

//==============================================================================
TEST_F (LookButtons, NoteToggleStatesTable)
{
    juce::SharedResourcePointer<QoCLAF_CustomScaleButton> note;

    struct Case { const char* what; State state; juce::Colour centre; };
    // Only the on state fills the centre, with the accent lightened by 0.2; being held alone keeps
    // bg.
    const Case cases[] = {
        { "off",     { false, false, false }, bg },
        { "on",      { true,  false, false }, accent.brighter (0.2f) },
        { "held",    { false, true,  false }, bg },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::TextButton b ("C");
        b.setSize (30, 60);
        colourButton (b);
        // Every state keeps the rim in the darkened accent, and 0,0 stays untouched because the
        // look draws only its shape.
        const auto image = drawBackground (*note, b, c.state);

        EXPECT_TRUE (RH::near (RH::pixel (image, 15, 30), c.centre, 2)) << RH::hex (RH::pixel (image, 15, 30));
        // The rim (between the outer shape and the inner one scaled by 0.9).
        EXPECT_TRUE (RH::near (RH::pixel (image, 15, 2), accent.darker (0.8f), 2)) << RH::hex (RH::pixel (image, 15, 2));
        // No background fill of the whole button.
        EXPECT_EQ (RH::pixel (image, 0, 0), untouched);
    }

    juce::TextButton b ("C");
    b.setSize (30, 60);
    colourButton (b);
    // Hover: a 1.5 pixel outline in the lightened accent at 80 % over the rim.
    const auto over = drawBackground (*note, b, { false, false, true });
    const auto plain = drawBackground (*note, b, { false, false, false });
    // Pixel 0,30 is the outer edge at mid-height; hover must lift its green channel above 90,
    // while the plain rendering stays below 40.
    EXPECT_GT (RH::pixel (over, 0, 30).getGreen(), 90);
    EXPECT_LT (RH::pixel (plain, 0, 30).getGreen(), 40);
}

TEST_F (LookButtons, StepToggleStatesTable)
{
    juce::SharedResourcePointer<QoCLAF_StepTieButton> tie;
    juce::SharedResourcePointer<QoCLAF_StepOnOffButton> onOff;

    struct Case { const char* what; juce::LookAndFeel* look; State state; juce::Colour centre, edge; };
    // Tie never fills its centre and shows its state through a one-pixel border: darkened accent
    // when off, accent when on, and lightened accent on hover whether on or not. On/off fills the
    // centre with the accent when on, has no visible border when off, and its border also lightens
    // on hover.
    const Case cases[] = {
        { "tie off",      &tie.get(),   { false, false, false }, bg,     accent.darker (0.7f) },
        { "tie on",       &tie.get(),   { true,  false, false }, bg,     accent },
        { "tie over",     &tie.get(),   { false, false, true  }, bg,     accent.brighter (0.5f) },
        { "tie on over",  &tie.get(),   { true,  false, true  }, bg,     accent.brighter (0.5f) },
        { "onoff off",    &onOff.get(), { false, false, false }, bg,     bg },
        { "onoff on",     &onOff.get(), { true,  false, false }, accent, accent },
        { "onoff over",   &onOff.get(), { false, false, true  }, bg,     accent.brighter (0.5f) },
        { "onoff on over",&onOff.get(), { true,  false, true  }, accent, accent.brighter (0.5f) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::TextButton b ("T");
        b.setSize (20, 30);
        colourButton (b);
        const auto image = drawBackground (*c.look, b, c.state);
        EXPECT_EQ (RH::pixel (image, 10, 15), c.centre) << RH::hex (RH::pixel (image, 10, 15));
        EXPECT_EQ (RH::pixel (image, 0, 15), c.edge) << RH::hex (RH::pixel (image, 0, 15));
        // The bottom-right corner pixel carries the border colour too, so the corners are square
        // and fully covered.
        EXPECT_EQ (RH::pixel (image, 19, 29), c.edge) << RH::hex (RH::pixel (image, 19, 29));
        // One pixel in, the centre colour already shows, so the border is exactly one pixel wide.
        EXPECT_EQ (RH::pixel (image, 1, 15), c.centre);
    }

    // Tie text in the on / off text colour; the on/off toggle draws none.
    juce::TextButton b ("T");
    b.setSize (20, 30);
    colourButton (b);
    const auto tieOn = drawText (*tie, b, { true, false, false });
    EXPECT_GT (RH::countNear (tieOn, tieOn.getBounds(), textOn, 4), 10);
    const auto tieOff = drawText (*tie, b, { false, false, false });
    EXPECT_GT (RH::countNear (tieOff, tieOff.getBounds(), textOff, 4), 10);
    // Even when on and hovered, the on/off look leaves the text image without any ink.
    const auto none = drawText (*onOff, b, { true, false, true });
    EXPECT_EQ (RH::countInk (none, none.getBounds(), juce::Colours::black, 0), 0);
}

TEST_F (LookButtons, IconButtonsTable)
{
    juce::SharedResourcePointer<QoCLAF_PowerButton> power;
    juce::SharedResourcePointer<QoCLAF_LockButton> lock;
    juce::SharedResourcePointer<QoCLAF_StepLockButton> stepLock;

    struct Case { const char* what; juce::LookAndFeel* look; juce::Colour hoverBorder; bool shapeFollowsState; };
    // Power borders on hover in the plain accent and the padlocks in the lightened one; only the
    // padlocks change shape with state.
    const Case cases[] = {
        { "power",     &power.get(),    accent,                  false },
        { "lock",      &lock.get(),     accent.brighter (0.5f),  true },
        { "step lock", &stepLock.get(), accent.brighter (0.5f),  true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        juce::TextButton b ("icon");
        b.setSize (40, 40);
        colourButton (b);

        const auto idle = drawBackground (*c.look, b, { true, false, false });
        // Drawn on but not hovered, the edge stays bg, so being on alone draws no border.
        EXPECT_EQ (RH::pixel (idle, 0, 20), bg);
        const auto over = drawBackground (*c.look, b, { false, false, true });
        EXPECT_EQ (RH::pixel (over, 0, 20), c.hoverBorder);
        // Hover draws a border but leaves the centre bg; the icon itself comes only from
        // drawButtonText.
        EXPECT_EQ (RH::pixel (over, 20, 20), bg);

        const auto on = drawText (*c.look, b, { true, false, false });
        const auto off = drawText (*c.look, b, { false, false, false });
        RH::writePng (on, juce::String ("icon-") + c.what + "-on");
        RH::writePng (off, juce::String ("icon-") + c.what + "-off");

        EXPECT_GT (RH::countNear (on, on.getBounds(), textOn, 2), 100);
        EXPECT_EQ (RH::countNear (on, on.getBounds(), textOff, 2), 0);
        // More than 100 pixels of the state's text colour, and none of the off colour when on, so
        // the icon's colour follows the toggle state.
        EXPECT_GT (RH::countNear (off, off.getBounds(), textOff, 2), 100);

        // Same colours for both states: only the shape may differ.
        juce::TextButton mono ("icon");
        mono.setSize (40, 40);
        mono.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        mono.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
        EXPECT_EQ (mask (drawText (*c.look, mono, { true, false, false }))
                       != mask (drawText (*c.look, mono, { false, false, false })),
                   c.shapeFollowsState);
    }

    // The step lock paints exactly like the lock.
    juce::TextButton b ("icon");
    b.setSize (24, 30);
    colourButton (b);
    for (bool on : { false, true })
    {
        const auto a = drawText (*lock, b, { on, false, false });
        const auto s = drawText (*stepLock, b, { on, false, false });
        EXPECT_EQ (mask (a), mask (s));
    }
}

TEST_F (LookButtons, PadlockShapes)
{
    juce::SharedResourcePointer<QoCLAF_LockButton> lock;
    juce::TextButton b ("lock");
    // Sized so the shape's units map onto whole pixels, which lets the chosen points fall well
    // inside or outside each part.
    b.setSize (70, 90);
    colourButton (b);

    // Open padlock (700 x 900 units fitted into 70 x 90: 10 units a pixel):
    // the left leg stops 100 units above the body, the right leg reaches it.
    const auto open = drawText (*lock, b, { false, false, false });
    EXPECT_TRUE (RH::near (RH::pixel (open, 20, 30), juce::Colours::black, 10));   // left gap, y 300 units
    EXPECT_TRUE (RH::near (RH::pixel (open, 50, 30), textOff, 10));                 // right leg
    EXPECT_TRUE (RH::near (RH::pixel (open, 35, 60), textOff, 10));                 // body

    // Closed padlock (700 x 850 fitted into 70 x 90: 10 units a pixel, 2.5 px down).
    const auto closed = drawText (*lock, b, { true, false, false });
    EXPECT_TRUE (RH::near (RH::pixel (closed, 20, 25), textOn, 10));               // left leg, y 225 units
    EXPECT_TRUE (RH::near (RH::pixel (closed, 35, 20), juce::Colours::black, 10)); // shackle hole
    EXPECT_TRUE (RH::near (RH::pixel (closed, 35, 60), textOn, 10));               // body
}

//==============================================================================
TEST_F (LookButtons, TickBoxTable)
{
    juce::SharedResourcePointer<QoCLAF_TickButton> tick;
    // The tick box takes its frame from tickDisabledColourId, its tick from tickColourId and its
    // label from textColourId, as the counts below show.
    const juce::Colour frame (0xffff8000), tickColour (0xff00ffff), text (0xffffffff);

    auto render = [&] (bool ticked, bool enabled, bool over)
    {
        juce::ToggleButton b ("Mouse Auto Scroll");
        b.setSize (200, 20);
        b.setColour (juce::TextButton::buttonColourId, bg);
        b.setColour (juce::ToggleButton::tickDisabledColourId, frame);
        b.setColour (juce::ToggleButton::tickColourId, tickColour);
        b.setColour (juce::ToggleButton::textColourId, text);
        b.setToggleState (ticked, juce::dontSendNotification);
        b.setEnabled (enabled);
        // Drawn with the down flag off; over is passed as the highlight flag.
        return RH::draw (200, 20, untouched, [&] (juce::Graphics& g) { tick->drawToggleButton (g, b, over, false); });
    };

    // Box: x 4, size 1.1 x 0.7 x 20 = 15.4, y (20 - 15.4) / 2 = 2.3.
    const juce::Rectangle<int> boxArea (0, 0, 22, 20), textArea (26, 0, 170, 20);

    struct Case { const char* what; bool ticked, enabled, over; };
    const Case cases[] = {
        { "plain", false, true, false }, { "ticked", true, true, false }, { "over", false, true, true },
        { "disabled ticked", true, false, false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto image = render (c.ticked, c.enabled, c.over);
        RH::writePng (image, juce::String ("tick-") + c.what);
        // The corner and the far right end show bg although the canvas starts untouched, so the
        // whole button background is filled.
        EXPECT_EQ (RH::pixel (image, 1, 1), bg);
        EXPECT_EQ (RH::pixel (image, 199, 10), bg);
        // Every state, including disabled, keeps more than 10 frame-coloured pixels within
        // boxArea, which stops short of the label's textArea.
        EXPECT_GT (RH::countNear (image, boxArea, frame, 40), 10);
        // Tick-coloured pixels appear in the box exactly when the button is ticked.
        EXPECT_EQ (RH::countNear (image, boxArea, tickColour, 40) > 10, c.ticked);
        // More than 30 label pixels count as ink against bg in every state, including disabled.
        EXPECT_GT (RH::countInk (image, textArea, bg), 30);
    }

    // Disabled: text at half opacity, box and tick unchanged.
    const auto enabled = render (true, true, false);
    const auto disabled = render (true, false, false);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 22; ++x)
            ASSERT_EQ (enabled.getPixelAt (x, y), disabled.getPixelAt (x, y)) << x << "," << y;
    EXPECT_GT (RH::countNear (enabled, textArea, text, 10), 5);
    // At half opacity no label pixel comes within 10 of the full text colour, while the enabled
    // label has more than 5 such pixels.
    EXPECT_EQ (RH::countNear (disabled, textArea, text, 10), 0);

    // Over: a thicker frame.
    EXPECT_GT (RH::countNear (render (false, true, true), boxArea, frame, 40),
               RH::countNear (render (false, true, false), boxArea, frame, 40));
}

TEST_F (LookButtons, TickButtonWidthGrowsWithItsText)
{
    juce::SharedResourcePointer<QoCLAF_TickButton> tick;
    juce::ToggleButton shortOne ("Mi"), longOne ("MidiTP with a longer text");
    for (auto* b : { &shortOne, &longOne })
    {
        // Each button starts 10 wide at x 7 with height 20; the resize must keep x and height and
        // change only the width.
        b->setBounds (7, 9, 10, 20);
        b->setLookAndFeel (&tick.get());
        // The look is set only for this call and cleared straight after, so the button keeps no
        // pointer to it.
        tick->changeToggleButtonWidthToFitText (*b);
        b->setLookAndFeel (nullptr);
        EXPECT_EQ (b->getX(), 7);
        EXPECT_EQ (b->getHeight(), 20);
    }
    // At height 20 the box takes round(1.1 x 15) + 14 pixels before the text.
    EXPECT_GT (shortOne.getWidth(), 31);
    // The longer text must widen the button by more than 50 pixels over the short one, so the
    // width tracks the text rather than a fixed size.
    EXPECT_GT (longOne.getWidth(), shortOne.getWidth() + 50);
}
