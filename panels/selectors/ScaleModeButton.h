/*
 * Declares the scale mode selector. The SharedLookHolder base comes first, so its look exists
 * before QoRadioSelector's constructor receives it.
 */
#pragma once

#include "editor/QoCLAF_SeqDirButton.h"
#include "panels/selectors/QoRadioSelector.h"
#include "panels/selectors/SharedLookHolder.h"

// The scale mode selector: "Normal" above "Custom".
class ScaleModeButton : private SharedLookHolder<QoCLAF_SeqDirButton>,
                       public QoRadioSelector
{
public:
    ScaleModeButton();
    ~ScaleModeButton() override;

    static Design makeDesign();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleModeButton)
};
