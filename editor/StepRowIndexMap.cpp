#include "editor/StepRowIndexMap.h"

StepRowIndexMap::StepRowIndexMap()
{
    map.set (0, 0);
    map.set (6, 1);
    map.set (1, 2);
    map.set (2, 3);
    map.set (3, 4);
    map.set (4, 5);
    map.set (5, 6);
}

bool StepRowIndexMap::contains (int rowKind) const
{
    return map.contains (rowKind);
}

int StepRowIndexMap::getRowIndex (int rowKind) const
{
    return map.contains (rowKind) ? map[rowKind] : -1;
}
