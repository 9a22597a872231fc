#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the tooltip strip: one line of text, squeezed before it is cut.
class QoCLAF_TooltipLabel : public QoCLAF_Base
{
public:
    QoCLAF_TooltipLabel();
    ~QoCLAF_TooltipLabel() override;

    juce::Font getLabelFont (juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_TooltipLabel)
};
