// Where a stack comes to rest in a column: the landing cell and the move-up target.
#include <gtest/gtest.h>

#include <string>

#include "support/BoardFixture.h"

namespace tenfold::boardtest {
namespace {

// Sets the claims of one column from a pattern and checks which cell each search returns. Row 0 is
// the entry and row 4 the far end. GetemptyCellDummy and GetemptyCell give the same landing cell,
// but only the second claims it, while GetemptyCell_For_MoveUp looks only above a given row and
// claims what it finds. Because claims last, each pattern gets a new board.
BoardSetup FiveRows()
{
    BoardSetup setup;
    setup.columns = 3;
    setup.rows = 5;
    return setup;
}

// Claims by row, '#' claimed and '.' free, in column 1.
void Claim(BoardFixture& f, const std::string& pattern)
{
    // The character's index is the row. Each cell is assigned either way, so a dot also releases
    // an earlier claim.
    for (size_t y = 0; y < pattern.size(); ++y) f.Cell(1, static_cast<int>(y))->isPosLocked = pattern[y] == '#';
}

TEST(ColumnSearch, LandingCellIsTheFreeCellBelowTheFirstClaim)
{
    struct Case {
        const char* claims;
        int expectedRow; // -1: none
    };
    // The answer is the last cell of the first free run met from row 0. For "..#.#" that is row 1,
    // and the free row 3 behind the claim is ignored; for "##..." the leading claims are passed
    // and the run ends at row 4.
    const Case cases[] = {
        {".....", 4}, {"...##", 2}, {"##...", 4}, {"#####", -1}, {".#...", 0}, {"....#", 3}, {"#....", 4}, {"..#.#", 1},
    };
    for (const Case& c : cases) {
        BoardFixture f(FiveRows());
        Claim(f, c.claims);
        ColumnData& column = f.ColumnAt(1);
        CellBase* dummy = column.GetemptyCellDummy();
        // Asking twice shows up a preview that claims: the second call would then return another
        // cell.
        CellBase* again = column.GetemptyCellDummy();
        EXPECT_EQ(dummy, again) << c.claims;
        if (c.expectedRow < 0) {
            EXPECT_EQ(dummy, nullptr) << c.claims;
            EXPECT_EQ(column.GetemptyCell(), nullptr) << c.claims;
            continue;
        }
        ASSERT_NE(dummy, nullptr) << c.claims;
        EXPECT_EQ(dummy->_cellCoordinates.y, c.expectedRow) << c.claims;
        EXPECT_FALSE(dummy->isPosLocked) << "the preview must not claim";
        CellBase* claimed = column.GetemptyCell();
        EXPECT_EQ(claimed, dummy) << c.claims;
        EXPECT_TRUE(claimed->isPosLocked);
    }
}

TEST(ColumnSearch, SuccessiveEntriesFillAnEmptyColumnFromTheFarEnd)
{
    BoardFixture f(FiveRows());
    ColumnData& column = f.ColumnAt(1);
    // Each call claims its cell, so the next one stops a row nearer the entry: 4, 3, 2, 1, 0, and
    // then null.
    for (int row = 4; row >= 0; --row) {
        CellBase* cell = column.GetemptyCell();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->_cellCoordinates.y, row);
    }
    EXPECT_EQ(column.GetemptyCell(), nullptr);
    // Other columns are untouched.
    EXPECT_EQ(f.ColumnAt(0).GetemptyCellDummy(), f.Cell(0, 4));
}

TEST(ColumnSearch, MoveUpTakesTheHighestFreeCellAboveEvenPastClaims)
{
    struct Case {
        const char* claims;
        int fromRow;
        int expectedRow; // -1: none
    };
    // With "##.#." from row 1, rows 2 and 4 are free and row 4 wins although row 3 is claimed.
    // With "....#" from row 3 the only row above is claimed, and the free rows below do not count,
    // so the result is null.
    const Case cases[] = {
        {"##.#.", 1, 4}, {"##.##", 1, 2}, {"#####", 0, -1}, {"....#", 3, -1}, {"..#..", 4, -1}, {".#...", 0, 4},
    };
    for (const Case& c : cases) {
        BoardFixture f(FiveRows());
        Claim(f, c.claims);
        CellBase* target = f.ColumnAt(1).GetemptyCell_For_MoveUp(c.fromRow);
        if (c.expectedRow < 0) {
            EXPECT_EQ(target, nullptr) << c.claims << " from " << c.fromRow;
            continue;
        }
        ASSERT_NE(target, nullptr) << c.claims << " from " << c.fromRow;
        EXPECT_EQ(target->_cellCoordinates.y, c.expectedRow) << c.claims;
        EXPECT_TRUE(target->isPosLocked);
    }
}

} // namespace
} // namespace tenfold::boardtest
