// The board cells of one column, indexed by row (0 is the entry cell nearest the player), and the
// searches that pick where a stack entering or moving up the column comes to rest.
#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace tenfold {

class CellBase;

class ColumnData {
public:
    // Invariant: the position of a cell in this list is its row.
    std::vector<tf::Ref<CellBase>> allCellsinColumn;

    // The first free cell directly below a claimed one, else the far end when free; claimed
    // before it is returned. Null when the column is full.
    CellBase* GetemptyCell();
    // The same cell without claiming it: for the landing preview and for probing.
    CellBase* GetemptyCellDummy() const;
    // The cells `count` stacks entered one after another would come to rest in, first to last:
    // each lands in front of the one before while the cells there are free.
    std::vector<CellBase*> LandingCells(size_t count) const;
    // The same cells, put in `out` (emptied first): the preview asks every frame of a drag.
    void LandingCells(size_t count, std::vector<CellBase*>& out) const;
    // The highest free cell above row currentX, claimed; null when there is none.
    CellBase* GetemptyCell_For_MoveUp(int currentX);
};

} // namespace tenfold
