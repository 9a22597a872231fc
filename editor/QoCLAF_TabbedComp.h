/*
 * Declares the tab-bar look as overrides of QoCLAF_Base: tab width and spacing, placement of extra
 * components, and the painting of each tab, its text and the strip behind the front tab. Tabs get
 * no space around images, and the button text is trimmed wherever it is measured or drawn.
 */
#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the main panel's tab bar (tabs at the top, no extra components).
class QoCLAF_TabbedComp : public QoCLAF_Base
{
public:
    QoCLAF_TabbedComp() = default;

    int getTabButtonSpaceAroundImage() override;
    int getTabButtonOverlap (int tabDepth) override;
    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    juce::Rectangle<int> getTabButtonExtraComponentBounds (const juce::TabBarButton&, juce::Rectangle<int>& textArea,
                                                           juce::Component& extraComp) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabButtonText (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int w, int h) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_TabbedComp)
};
