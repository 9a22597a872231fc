#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the step rows' name labels: text only, the parent shows through.
class QoCLAF_TargetParamLabel : public QoCLAF_Base
{
public:
    QoCLAF_TargetParamLabel();
    ~QoCLAF_TargetParamLabel() override;

    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_TargetParamLabel)
};
