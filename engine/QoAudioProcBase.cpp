#include "engine/QoAudioProcBase.h"

QoAudioProcBase::QoAudioProcBase() = default;
QoAudioProcBase::~QoAudioProcBase() = default;
