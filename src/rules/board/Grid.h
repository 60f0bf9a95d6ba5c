// The lattice of board cells and the line of source cells below it: builds them under the board
// controller and answers lookups by index and coordinate.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace tenfold {

class CellBase;
class GridManager;

class Grid {
public:
    Grid(int width, int height, tf::Vec3 gridOffset, tf::Vec3 cellSize, tf::Vec3 cellOffset, GridManager* gridManager);

    const std::vector<tf::Ref<CellBase>>& CellList() const { return cellList; }
    const std::vector<tf::Ref<CellBase>>& ItemSourceCellList() const { return itemSourceCellList; }
    const std::vector<tf::Ref<CellBase>>& AvailableCellList() const { return availableCellList; }

    CellBase* GetCell();
    CellBase* GetRandomCell();
    // Not random: the first pooled cell that holds no stack and is not in c_list.
    CellBase* GetRandomEmptyCellbase(const std::vector<tf::Ref<CellBase>>& c_list) const;
    CellBase* GetCellByIndex(int index) const;
    // Board cells only; the last cell whose coordinates lie within 1e-5 of coords.
    CellBase* GetCellByCoordinate(tf::Vec2 coords) const;

private:
    void CreateBoardCells();
    void CreateSourceCells();

    std::vector<tf::Ref<CellBase>> cellList;
    std::vector<tf::Ref<CellBase>> itemSourceCellList;
    int gridWidth;
    int gridHeight;
    tf::Vec3 _cellSize;
    tf::Vec3 _gridOffset;
    tf::Vec3 _gridSpaceOffset;
    GridManager* _gridManager;
    std::vector<tf::Ref<CellBase>> availableCellList;
    // Board cells by row and column, so that a lookup by coordinate costs the same on any board.
    std::vector<tf::Ref<CellBase>> cellsByCoordinate;
};

} // namespace tenfold
