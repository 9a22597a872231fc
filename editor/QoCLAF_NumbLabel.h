#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the block control labels: text inside a rounded frame.
class QoCLAF_NumbLabel : public QoCLAF_Base
{
public:
    QoCLAF_NumbLabel();
    ~QoCLAF_NumbLabel() override;

    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_NumbLabel)
};
