// The cell template: CellBase, its visible tile, its hidden landing ring and the box the stacks'
// column rays hit.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace tenfold {

struct CellTemplateValues {
    tf::Vec3 cellSize{1, 0, 1};
    // The gap between cells: the box spans it too, so that a ray between two tiles still meets
    // a column.
    tf::Vec3 cellGap{0.1f, 0, 0.1f};
};

tf::Template MakeCellTemplate(const CellTemplateValues& values = {});

} // namespace tenfold
