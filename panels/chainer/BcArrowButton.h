#pragma once

#include "panels/chainer/BcButtonPair.h"

// "<" and ">": rotate the chainer's used steps one step left or right.
class BcArrowButton : public BcButtonPair
{
public:
    BcArrowButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BcArrowButton)
};
