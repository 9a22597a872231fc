#pragma once

#include "editor/QoCLAF_StepTieButton.h"
#include "panels/block/StepToggleRowBase.h"
#include "panels/selectors/SharedLookHolder.h"

// The tie row of a sequencer block: one "Slur" toggle a step.
class StepTiePanel : private SharedLookHolder<QoCLAF_StepTieButton>,
                     public StepToggleRowBase
{
public:
    StepTiePanel();
    ~StepTiePanel() override;

    static Design makeDesign();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepTiePanel)
};
