#pragma once

#include "editor/QoCLAF_SeqDirButton.h"
#include "panels/selectors/BlkSnapButton.h"
#include "panels/selectors/QoRadioSelector.h"
#include "panels/selectors/SharedLookHolder.h"

// The snapshot selector of a sequencer block: buttons "1" to "8", each a
// BlkSnapButton that knows the block and its snapshot.
class SnapButton : private SharedLookHolder<QoCLAF_SeqDirButton>,
                   public QoRadioSelector
{
public:
    explicit SnapButton (int blockIndex);
    ~SnapButton() override;

    static Design makeDesign();

    BlkSnapButton* getSnapButton (int index) const   { return dynamic_cast<BlkSnapButton*> (buttons[index]); }

    const int blockIndex;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapButton)
};
