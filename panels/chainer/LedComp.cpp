/*
 * Fills its whole area with one colour and is opaque, so nothing beneath it is painted first.
 */
#include "panels/chainer/LedComp.h"

LedComp::LedComp()
{
    setOpaque (true);
}

void LedComp::paint (juce::Graphics& g)
{
    g.fillAll (colour);
}
