#include "engine/QoRootScaleHandler.h"

QoRootScaleHandler::QoRootScaleHandler() = default;
