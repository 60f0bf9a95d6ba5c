// The lattice: cell names and positions, source line, columns and rows, neighbour links and
// coordinate lookups.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rules/board/Grid.h"
#include "support/BoardFixture.h"

namespace tenfold::boardtest {
namespace {

// Turns a cell list into "x,y" strings, so one comparison checks both membership and order and a
// failure prints readable coordinates. The expected strings such as "1,0" match only while the
// coordinates are integers; a float would print as "1.000000". An empty list gives an empty
// vector.
std::vector<std::string> Coords(const std::vector<tf::Ref<CellBase>>& cells)
{
    std::vector<std::string> out;
    for (const auto& c : cells)
        out.push_back(std::to_string(c->_cellCoordinates.x) + "," + std::to_string(c->_cellCoordinates.y));
    return out;
}

TEST(GridLayout, CellsAreNamedAndPlacedInRowMajorOrder)
{
    BoardFixture f;
    struct Case {
        int x, y;
        const char* name;
        tf::Vec3 position;
    };
    // Cell size 1, gap (0.1, 0.1), 6 columns: x = -2.5 + 1.1 i, z = 0.1 (j + 1) + j.
    const Case cases[] = {
        {0, 0, "Cell [0,0]", {-2.5f, 0, 0.1f}}, {1, 1, "Cell [1,1]", {-1.4f, 0, 1.2f}},
        {3, 0, "Cell [3,0]", {0.8f, 0, 0.1f}},  {2, 5, "Cell [2,5]", {-0.3f, 0, 5.6f}},
        {5, 5, "Cell [5,5]", {3.0f, 0, 5.6f}},
    };
    for (const Case& c : cases) {
        CellBase* cell = f.Cell(c.x, c.y);
        // Stops the test here on a missing cell, because the checks below dereference it.
        ASSERT_NE(cell, nullptr) << c.name;
        EXPECT_EQ(cell->gameObject().name, c.name);
        EXPECT_TRUE(tf::NearlyEqual(cell->transform().localPosition(), c.position))
            << c.name << " at " << cell->transform().localPosition().x << "," << cell->transform().localPosition().z;
        // The index is the sum of the coordinates, not a unique id: (1,1) and (2,0) would both
        // give 2. It must not be used as a position in All_Tiles, where (1,1) sits at 7.
        EXPECT_EQ(cell->CellIndex(), c.x + c.y);
        EXPECT_EQ(cell->transform().parent(), &f.gm->transform());
        EXPECT_EQ(cell->gameObject().layer, CellBase::kPlayCellLayer);
    }
    ASSERT_EQ(f.gm->All_Tiles.size(), 36u);
    // Row-major position is y * columns + x, so 1 * 6 + 1 = 7.
    EXPECT_EQ(f.gm->All_Tiles[7], f.Cell(1, 1));
    EXPECT_EQ(f.gm->AllPlayAreaCells.size(), 36u);
    EXPECT_EQ(f.gm->board()->CellList().size(), 36u);
    // Nothing has been placed or drawn yet, so the pool of available cells still equals the whole
    // board.
    EXPECT_EQ(f.gm->board()->AvailableCellList().size(), 36u);
}

TEST(GridLayout, UnevenGapsPlaceRowsByTheirOwnGap)
{
    BoardSetup setup;
    // Different gaps in x and z expose a mix-up that equal gaps would hide. Row 1 lands at z = 0.2
    // * 2 + 1 = 1.4, while column 1 keeps x = -2.5 + 1.1 = -1.4.
    setup.cellGap = {0.1f, 0, 0.2f};
    BoardFixture f(setup);
    EXPECT_TRUE(tf::NearlyEqual(f.Cell(0, 0)->transform().localPosition(), {-2.5f, 0, 0.2f}));
    EXPECT_TRUE(tf::NearlyEqual(f.Cell(1, 1)->transform().localPosition(), {-1.4f, 0, 1.4f}));
}

TEST(GridLayout, TheRowIsCentredOnTheOffsetForAnyCellWidth)
{
    struct Case {
        int columns;
        float width, gap, offsetX;
        float firstX, lastX;
    };
    // Without gaps the row's outer edges lie symmetric about the offset; a gap shifts the row
    // right by half the gaps it holds, as in the shipped layout (first case).
    const Case cases[] = {
        {6, 1.0f, 0.1f, 0, -2.5f, 3.0f}, {6, 2.0f, 0.1f, 0, -5.0f, 5.5f}, {4, 0.5f, 0, 0, -0.75f, 0.75f},
        {5, 1.5f, 0.2f, 1, -2.0f, 4.8f}, {3, 0.8f, 0, -1, -1.8f, -0.2f},  {1, 3.0f, 0.4f, 2, 2.0f, 2.0f},
    };
    for (const Case& c : cases) {
        BoardSetup setup;
        setup.columns = c.columns;
        setup.cellSize = {c.width, 0, 1};
        setup.cellGap = {c.gap, 0, 0.1f};
        setup.gridOffset = {c.offsetX, 0, 0};
        BoardFixture f(setup);
        SCOPED_TRACE(std::to_string(c.columns) + " columns " + std::to_string(c.width) + " wide, gap " +
                     std::to_string(c.gap));
        // The first centre is offset - width * (columns - 1) / 2, and the last lies (columns - 1)
        // * (width + gap) further right. For five columns of 1.5 with gap 0.2 and offset 1, that
        // is 1 - 3 = -2 and -2 + 4 * 1.7 = 4.8.
        const float first = f.Cell(0, 0)->transform().localPosition().x;
        // Read from row 2 rather than row 0, which also shows that x does not depend on the row.
        const float last = f.Cell(c.columns - 1, 2)->transform().localPosition().x;
        EXPECT_NEAR(first, c.firstX, 1e-4f);
        EXPECT_NEAR(last, c.lastX, 1e-4f);
        // Half a width turns centres into outer edges. Three columns of 0.8 about -1 have edges at
        // -2.2 and 0.2, whose sum is -2, twice the offset.
        if (c.gap == 0) {
            EXPECT_NEAR((first - c.width * 0.5f) + (last + c.width * 0.5f), 2 * c.offsetX, 1e-4f);
        }
    }
}

TEST(GridLayout, SourceCellsLineUpBelowTheBoardAndAreNeverLookedUp)
{
    BoardFixture f;
    // There are seven source cells against six board columns, so a source index is not a column
    // index. These size checks also guard the indexing by 3 below.
    ASSERT_EQ(f.gm->All_Source_Tiles.size(), 7u);
    ASSERT_EQ(f.gm->SnapPoints.size(), 7u);
    ASSERT_EQ(f.gm->Item_Hold_Area_Cells.size(), 7u);
    CellBase* fourth = f.gm->All_Source_Tiles[3].get();
    EXPECT_EQ(fourth->gameObject().name, "CellOrg [3,0]");
    EXPECT_TRUE(fourth->isSourceCell);
    EXPECT_EQ(f.gm->SnapPoints[3], &fourth->transform());
    // x = -3.85 + (k + 1) * 1.1
    EXPECT_TRUE(tf::NearlyEqual(fourth->transform().localPosition(), {0.55f, 0, -1.6f}));
    EXPECT_FALSE(fourth->Visuals->activeSelf());
    EXPECT_TRUE(fourth->NeighboursList.empty());
    // Source (3, 0) overlaps board (3, 0); the lookup finds the board cell.
    EXPECT_FALSE(f.Cell(3, 0)->isSourceCell);
    // Board cells carry kPlayCellLayer, so the layer tells the two kinds apart even where their
    // coordinates coincide.
    EXPECT_NE(fourth->gameObject().layer, CellBase::kPlayCellLayer);
}

TEST(GridLayout, ColumnsListTheirCellsByRowAndRowsByColumn)
{
    BoardFixture f;
    ASSERT_EQ(f.gm->Allcolumns.size(), 6u);
    ASSERT_EQ(f.gm->AllRows.size(), 6u);
    for (int x = 0; x < 6; ++x) {
        const auto& cells = f.ColumnAt(x).allCellsinColumn;
        ASSERT_EQ(cells.size(), 6u);
        for (int y = 0; y < 6; ++y) EXPECT_EQ(cells[static_cast<size_t>(y)], f.Cell(x, y));
    }
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(f.gm->AllRows[static_cast<size_t>(y)].allCellsin_Row[static_cast<size_t>(x)], f.Cell(x, y));
}

TEST(GridLayout, NeighbourListsFollowTheirDocumentedOrder)
{
    BoardFixture f;
    struct Case {
        int x, y;
        std::vector<std::string> orthogonal;
        std::vector<std::string> all;
    };
    // The order is left, right, up, down, then up-left, up-right, down-left, down-right, with up
    // meaning y + 1. A neighbour off the board is skipped without a placeholder: (0,3) has no left
    // side, so its list starts with right (1,3).
    const Case cases[] = {
        {0, 0, {"1,0", "0,1"}, {"1,0", "0,1", "1,1"}},
        {5, 5, {"4,5", "5,4"}, {"4,5", "5,4", "4,4"}},
        {2, 3, {"1,3", "3,3", "2,4", "2,2"}, {"1,3", "3,3", "2,4", "2,2", "1,4", "3,4", "1,2", "3,2"}},
        {0, 3, {"1,3", "0,4", "0,2"}, {"1,3", "0,4", "0,2", "1,4", "1,2"}},
    };
    for (const Case& c : cases) {
        CellBase* cell = f.Cell(c.x, c.y);
        EXPECT_EQ(Coords(cell->NeighboursList), c.orthogonal) << c.x << "," << c.y;
        EXPECT_EQ(Coords(cell->GiveAwayNeighboursList), c.all) << c.x << "," << c.y;
    }
    // An inner cell is used because all eight of its links are set; the corner below covers empty
    // ones.
    CellBase* inner = f.Cell(2, 3);
    EXPECT_EQ(inner->Left_Cell, f.Cell(1, 3));
    EXPECT_EQ(inner->Right_Cell, f.Cell(3, 3));
    EXPECT_EQ(inner->Up_Cell, f.Cell(2, 4));
    EXPECT_EQ(inner->Down_Cell, f.Cell(2, 2));
    EXPECT_EQ(inner->Up_Left_Cell, f.Cell(1, 4));
    EXPECT_EQ(inner->Up_Right_Cell, f.Cell(3, 4));
    EXPECT_EQ(inner->Down_Left_Cell, f.Cell(1, 2));
    EXPECT_EQ(inner->Down_Right_Cell, f.Cell(3, 2));
    EXPECT_FALSE(f.Cell(0, 0)->Left_Cell);
    EXPECT_FALSE(f.Cell(0, 0)->Down_Left_Cell);
}

TEST(GridLayout, ASingleCellBoardHasNoNeighbours)
{
    BoardSetup setup;
    setup.columns = 1;
    setup.rows = 1;
    BoardFixture f(setup);
    CellBase* only = f.Cell(0, 0);
    ASSERT_NE(only, nullptr);
    EXPECT_TRUE(only->NeighboursList.empty());
    EXPECT_TRUE(only->GiveAwayNeighboursList.empty());
    EXPECT_FALSE(only->Up_Cell);
    EXPECT_FALSE(only->Down_Right_Cell);
}

TEST(GridLookup, CoordinatesIndexesAndPool)
{
    BoardFixture f;
    const Grid& grid = *f.gm->board();
    EXPECT_EQ(f.gm->GetCellByCoordinate({6, 0}), nullptr);
    EXPECT_EQ(f.gm->GetCellByCoordinate({-1, 2}), nullptr);
    // Halfway between two columns is no cell; the lookup does not round it to either.
    EXPECT_EQ(f.gm->GetCellByCoordinate({2.5f, 1}), nullptr);
    EXPECT_EQ(f.gm->GetCellByCoordinate({4, 5})->gameObject().name, "Cell [4,5]");
    // Every cell is found at its own coordinates, and a point a hair off a whole one still names it.
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) {
            EXPECT_EQ(f.gm->GetCellByCoordinate({static_cast<float>(x), static_cast<float>(y)}), f.Cell(x, y));
            // At row 0 the second coordinate becomes slightly negative and must still find the
            // row, so a plain test for y < 0 would be too strict.
            EXPECT_EQ(f.gm->GetCellByCoordinate({static_cast<float>(x) + 2e-6f, static_cast<float>(y) - 2e-6f}),
                      f.Cell(x, y));
        }
    // Truncating would turn 5.49 into column 5 and -0.6 into column 0, yet neither may match. The
    // huge values do not fit an int and NaN fails every ordered comparison, so they must be ruled
    // out before any conversion to an index.
    for (const tf::Vec2 off : {tf::Vec2{0, 6}, tf::Vec2{5.49f, 0}, tf::Vec2{1e30f, 1}, tf::Vec2{-0.6f, 0},
                               tf::Vec2{std::nanf(""), 1}, tf::Vec2{2, -1e30f}})
        EXPECT_EQ(f.gm->GetCellByCoordinate(off), nullptr) << off.x << ", " << off.y;
    // This index is the row-major position, 1 * 6 + 2 = 8, unlike CellIndex(), which adds the
    // coordinates.
    EXPECT_EQ(grid.GetCellByIndex(8), f.Cell(2, 1));
    EXPECT_EQ(grid.GetCellByIndex(36), nullptr);

    // The "random" empty cell is the first free pooled cell not excluded.
    f.Place(0, 0, 1, 2);
    EXPECT_EQ(grid.GetRandomEmptyCellbase({}), f.Cell(1, 0));
    // With (0,0) occupied and (1,0) excluded, the next cell in row-major order is (2,0).
    EXPECT_EQ(grid.GetRandomEmptyCellbase({tf::Ref<CellBase>(f.Cell(1, 0))}), f.Cell(2, 0));
}

TEST(GridLookup, PoolTakesCellsOut)
{
    BoardSetup setup;
    setup.columns = 2;
    setup.rows = 1;
    BoardFixture f(setup);
    Grid& grid = *f.gm->board();
    EXPECT_EQ(grid.GetCell(), f.Cell(0, 0));
    // The call above took (0,0) out, so one cell remains and even a random draw has a fixed
    // result.
    CellBase* last = grid.GetRandomCell();
    EXPECT_EQ(last, f.Cell(1, 0));
    EXPECT_EQ(grid.GetCell(), nullptr);
    EXPECT_EQ(grid.GetRandomCell(), nullptr);
    // Both cells are free of stacks, but the search covers the drained pool and so finds nothing.
    EXPECT_EQ(grid.GetRandomEmptyCellbase({}), nullptr);
    // Drawing from the pool leaves the full cell list untouched.
    EXPECT_EQ(grid.CellList().size(), 2u);
}

} // namespace
} // namespace tenfold::boardtest
