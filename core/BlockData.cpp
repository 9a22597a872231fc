#include "core/BlockData.h"

BlockData::BlockData() = default;
BlockData::~BlockData() = default;
