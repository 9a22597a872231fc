// Forwarding header: the VST2 plug-in interface comes from Debian's fst-dev.
// JUCE includes this file inside its own namespace, so nothing here may pull in
// system headers.
#pragma once

// JUCE sizes speaker arrangements as a record with room for eight speakers
// followed by any further ones; fst-dev declares only the open-ended array.
// Give the record its eight built-in entries while the header is read.
#define speakers speakers[8]; t_fstSpeakerProperties extraSpeakers
// fst-dev's pin properties and label lengths are set aside under other names
// and replaced below.
#define VstPinProperties QoFstPinProperties
#define kVstMaxLabelLen qoFstMaxLabelLen
#define kVstMaxShortLabelLen qoFstMaxShortLabelLen
#include "pluginterfaces/fst/aeffect.h"
#undef speakers
#undef VstPinProperties
#undef kVstMaxLabelLen
#undef kVstMaxShortLabelLen

// Properties of one input or output pin (effGetInputProperties,
// effGetOutputProperties). Hosts allocate the record with a reserved tail of
// 48 bytes, 128 bytes in all; fst-dev declares it without the tail, so JUCE's
// hosting would hand a plug-in 80 bytes where it may write 128.
struct VstPinProperties
{
    char label[64];
    int flags;
    int arrangementType;
    char shortLabel[8];
    char reserved[48];
};

// JUCE's wrapper copies a pin's label with these lengths plus a terminating
// zero. Each field holds its label with the zero, so the lengths are one less
// than the fields: a short label never spills past its 8 bytes, also in a host
// that allocates fst-dev's 80-byte record.
enum
{
    kVstMaxLabelLen = 63,
    kVstMaxShortLabelLen = 7
};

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
static_assert (sizeof (VstPinProperties) == 128, "pin properties as hosts allocate them");
static_assert (__builtin_offsetof (VstPinProperties, flags) == 64, "pin properties layout");
static_assert (__builtin_offsetof (VstPinProperties, arrangementType) == 68, "pin properties layout");
static_assert (__builtin_offsetof (VstPinProperties, shortLabel) == 72, "pin properties layout");
static_assert ((unsigned) kVstMaxShortLabelLen + 1u <= sizeof (((VstPinProperties*) nullptr)->shortLabel), "short label fits its field");
static_assert ((unsigned) kVstMaxLabelLen + 1u <= sizeof (((VstPinProperties*) nullptr)->label), "label fits its field");
