#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "editor/QoEmbeddedFonts.h"

// The program's base look: maps typeface names to the embedded Exo 2 faces,
// draws alert windows in the program's colours and gives call-out boxes,
// slider value bubbles and the lasso their own drawing. Every other look of
// the editor derives from it. One instance per process (hold it through
// juce::SharedResourcePointer).
class QoCLAF_Base : public juce::LookAndFeel_V4
{
public:
    QoCLAF_Base();
    ~QoCLAF_Base() override;

    // Makes this look the desktop's default and empties JUCE's typeface cache,
    // so no face looked up earlier through another look stays in use.
    void makeDesktopDefault();

    // A font made from a style name ("Thin" ... "Black"), a plain height and
    // the bold flag.
    static juce::Font makeFont (const juce::String& styleName, float height, bool bold = false);
    // The same with the height given in points (Font::withPointHeight).
    static juce::Font makePointFont (const juce::String& styleName, float pointHeight, bool bold = false);

    // The outline of a grouped button: a rectangle at (0.5, 0.5) of the
    // button's size less one pixel, each corner rounded with the radius
    // unless one of its two sides is a connected edge. Empty when the
    // button is narrower or lower than two pixels.
    static juce::Path makeButtonOutline (const juce::Button& button, float cornerSize);

    //==============================================================================
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    juce::AlertWindow* createAlertWindow (const juce::String& title, const juce::String& message,
                                          const juce::String& button1, const juce::String& button2,
                                          const juce::String& button3,
                                          juce::MessageBoxIconType iconType,
                                          int numButtons, juce::Component* associatedComponent) override;
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    int getAlertBoxWindowFlags() override;
    int getAlertWindowButtonHeight() override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    juce::Font getSliderPopupFont (juce::Slider&) override;

    void drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&, const juce::Path&,
                                   juce::Image& cachedImage) override;
    void drawBubble (juce::Graphics&, juce::BubbleComponent&, const juce::Point<float>& tip,
                     const juce::Rectangle<float>& body) override;
    void drawLasso (juce::Graphics&, juce::Component& lassoComp) override;

    // Kept for the editor's colour scheme; no drawing here reads them.
    juce::Colour accentColourA { 0xff72bff3 };
    juce::Colour accentColourB { 0xff72bff3 };
    juce::Colour accentColourC { 0xff5bb5f1 };

private:
    juce::SharedResourcePointer<QoEmbeddedFonts> embeddedFonts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_Base)
};
