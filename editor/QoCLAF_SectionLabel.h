/*
 * Declares the section-title look, which overrides only drawLabel; everything else comes from
 * QoCLAF_Base.
 */
#pragma once

#include "editor/QoCLAF_Base.h"

// Look of section titles and captions.
class QoCLAF_SectionLabel : public QoCLAF_Base
{
public:
    QoCLAF_SectionLabel();
    ~QoCLAF_SectionLabel() override;

    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_SectionLabel)
};
