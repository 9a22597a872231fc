/*
 * Draws a one-octave keyboard of twelve toggle buttons, seven white and five black, one per
 * custom-scale note. The constructor lists the parameter IDs "scaler_c_b1" to "scaler_c_b12" in
 * pitch order. attach binds each ID to the key that getButtonForPitchClass picks for it and uses
 * the ID as that key's component ID. resized places the keys.
 */
#include "panels/settings/QoScale_CustomScalePanel.h"

QoScale_CustomScalePanel::QoScale_CustomScalePanel()
{
    // Entry n - 1 holds the ID for pitch class n - 1, so "scaler_c_b1" belongs to 'c'.
    for (int n = 1; n <= 12; ++n)
        parameterIds.add ("scaler_c_b" + juce::String (n));

    static const char* const whiteNames[7] = { "'c'", "'d'", "'e'", "'f'", "'g'", "'a'", "'b'" };
    static const char* const blackNames[5] = { "'c#'", "'d#'", "'f#'", "'g#'", "'a#'" };

    auto setUp = [this] (juce::TextButton& b, juce::Colour offColour, const char* name)
    {
        addAndMakeVisible (b);
        b.setLookAndFeel (&look.get());
        b.setClickingTogglesState (true);
        b.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffe4dd43));
        b.setColour (juce::TextButton::buttonColourId, offColour);
        b.setTooltip ("custom scale : note " + juce::String (name) + " on/off");
    };

    for (int i = 0; i < 7; ++i)
        setUp (whiteKeys[i], juce::Colour (0xffcccccc), whiteNames[i]);
    for (int i = 0; i < 5; ++i)
        setUp (blackKeys[i], juce::Colour (0xff000000), blackNames[i]);

    setOpaque (true);
}

QoScale_CustomScalePanel::~QoScale_CustomScalePanel()
{
    // Attachments go first so none is left bound to a key whose look is being cleared.
    attachments.clear();
    for (auto& b : blackKeys)
        b.setLookAndFeel (nullptr);
    for (auto& b : whiteKeys)
        b.setLookAndFeel (nullptr);
}

juce::TextButton* QoScale_CustomScalePanel::getButtonForPitchClass (int pitchClass)
{
    // Per pitch class: white (true) or black key, and its index in that row.
    static const std::pair<bool, int> keys[12] = { { true, 0 }, { false, 0 }, { true, 1 }, { false, 1 },
                                                   { true, 2 }, { true, 3 }, { false, 2 }, { true, 4 },
                                                   { false, 3 }, { true, 5 }, { false, 4 }, { true, 6 } };
    // Anything outside 0 to 11 gives null; attach only asks for 0 to 11.
    if (! juce::isPositiveAndBelow (pitchClass, 12))
        return nullptr;

    const auto& k = keys[pitchClass];
    // For example, pitch class 6 maps to { false, 2 }, the third black key, whose tooltip names
    // 'f#'.
    return k.first ? &whiteKeys[k.second] : &blackKeys[k.second];
}

void QoScale_CustomScalePanel::attach (juce::AudioProcessorValueTreeState& state)
{
    attachments.clear();
    for (int n = 1; n <= 12; ++n)
    {
        auto* button = getButtonForPitchClass (n - 1);
        const auto& id = parameterIds[n - 1];
        attachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, id, *button));
        button->setComponentID (id);
    }
}

void QoScale_CustomScalePanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (9));
}

void QoScale_CustomScalePanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    pageBounds = { 0, 0, w, h };

    const int m = juce::jmax (1, juce::roundToInt ((float) w * 0.05f));
    const int iw = w - 2 * m;
    const int kw = (int) ((float) w * 0.14285715f);
    const int yw = h - (int) ((float) h * 0.5f);
    const int kh = juce::jmax (0, (h - 1) - yw);
    // Each key is a seventh of the full width, and x0 centres the seven white keys within the
    // margins. For example, w 140 and h 60 give m 7, kw 20, x0 0, yw 30 and kh 29.
    const int x0 = m + (iw - 7 * kw) / 2;

    for (int i = 0; i < 7; ++i)
        whiteRects[i] = { x0 + i * kw, yw, kw, kh };

    const int half = (int) ((float) kw * 0.5f);
    // Black keys have the white keys' size and sit in the top row, starting half a key to the
    // right of 'c' and of 'f'. With kw 20, they sit at x 10 and 30, then 70, 90 and 110.
    blackRects[0] = { whiteRects[0].getX() + half, 0, kw, kh };
    blackRects[1] = blackRects[0].translated (kw, 0);
    blackRects[2] = { whiteRects[3].getX() + half, 0, kw, kh };
    blackRects[3] = blackRects[2].translated (kw, 0);
    blackRects[4] = blackRects[3].translated (kw, 0);

    // Every key shrinks by t on each side to leave a visible gap; w 140 gives t 2.
    const int t = juce::jmax (1, juce::roundToInt ((float) w * 0.013f));
    for (auto& r : whiteRects)
        r = r.reduced (t);
    for (auto& r : blackRects)
        r = r.reduced (t);

    for (int i = 0; i < 7; ++i)
        whiteKeys[i].setBounds (whiteRects[i]);
    for (int i = 0; i < 5; ++i)
        blackKeys[i].setBounds (blackRects[i]);
}
