// Preset and bank chunk records of the VST2 ".fxp"/".fxb" formats.
//
// fst-dev does not provide these records. JUCE's VST3 client uses fxBank to
// write and read a state header that VST2 hosts understand when a VST3 build
// replaces a VST2 build. The layout follows the publicly documented file
// format: big-endian 32-bit fields, a 128-byte reserved area, then a union of
// program data or an opaque chunk. Only fixed-size fields are declared; the
// trailing arrays are variable length in files.
#pragma once
#include "aeffect.h"

#define cMagic           'CcnK'
#define fMagic           'FxCk'
#define bankMagic        'FxBk'
#define chunkPresetMagic 'FPCh'
#define chunkBankMagic   'FBCh'

struct fxProgram
{
    VstInt32 chunkMagic;      // 'CcnK'
    VstInt32 byteSize;        // size of this record minus the first 8 bytes
    VstInt32 fxMagic;         // 'FxCk' or 'FPCh'
    VstInt32 version;
    VstInt32 fxID;            // the plug-in's unique id
    VstInt32 fxVersion;
    VstInt32 numParams;
    char prgName[28];

    union
    {
        float params[1];      // numParams values
        struct
        {
            VstInt32 size;
            char chunk[1];    // size bytes
        } data;
    } content;
};

struct fxBank
{
    VstInt32 chunkMagic;      // 'CcnK'
    VstInt32 byteSize;        // size of this record minus the first 8 bytes
    VstInt32 fxMagic;         // 'FxBk' or 'FBCh'
    VstInt32 version;
    VstInt32 fxID;            // the plug-in's unique id
    VstInt32 fxVersion;
    VstInt32 numPrograms;
    VstInt32 currentProgram;  // version 2 onwards
    char future[124];

    union
    {
        fxProgram programs[1]; // numPrograms records
        struct
        {
            VstInt32 size;
            char chunk[1];     // size bytes
        } data;
    } content;
};

static_assert (sizeof (VstInt32) == 4, "VST2 chunk fields are 32 bits");
static_assert (__builtin_offsetof (fxProgram, prgName) == 28, "fxProgram header layout");
static_assert (__builtin_offsetof (fxProgram, content) == 56, "fxProgram content offset");
static_assert (__builtin_offsetof (fxBank, future) == 32, "fxBank header layout");
static_assert (__builtin_offsetof (fxBank, content) == 156, "fxBank content offset");
static_assert (__builtin_offsetof (fxBank, content.data.chunk) == 160, "fxBank chunk data offset");
