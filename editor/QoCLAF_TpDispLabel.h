#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the transpose legend: "-12", "0" and "+12" across the label.
class QoCLAF_TpDispLabel : public QoCLAF_Base
{
public:
    QoCLAF_TpDispLabel();
    ~QoCLAF_TpDispLabel() override;

    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_TpDispLabel)
};
