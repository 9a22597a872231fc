#pragma once

#include "editor/QoCLAF_StepOnOffButton.h"
#include "panels/block/StepToggleRowBase.h"
#include "panels/selectors/SharedLookHolder.h"

// The on/off row of a sequencer block: one toggle a step.
class StepOnOffPanel : private SharedLookHolder<QoCLAF_StepOnOffButton>,
                       public StepToggleRowBase
{
public:
    StepOnOffPanel();
    ~StepOnOffPanel() override;

    static Design makeDesign();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepOnOffPanel)
};
