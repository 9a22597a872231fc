/*
 * Declares the block chainer's direction selector. SharedLookHolder is listed as the first base,
 * so its look exists before the QoRadioSelector base constructor is given it.
 */
#pragma once

#include "editor/QoCLAF_SeqDirButton2.h"
#include "panels/selectors/QoRadioSelector.h"
#include "panels/selectors/SharedLookHolder.h"

// The running-direction selector of the block chainer (six directions).
class BcSeqDirButton : private SharedLookHolder<QoCLAF_SeqDirButton2>,
                      public QoRadioSelector
{
public:
    BcSeqDirButton();
    ~BcSeqDirButton() override;

    static Design makeDesign();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BcSeqDirButton)
};
