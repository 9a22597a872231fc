#pragma once

#include "panels/chainer/BcButtonPair.h"

// "R" and "C": fill the chainer's used steps with random blocks 1 to 3, or
// set them all to block 1.
class BcRcButton : public BcButtonPair
{
public:
    BcRcButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BcRcButton)
};
