#include "editor/QoCLAF_Base.h"

QoCLAF_Base::QoCLAF_Base() = default;
QoCLAF_Base::~QoCLAF_Base() = default;

void QoCLAF_Base::makeDesktopDefault()
{
    juce::Desktop::getInstance().setDefaultLookAndFeel (this);
    juce::Typeface::clearTypefaceCache();
}

juce::Font QoCLAF_Base::makeFont (const juce::String& styleName, float height, bool bold)
{
    return juce::Font (styleName, juce::jlimit (0.1f, 10000.0f, height),
                       bold ? juce::Font::bold : juce::Font::plain);
}

juce::Font QoCLAF_Base::makePointFont (const juce::String& styleName, float pointHeight, bool bold)
{
    return makeFont (styleName, pointHeight, bold).withPointHeight (pointHeight);
}

juce::Path QoCLAF_Base::makeButtonOutline (const juce::Button& button, float cornerSize)
{
    juce::Path p;
    const float w = (float) button.getWidth() - 1.0f;
    const float h = (float) button.getHeight() - 1.0f;

    if (w <= 0.0f || h <= 0.0f)
        return p;

    const bool left   = button.isConnectedOnLeft();
    const bool right  = button.isConnectedOnRight();
    const bool top    = button.isConnectedOnTop();
    const bool bottom = button.isConnectedOnBottom();

    p.addRoundedRectangle (0.5f, 0.5f, w, h, cornerSize, cornerSize,
                           ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));
    return p;
}

//==============================================================================
juce::Typeface::Ptr QoCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    if (auto face = embeddedFonts->getTypefaceForName (font.getTypefaceName()))
        return face;

    return LookAndFeel_V4::getTypefaceForFont (font);
}

//==============================================================================
juce::AlertWindow* QoCLAF_Base::createAlertWindow (const juce::String& title, const juce::String& message,
                                                   const juce::String& button1, const juce::String& button2,
                                                   const juce::String& button3,
                                                   juce::MessageBoxIconType iconType,
                                                   int numButtons, juce::Component* associatedComponent)
{
    auto* aw = new juce::AlertWindow (title, message, iconType, associatedComponent);
    aw->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    aw->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));

    using juce::KeyPress;

    if (numButtons == 1)
    {
        aw->addButton (button1, 0, KeyPress (KeyPress::escapeKey), KeyPress (KeyPress::returnKey));
    }
    else if (numButtons == 2 || numButtons == 3)
    {
        const KeyPress key1 ((int) juce::CharacterFunctions::toLowerCase (button1[0]), 0, 0);
        KeyPress key2 ((int) juce::CharacterFunctions::toLowerCase (button2[0]), 0, 0);

        if (key1 == key2)
            key2 = KeyPress();

        if (numButtons == 2)
        {
            aw->addButton (button1, 1, KeyPress (KeyPress::returnKey), key1);
            aw->addButton (button2, 0, KeyPress (KeyPress::escapeKey), key2);
        }
        else
        {
            aw->addButton (button1, 1, key1);
            aw->addButton (button2, 2, key2);
            aw->addButton (button3, 0, KeyPress (KeyPress::escapeKey));
        }
    }

    return aw;
}

void QoCLAF_Base::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert,
                                const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout)
{
    const int w = alert.getWidth();
    const int h = alert.getHeight();

    g.fillAll (juce::Colour (0xff000000));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1d4443), 0.0f, (float) h / 2.0f,
                                             juce::Colour (0xff315554), (float) (int) (1.2f * (float) w),
                                             (float) h / 2.0f, false));
    g.fillAll();

    int iconSpaceUsed = 0;
    int iconSize = juce::jmin (h + 20, 130);

    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        iconSize = juce::jmin (iconSize, textArea.getHeight() + 50);

    const juce::Rectangle<int> iconRect (iconSize / -10, iconSize / -10, iconSize, iconSize);

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        juce::Path icon;
        juce::uint32 colour;
        char character;

        if (alert.getAlertType() == juce::MessageBoxIconType::WarningIcon)
        {
            colour = 0x55ff5555;
            character = '!';
            icon.addTriangle ((float) iconRect.getX() + (float) iconRect.getWidth() * 0.5f, (float) iconRect.getY(),
                              (float) iconRect.getRight(), (float) iconRect.getBottom(),
                              (float) iconRect.getX(), (float) iconRect.getBottom());
            icon = icon.createPathWithRoundedCorners (5.0f);
        }
        else
        {
            const bool info = alert.getAlertType() == juce::MessageBoxIconType::InfoIcon;
            colour = info ? (juce::uint32) 0x605555ff : (juce::uint32) 0x40b69900;
            character = info ? 'i' : '?';
            icon.addEllipse (iconRect.toFloat());
        }

        juce::GlyphArrangement ga;
        ga.addFittedText (juce::Font ((float) iconRect.getHeight() * 0.9f, juce::Font::bold),
                          juce::String::charToString ((juce::juce_wchar) (juce::uint8) character),
                          (float) iconRect.getX(), (float) iconRect.getY(),
                          (float) iconRect.getWidth(), (float) iconRect.getHeight(),
                          juce::Justification::centred, false);
        ga.createPath (icon);

        icon.setUsingNonZeroWinding (false);
        g.setColour (juce::Colour (colour));
        g.fillPath (icon);

        iconSpaceUsed = 80;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, juce::Rectangle<int> (textArea.getX() + iconSpaceUsed, textArea.getY(),
                                              juce::jmax (0, textArea.getWidth() - iconSpaceUsed),
                                              textArea.getHeight()).toFloat());
}

int QoCLAF_Base::getAlertBoxWindowFlags()
{
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

int QoCLAF_Base::getAlertWindowButtonHeight()
{
    return 28;
}

juce::Font QoCLAF_Base::getAlertWindowTitleFont()
{
    return makePointFont ("Medium", 0.58f * (float) getAlertWindowButtonHeight());
}

juce::Font QoCLAF_Base::getAlertWindowMessageFont()
{
    return makePointFont ("Medium", 0.57f * (float) getAlertWindowButtonHeight());
}

juce::Font QoCLAF_Base::getAlertWindowFont()
{
    return makePointFont ("Medium", 0.4f * (float) getAlertWindowButtonHeight());
}

juce::Font QoCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    return makeFont ("Bold", (float) juce::roundToInt (0.28f * (float) slider.getHeight()));
}

//==============================================================================
void QoCLAF_Base::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g,
                                            const juce::Path& path, juce::Image& cachedImage)
{
    if (cachedImage.isNull())
    {
        cachedImage = juce::Image (juce::Image::ARGB, juce::jmax (1, box.getWidth()),
                                   juce::jmax (1, box.getHeight()), true);
        juce::Graphics g2 (cachedImage);
        juce::DropShadow (juce::Colours::black, 8, { 0, 2 }).drawForPath (g2, path);
    }

    g.drawImageAt (cachedImage, 0, 0);

    g.setColour (box.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (path);

    g.setColour (box.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (path, juce::PathStrokeType (2.5f));
}

void QoCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble,
                              const juce::Point<float>& tip, const juce::Rectangle<float>& body)
{
    const juce::Rectangle<float> r (body.getX() + 0.5f, body.getY() + 0.5f,
                                    juce::jmax (0.0f, body.getWidth() - 1.0f),
                                    juce::jmax (0.0f, body.getHeight() - 1.0f));
    juce::Path p;
    p.addBubble (r, r, tip, 0.0f, 0.0f);

    g.setColour (juce::Colour (0x1c000000));
    g.fillPath (p);

    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (p);

    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (p, juce::PathStrokeType (juce::jmax (1.0f, 0.05f * body.getHeight())));
}

void QoCLAF_Base::drawLasso (juce::Graphics& g, juce::Component& lassoComp)
{
    g.fillAll (juce::Colour (0xff9acd32));
    g.setColour (lassoComp.findColour (0x1000441 /* lasso outline colour */));
    g.drawRect (lassoComp.getLocalBounds(), 1);
}
