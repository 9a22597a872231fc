#pragma once

#include "engine/QoStepOrderBase.h"

// Base of the chainer clock: step orders for lengths 1..64.
class QoKTR2_BcEngineBase : public QoStepOrderBase<64, 64>
{
};
