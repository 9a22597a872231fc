#include "engine/QoRootScaleHandler.h"

QoRootScaleHandler::QoRootScaleHandler() = default;

void QoRootScaleHandler::setCustomMode (bool) {}
void QoRootScaleHandler::setRoot (int) {}
void QoRootScaleHandler::setShiftMode (bool) {}
void QoRootScaleHandler::setScaleIndex (int) {}
void QoRootScaleHandler::setCustomNote (int, bool) {}
