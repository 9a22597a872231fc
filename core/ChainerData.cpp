#include "core/ChainerData.h"

ChainerData::ChainerData() = default;
ChainerData::~ChainerData() = default;
