// Forwarding header: the VST2 plug-in interface comes from Debian's fst-dev.
// JUCE includes this file inside its own namespace, so nothing here may pull in
// system headers.
#pragma once
#include "pluginterfaces/fst/aeffect.h"

// Hosts read the effect record at fixed offsets; check the ones they use on
// 64-bit targets. (fst-dev's record ends after processDoubleReplacing; the
// reserved tail that follows it in other headers is never read by hosts.)
static_assert (sizeof (void*) != 8 || __builtin_offsetof (AEffect, dispatcher) == 8, "AEffect layout");
static_assert (sizeof (void*) != 8 || __builtin_offsetof (AEffect, numPrograms) == 40, "AEffect layout");
static_assert (sizeof (void*) != 8 || __builtin_offsetof (AEffect, numParams) == 44, "AEffect layout");
static_assert (sizeof (void*) != 8 || __builtin_offsetof (AEffect, flags) == 56, "AEffect layout");
static_assert (sizeof (void*) != 8 || __builtin_offsetof (AEffect, object) == 96, "AEffect layout");
static_assert (sizeof (void*) != 8 || __builtin_offsetof (AEffect, uniqueID) == 112, "AEffect layout");
static_assert (sizeof (void*) != 8 || __builtin_offsetof (AEffect, version) == 116, "AEffect layout");
static_assert (sizeof (void*) != 8 || __builtin_offsetof (AEffect, processReplacing) == 120, "AEffect layout");
static_assert (sizeof (void*) != 8 || __builtin_offsetof (AEffect, processDoubleReplacing) == 128, "AEffect layout");
