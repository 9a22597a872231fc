#pragma once

#include "engine/QoStepOrderBase.h"

// Base of the block clocks: step orders for lengths 1..16 over 8 steps.
class QoKTR2_SeqBlockEngineBase : public QoStepOrderBase<16, 8>
{
};
