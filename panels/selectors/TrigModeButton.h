/*
 * Declares the two-choice MIDI trigger mode selector. Its shared look comes from a first base, so
 * the look exists before the buttons use it.
 */
#pragma once

#include "editor/QoCLAF_SeqDirButton.h"
#include "panels/selectors/QoRadioSelector.h"
#include "panels/selectors/SharedLookHolder.h"

// The MIDI trigger mode selector: "1" and "2".
class TrigModeButton : private SharedLookHolder<QoCLAF_SeqDirButton>,
                      public QoRadioSelector
{
public:
    TrigModeButton();
    ~TrigModeButton() override;

    static Design makeDesign();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TrigModeButton)
};
