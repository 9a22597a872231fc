// Forwarding header: the VST2 plug-in interface comes from Debian's fst-dev.
// JUCE includes this file inside its own namespace, so nothing here may pull in
// system headers.
#pragma once

// JUCE sizes speaker arrangements as a record with room for eight speakers
// followed by any further ones; fst-dev declares only the open-ended array.
// Give the record its eight built-in entries while the header is read.
#define speakers speakers[8]; t_fstSpeakerProperties extraSpeakers
#include "pluginterfaces/fst/aeffect.h"
#undef speakers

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
static_assert (sizeof (void*) != 8 || __builtin_offsetof (t_fstSpeakerArrangement, speakers) == 8, "speaker arrangement layout");
static_assert (sizeof (t_fstSpeakerArrangement) >= 8 + 8 * sizeof (t_fstSpeakerProperties), "room for eight speakers");
