#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the product and maker logo labels of the main panel.
class QoCLAF_LogoLabel : public QoCLAF_Base
{
public:
    QoCLAF_LogoLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_LogoLabel)
};
