/*
 * Declares the step-number look, which overrides only drawLabel and inherits everything else from
 * QoCLAF_Base.
 */
#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the step numbers.
class QoCLAF_StepPosLabel : public QoCLAF_Base
{
public:
    QoCLAF_StepPosLabel();
    ~QoCLAF_StepPosLabel() override;

    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_StepPosLabel)
};
