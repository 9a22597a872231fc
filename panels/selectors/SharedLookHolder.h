#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Holds a shared look for a panel. Listed as the first base of a panel, it is
// built before the panel's buttons use the look and released after they are
// gone.
template <class Look>
class SharedLookHolder
{
public:
    juce::SharedResourcePointer<Look> look;
};
