#pragma once

#include "editor/QoCLAF_SeqDirButton.h"
#include "panels/selectors/BcSnapButtonBase.h"
#include "panels/selectors/QoRadioSelector.h"
#include "panels/selectors/SharedLookHolder.h"

// The snapshot selector of the block chainer: buttons "1" to "8", each a
// BcSnapButtonBase that knows its snapshot; always bound to "bc_seqsnap".
class BcSnapButton : private SharedLookHolder<QoCLAF_SeqDirButton>,
                     public QoRadioSelector
{
public:
    BcSnapButton();
    ~BcSnapButton() override;

    void attach (juce::AudioProcessorValueTreeState& state);

    static Design makeDesign();

    BcSnapButtonBase* getSnapButton (int index) const   { return dynamic_cast<BcSnapButtonBase*> (buttons[index]); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BcSnapButton)
};
