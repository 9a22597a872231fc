/*
 * Fills its whole area with the colour field and marks itself opaque.
 */
#include "panels/block/BlkLedComp.h"

BlkLedComp::BlkLedComp()
{
    setOpaque (true);
}

BlkLedComp::~BlkLedComp() = default;

void BlkLedComp::paint (juce::Graphics& g)
{
    g.fillAll (colour);
}
