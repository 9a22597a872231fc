// Forwarding header: the extended VST2 interface comes from Debian's fst-dev.
// JUCE includes this file inside its own namespace, so nothing here may pull in
// system headers.
#pragma once
// The replacements made while fst-dev's header is read come first.
#include "aeffect.h"
#include "pluginterfaces/fst/aeffectx.h"
