#pragma once

#include <juce_data_structures/juce_data_structures.h>

// One sequencer block's data.
class BlockData
{
public:
    BlockData();
    ~BlockData();

    JUCE_DECLARE_NON_COPYABLE (BlockData)
};
