/*
 * Chooses resting cells by their claims, not by whether a stack has arrived, so two stacks on the
 * move do not get the same cell. GetemptyCellDummy does the search, GetemptyCell adds the claim,
 * and LandingCells continues from the found cell towards row 0.
 */
#include "rules/board/ColumnData.h"

#include "rules/board/CellBase.h"

namespace tenfold {

namespace {

bool Claimed(const tf::Ref<CellBase>& cell) { return cell && cell->isPosLocked; }

} // namespace

CellBase* ColumnData::GetemptyCellDummy() const
{
    CellBase* candidate = nullptr;
    const size_t count = allCellsinColumn.size();
    for (size_t p = 0; p < count; ++p) {
        CellBase* cell = allCellsinColumn[p].get();
        if (!cell) continue;
        const bool claimed = cell->isPosLocked;
        // In five rows with only row 3 claimed, row 2 is returned; with none claimed, the loop
        // runs out and row 4 remains as the candidate.
        if (p + 1 < count && Claimed(allCellsinColumn[p + 1]) && !claimed) return cell;
        candidate = claimed ? nullptr : cell;
    }
    return candidate;
}

std::vector<CellBase*> ColumnData::LandingCells(size_t count) const
{
    std::vector<CellBase*> cells;
    LandingCells(count, cells);
    return cells;
}

void ColumnData::LandingCells(size_t count, std::vector<CellBase*>& cells) const
{
    cells.clear();
    CellBase* first = count > 0 ? GetemptyCellDummy() : nullptr;
    if (!first) return;
    size_t row = 0;
    while (row < allCellsinColumn.size() && allCellsinColumn[row].get() != first) ++row;
    // Starting at row + 1 and decrementing in the test lets the unsigned counter reach row 0
    // without wrapping. From row 2 with count 5 it gives rows 2, 1 and 0.
    for (size_t p = row + 1; p-- > 0 && cells.size() < count;) {
        CellBase* cell = allCellsinColumn[p].get();
        if (!cell || cell->isPosLocked) break;
        cells.push_back(cell);
    }
}

CellBase* ColumnData::GetemptyCell()
{
    CellBase* cell = GetemptyCellDummy();
    if (cell) cell->isPosLocked = true;
    return cell;
}

CellBase* ColumnData::GetemptyCell_For_MoveUp(int currentX)
{
    for (size_t p = allCellsinColumn.size(); p-- > 0;) {
        CellBase* cell = allCellsinColumn[p].get();
        // currentX is compared with the cell's y, its row.
        if (!cell || cell->isPosLocked || cell->_cellCoordinates.y <= currentX) continue;
        cell->isPosLocked = true;
        return cell;
    }
    return nullptr;
}

} // namespace tenfold
