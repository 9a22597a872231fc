/*
 * Declares the global octave selector. The SharedLookHolder base comes first, so its look exists
 * before QoRadioSelector's constructor receives it.
 */
#pragma once

#include "editor/QoCLAF_SeqDirButton.h"
#include "panels/selectors/QoRadioSelector.h"
#include "panels/selectors/SharedLookHolder.h"

// The global octave selector: -2 to +2.
class QoGOctButton : private SharedLookHolder<QoCLAF_SeqDirButton>,
                    public QoRadioSelector
{
public:
    QoGOctButton();
    ~QoGOctButton() override;

    static Design makeDesign();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QoGOctButton)
};
