/*
 * Builds the board cells row by row and then the source line, entering each cell in its own lists
 * and in the manager's, so the manager must not be null. Board cells can then be found by creation
 * order or by coordinate, or drawn from availableCellList, which GetCell and GetRandomCell use up.
 * Source cells are kept in a separate list, out of reach of those lookups.
 */
#include "rules/board/Grid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/Random.h"
#include "rules/board/CellBase.h"
#include "rules/board/GridManager.h"

namespace tenfold {

Grid::Grid(int width, int height, tf::Vec3 gridOffset, tf::Vec3 cellSize, tf::Vec3 cellOffset, GridManager* gridManager)
    : gridWidth(width), gridHeight(height), _cellSize(cellSize), _gridOffset(gridOffset), _gridSpaceOffset(cellOffset),
      _gridManager(gridManager)
{
    CreateBoardCells();
    CreateSourceCells();
}

void Grid::CreateBoardCells()
{
    availableCellList.clear();
    cellList.clear();
    // Negative sizes are raised to 0 first, since converting them to size_t would ask for a huge
    // list. Each coordinate has its slot from the start, and the slot stays null if no cell is
    // spawned for it.
    cellsByCoordinate.assign(static_cast<size_t>(std::max(gridWidth, 0)) * static_cast<size_t>(std::max(gridHeight, 0)),
                             {});
    GridManager& gm = *_gridManager;
    const float W = static_cast<float>(gridWidth);
    const tf::Vec3 S = _cellSize;
    const tf::Vec3 O = _gridOffset;
    const tf::Vec3 G = gm.CellOffsetPos;
    // The columns start empty and the cells join them in OnStart, picking the column by x. Entry i
    // must therefore be column i, which needs Allcolumns to be empty before this loop.
    for (int i = 0; i < gridWidth; ++i) gm.Allcolumns.emplace_back();
    for (int j = 0; j < gridHeight; ++j) {
        RowData row;
        for (int i = 0; i < gridWidth; ++i) {
            CellBase* cell = gm.SpawnCellBase();
            if (!cell) continue;
            gm.AllPlayAreaCells.emplace_back(cell);
            cell->InitializeCell(&gm, i + j, GridCoordinate{i, j}, &cellList);
            // The row's cells are centred on the offset whatever their width; the gaps then add
            // the same shift to the right as they always have, so unit-wide cells stand where
            // the shipped layout puts them.
            const float x = O.x + (1 - W) * S.x * 0.5f + static_cast<float>(i) * (S.x + G.x);
            // One gap comes before row 0 as well: with cell depth 1 and gap 0.1 the rows stand
            // 0.1, 1.2 and 2.3 from the offset.
            const float z = O.z + static_cast<float>(j + 1) * G.z + static_cast<float>(j) * S.z;
            cell->transform().SetLocalPosition({x, 0, z});
            availableCellList.emplace_back(cell);
            cell->gameObject().name = "Cell [" + std::to_string(i) + "," + std::to_string(j) + "]";
            row.allCellsin_Row.emplace_back(cell);
            cellList.emplace_back(cell);
            // Row by row, the same formula GetCellByCoordinate reads with: on a board 5 wide,
            // column 2 of row 3 is entry 17.
            cellsByCoordinate[static_cast<size_t>(j) * static_cast<size_t>(gridWidth) + static_cast<size_t>(i)] = cell;
            gm.All_Tiles.emplace_back(cell);
            tf::ChangeMarks::Note(); // the checkers' cue
        }
        gm.AllRows.push_back(std::move(row));
    }
}

void Grid::CreateSourceCells()
{
    GridManager& gm = *_gridManager;
    const tf::Vec3 S = _cellSize;
    const tf::Vec3 G = gm.CellOffsetPos;
    const tf::Vec3 P = gm.Source_Cells_Offset;
    for (int k = 0; k < gm.Source_Cells_No; ++k) {
        CellBase* cell = gm.SpawnCellBase();
        if (!cell) continue;
        // Must be set before the cell's OnStart, which then hides the tile and skips the neighbour
        // links and the column.
        cell->isSourceCell = true;
        gm.SnapPoints.push_back(&cell->transform());
        gm.Item_Hold_Area_Cells.emplace_back(cell);
        // These coordinates repeat those of board row 0; passing the source list and staying out
        // of cellsByCoordinate keeps the two apart.
        cell->InitializeCell(&gm, k, GridCoordinate{k, 0}, &itemSourceCellList);
        // Not centred like the board: the first cell stands one full step right of the offset, so
        // width 1 and gap 0.1 give 1.1, 2.2 and so on.
        cell->transform().SetLocalPosition({P.x + static_cast<float>(k + 1) * (S.x + G.x), 0, P.z});
        cell->gameObject().name = "CellOrg [" + std::to_string(k) + ",0]";
        itemSourceCellList.emplace_back(cell);
        gm.All_Source_Tiles.emplace_back(cell);
    }
}

CellBase* Grid::GetCell()
{
    if (availableCellList.empty()) return nullptr;
    CellBase* cell = availableCellList.front().get();
    // Taken out of the pool, so a cell is handed out once; what is left keeps its row by row
    // order.
    availableCellList.erase(availableCellList.begin());
    return cell;
}

CellBase* Grid::GetRandomCell()
{
    if (availableCellList.empty()) return nullptr;
    // The result is used as an index directly, so the upper bound has to be exclusive.
    const int index = tf::GameRandom().Range(0, static_cast<int>(availableCellList.size()));
    CellBase* cell = availableCellList[static_cast<size_t>(index)].get();
    availableCellList.erase(availableCellList.begin() + index);
    return cell;
}

CellBase* Grid::GetRandomEmptyCellbase(const std::vector<tf::Ref<CellBase>>& c_list) const
{
    // Returns the first match in pool order and leaves it in the pool, so a caller wanting several
    // different cells lists those it already has in c_list.
    for (const tf::Ref<CellBase>& ref : availableCellList) {
        CellBase* cell = ref.get();
        if (!cell || cell->itemAdded) continue;
        bool listed = false;
        for (const tf::Ref<CellBase>& other : c_list) listed = listed || other == cell;
        if (!listed) return cell;
    }
    return nullptr;
}

CellBase* Grid::GetCellByIndex(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= cellList.size()) return nullptr;
    return cellList[static_cast<size_t>(index)].get();
}

CellBase* Grid::GetCellByCoordinate(tf::Vec2 coords) const
{
    // Cells stand on whole coordinates: only a point within 1e-5 of one names a cell.
    const float x = std::round(coords.x);
    const float y = std::round(coords.y);
    const float dx = x - coords.x;
    const float dy = y - coords.y;
    // Written as a negated test so that NaN or infinite input, for which the comparison is false,
    // is refused before the casts below. A coordinate of 2.1 is 0.1 off, and 0.01 is far above the
    // limit.
    if (!(dx * dx + dy * dy < 1e-10f)) return nullptr;
    // Neighbour lookups from edge cells arrive here with -1 or the board's width or height.
    // Checking before the cast matters: x = -1 in row 1 would otherwise land on the last cell of
    // row 0.
    if (x < 0 || y < 0 || x >= static_cast<float>(gridWidth) || y >= static_cast<float>(gridHeight)) return nullptr;
    return cellsByCoordinate[static_cast<size_t>(y) * static_cast<size_t>(gridWidth) + static_cast<size_t>(x)].get();
}

} // namespace tenfold
