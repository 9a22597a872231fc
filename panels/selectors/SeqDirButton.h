#pragma once

#include "editor/QoCLAF_SeqDirButton.h"
#include "panels/selectors/QoRadioSelector.h"
#include "panels/selectors/SharedLookHolder.h"

// The running-direction selector of a sequencer block: ">", "<", "R1", "R2".
class SeqDirButton : private SharedLookHolder<QoCLAF_SeqDirButton>,
                    public QoRadioSelector
{
public:
    SeqDirButton();
    ~SeqDirButton() override;

    static Design makeDesign();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqDirButton)
};
