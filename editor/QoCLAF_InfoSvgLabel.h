#pragma once

#include "editor/QoCLAF_Base.h"

// Look of the information icon in the editor's bottom strip: the icon only,
// never the label's text.
class QoCLAF_InfoSvgLabel : public QoCLAF_Base
{
public:
    QoCLAF_InfoSvgLabel() = default;

    void drawLabel (juce::Graphics&, juce::Label&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoCLAF_InfoSvgLabel)
};
