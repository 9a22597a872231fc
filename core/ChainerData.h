#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The block chainer's data.
class ChainerData
{
public:
    ChainerData();
    ~ChainerData();

    JUCE_DECLARE_NON_COPYABLE (ChainerData)
};
