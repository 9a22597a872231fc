#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the value labels under the step sliders.
class QoCLAF_ValDispLabel : public QoCLAF_Base
{
public:
    QoCLAF_ValDispLabel();
    ~QoCLAF_ValDispLabel() override;

    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_ValDispLabel)
};
