#include "core/QoMidiLearnHandler.h"

QoMidiLearnHandler::QoMidiLearnHandler() = default;
QoMidiLearnHandler::~QoMidiLearnHandler() = default;
