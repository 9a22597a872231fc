#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the tick-box toggles: a framed box with a tick and the text beside it.
class QoCLAF_TickButton : public QoCLAF_Base
{
public:
    QoCLAF_TickButton();
    ~QoCLAF_TickButton() override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void changeToggleButtonWidthToFitText (juce::ToggleButton&) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_TickButton)
};
