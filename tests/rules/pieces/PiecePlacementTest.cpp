// A piece's build from its shape, its aiming and landing preview, and its firing into the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/core/GameObject.h"
#include "rules/pieces/PieceTemplate.h"
#include "support/GameSceneFixture.h"

namespace tenfold {
namespace {

using testing::GameSceneFixture;
using testing::MakeShape;
using testing::PreBoard;

// Loads a scene with a chosen piece shape, then checks how the piece is built, where it may be
// dragged, which cells it lights and where its stacks end up once fired. Level content is read by
// Load, so tests change it beforehand. Input then runs through Press, DragTo and Release, or Tap
// to fire from the play slot. The preview is refreshed by frames, so a test steps the host before
// reading lit cells. After firing, the stacks belong to the board and outlive the piece.
class PiecePlacementTest : public GameSceneFixture {
protected:
    // Makes the given shape the single choice, so the waiting piece is sure to be built from it.
    void LoadWithShape(const PieceShape& shape)
    {
        content.Game.AllShapesUsed = {shape};
        Load();
        ASSERT_NE(waiting(), nullptr);
    }

    // A cell counts as lit when its flag is set and its ring object is really active; the ring
    // pointer is tested first because it may be null.
    bool Lit(int x, int y)
    {
        CellBase* cell = Cell(x, y);
        return cell->showIndicator && cell->RingEffect && cell->RingEffect->activeSelf();
    }
};

TEST_F(PiecePlacementTest, StacksAreListedCentreFirstThenLeftThenRight)
{
    // The numbers are stacks in the left, centre and right columns, which become col_1, col_2 and
    // col_3.
    LoadWithShape(MakeShape("Wide", 2, 2, 1));
    PieceController& piece = *waiting();
    ASSERT_EQ(piece.col_1.size(), 2u);
    ASSERT_EQ(piece.col_2.size(), 2u);
    ASSERT_EQ(piece.col_3.size(), 1u);
    // The centre comes first although col_1 is the left column, and within a column the front
    // stack precedes the one behind it.
    const std::vector<tf::Ref<Container>> expected = {piece.col_2[0], piece.col_2[1], piece.col_1[0], piece.col_1[1],
                                                      piece.col_3[0]};
    EXPECT_EQ(piece.allContainers, expected);
    EXPECT_EQ(piece.CenterObject, piece.col_2[0]);
    for (const auto& stack : piece.allContainers) {
        EXPECT_EQ(stack->_pc.get(), &piece);
        EXPECT_EQ(stack->_GridManager.get(), &gm());
        EXPECT_TRUE(stack->transform().IsChildOf(&piece.transform()));
    }
    // Columns line up with the board's column spacing; the front stack stands nearest the board.
    const float step = ColumnX(1) - ColumnX(0);
    const tf::Vec3 centre = piece.CenterObject->transform().position();
    EXPECT_NEAR(piece.col_1[0]->transform().position().x, centre.x - step, 1e-4);
    EXPECT_NEAR(piece.col_3[0]->transform().position().x, centre.x + step, 1e-4);
    // Larger z lies towards the board, so the second centre stack stands behind the first.
    EXPECT_LT(piece.col_2[1]->transform().position().z, centre.z);
}

// A shape with the board columns its aim may reach at either end of the drag.
struct RangeCase {
    PieceShape shape;
    int lowColumn; // -1: keep the shape's own bound
    // As with the low end, -1 keeps the shape's own bound.
    int highColumn;
    // Read just where a column is -1; the other cases leave it empty.
    tf::Vec2 own;
};

// A side column takes one board column away from the aim at its end: of columns 0 to 5, a piece
// with both sides may aim at 1 to 4, one with a left side at 1 to 5. Bounds already inside the
// board, like -1 to 1, stay as they are, and a range wholly off the board, 10 to 20, becomes the
// full 0 to 5.
TEST_F(PiecePlacementTest, DragRangeIsNarrowedSoEverySideColumnStaysOnTheBoard)
{
    // Comes first because the stack prefab and the column positions used below belong to the
    // loaded scene.
    Load();
    const std::vector<RangeCase> cases = {
        {MakeShape("Single", 0, 1, 0, {-100, 100}), 0, 5, {}},
        {MakeShape("Tee", 1, 1, 1, {-100, 100}), 1, 4, {}},
        {MakeShape("LeftOnly", 1, 1, 0, {-100, 100}), 1, 5, {}},
        {MakeShape("RightOnly", 0, 2, 1, {-100, 100}), 0, 4, {}},
        {MakeShape("Narrow", 1, 1, 1, {-1, 1}), -1, -1, {-1, 1}},
        {MakeShape("OffBoard", 0, 1, 0, {10, 20}), 0, 5, {}},
    };
    const tf::Template stack = gm().ContainerPrefab;
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.shape.name);
        tf::GameObject* obj = tf::Instantiate(PieceTemplate::Make(c.shape, stack, {}, &gm()));
        const PieceController& piece = *obj->GetComponent<PieceController>();
        // The aim is the centre stack's ray, not the piece's origin. If the ray sat 0.2 to the
        // right, the piece would have to stop 0.2 short of the column's x.
        const float rayX = piece.CenterObject->RayOffset.x;
        const float low = c.lowColumn < 0 ? c.own.x : ColumnX(c.lowColumn) - rayX;
        const float high = c.highColumn < 0 ? c.own.y : ColumnX(c.highColumn) - rayX;
        EXPECT_NEAR(piece.MinMaxValue.x, low, 1e-4);
        EXPECT_NEAR(piece.MinMaxValue.y, high, 1e-4);
    }
}

TEST_F(PiecePlacementTest, AThreeColumnPieceSendsItsColumnsIntoTheBoardColumnsAroundItsAim)
{
    // Columns 1 and 4 are the outermost aims that leave room for both sides; 3 is a middle one.
    for (int aim : {1, 3, 4}) {
        SCOPED_TRACE("aimed at column " + std::to_string(aim));
        content.Game.AllShapesUsed = {MakeShape("Tee", 1, 1, 1)};
        Load();
        Press(540);
        DragTo(ColumnX(aim));
        // Taken while the piece is still in hand, since the checks after the release need it.
        PieceController& piece = *input().currentObjectInMovement;
        Release();
        ASSERT_TRUE(piece.isShot());
        EXPECT_EQ(ColumnOf(*piece.col_1[0]), aim - 1);
        EXPECT_EQ(ColumnOf(*piece.col_2[0]), aim);
        EXPECT_EQ(ColumnOf(*piece.col_3[0]), aim + 1);
        for (const auto& stack : piece.allContainers) {
            EXPECT_FALSE(stack->isDraggable);
            EXPECT_EQ(stack->CurrentCellbase->_cellCoordinates.y, content.Scene.Row - 1) << "an empty column's far end";
        }
    }
}

// The front stack takes the far cell and the one behind it stops a row nearer, so two stacks of
// one piece never claim the same cell.
TEST_F(PiecePlacementTest, BothCentreStacksEnterTheCentreColumnTheFrontOneFurthest)
{
    LoadWithShape(MakeShape("Deep", 0, 2, 0));
    PieceController& piece = *waiting();
    Tap();
    const int far = content.Scene.Row - 1;
    EXPECT_EQ(ColumnOf(*piece.col_2[0]), 3);
    EXPECT_EQ(ColumnOf(*piece.col_2[1]), 3);
    EXPECT_EQ(piece.col_2[0]->CurrentCellbase->_cellCoordinates.y, far);
    EXPECT_EQ(piece.col_2[1]->CurrentCellbase->_cellCoordinates.y, far - 1);
}

TEST_F(PiecePlacementTest, StacksStayOnTheBoardAndThePieceGoesOneSecondAfterRelease)
{
    LoadWithShape(MakeShape("Tee", 1, 1, 1));
    PieceController& piece = *waiting();
    // A copy, because the piece and its own list are gone by the end of the test.
    const std::vector<tf::Ref<Container>> stacks = piece.allContainers;
    // A stack already listed in play is not listed twice.
    gm().All_Containers_inPlayArea.push_back(stacks[0]);
    // The reference turns false once the object is destroyed, which lets the test ask about the
    // piece without touching freed memory.
    const tf::Ref<tf::GameObject> pieceObject(&piece.gameObject());
    Tap();
    const auto& inPlay = gm().All_Containers_inPlayArea;
    for (const auto& stack : stacks) {
        // Exactly one entry is expected for the stack pushed by hand above as well as for those
        // that firing adds.
        EXPECT_EQ(std::count(inPlay.begin(), inPlay.end(), stack), 1);
        // Moving the stacks under the board's holder is what keeps them alive when the piece
        // object is destroyed.
        EXPECT_EQ(stack->transform().parent(), gm().Container_Holder);
    }
    // Stops two frames of 1/120 s short of the full second, so the two checks pin the removal to
    // that narrow window.
    host.RunFor(1.0 - 2.0 / 120);
    EXPECT_TRUE(pieceObject);
    host.RunFor(2.0 / 120);
    EXPECT_FALSE(pieceObject);
    for (const auto& stack : stacks) {
        ASSERT_TRUE(stack);
        // Cell and stack must still point at each other after the piece has gone.
        EXPECT_EQ(stack->CurrentCellbase->ObjPlaced, stack);
    }
}

TEST_F(PiecePlacementTest, TheLandingCellsLightUpAndGoDarkAsThePieceMoves)
{
    LoadWithShape(MakeShape("Tee", 1, 1, 1));
    host.Step();
    const int far = content.Scene.Row - 1;
    // Waiting at the play slot, in front of column 3.
    EXPECT_TRUE(Lit(2, far));
    EXPECT_TRUE(Lit(3, far));
    EXPECT_TRUE(Lit(4, far));
    Press(540);
    DragTo(ColumnX(2));
    host.Step();
    // Moving one column left shifts the lit cells from 2, 3, 4 to 1, 2, 3. Cells 2 and 3 stay lit
    // but now serve different stacks, so clearing the old cells must not darken ones that are
    // wanted again.
    EXPECT_TRUE(Lit(1, far));
    EXPECT_TRUE(Lit(2, far));
    EXPECT_TRUE(Lit(3, far));
    EXPECT_FALSE(Lit(4, far)) << "the old right landing cell goes dark";
}

// The preview is worked out again only when what it reads changes: a drag that stays over one
// column casts its ray once, a stack that comes to stand in that column or a move to another
// column gives the new landing cells.
TEST_F(PiecePlacementTest, TheLandingPreviewIsKeptOverOneColumnUntilTheBoardOrTheColumnChanges)
{
    LoadWithShape(MakeShape("Single", 0, 1, 0));
    const int far = content.Scene.Row - 1;
    Press(540);
    PieceController& piece = *input().currentObjectInMovement;
    Container& centre = *piece.CenterObject;
    host.Step();
    ASSERT_TRUE(Lit(3, far));
    // The baseline, taken after the first preview has been worked out.
    const std::uint64_t casts = centre.columnRayCasts();
    const float x = piece.transform().position().x;
    // Alternates 4 px right and 3 px left, a net 5 px over ten frames: enough to move the piece,
    // too little to leave column 3.
    for (int frame = 0; frame < 10; ++frame) MoveBy(frame % 2 ? -3.0f : 4.0f);
    // Without real motion the unchanged cast count below would prove nothing.
    EXPECT_NE(piece.transform().position().x, x) << "the piece moved";
    EXPECT_EQ(centre.columnRayCasts(), casts) << "over the same column";
    EXPECT_TRUE(Lit(3, far));

    TargetCoinData stack;
    stack.CoinTypeNeeded.ColorNo = 0;
    stack.Count = 2;
    // Puts a stack into the very cell the preview shows, so the board changes while the aim stays
    // over the same column.
    ASSERT_NE(dealer().SpawnBoardData(Cell(3, far), stack), nullptr);
    MoveBy(1);
    host.Step();
    EXPECT_FALSE(Lit(3, far)) << "the cell is taken";
    EXPECT_TRUE(Lit(3, far - 1)) << "the stack would land in front of it";

    DragTo(ColumnX(2));
    host.Step();
    EXPECT_GT(centre.columnRayCasts(), casts);
    EXPECT_EQ(centre.TargetCellColumn->_cellCoordinates.x, 2);
    EXPECT_TRUE(Lit(2, far));
    EXPECT_FALSE(Lit(3, far - 1)) << "the old landing cell goes dark";
}

TEST_F(PiecePlacementTest, AFullSideColumnLightsNothingButItsStacksStillQueueThere)
{
    LevelData& level = content.Game.All_Level_Targets[0];
    // Fills the whole column, with colours 0 and 1 in turn so that no two neighbours match.
    for (int row = 0; row < content.Scene.Row; ++row) level.AllPreBoardDatas.push_back(PreBoard(2, row, row % 2, 1));
    LoadWithShape(MakeShape("Tee", 1, 1, 1));
    host.Step();
    for (int row = 0; row < content.Scene.Row; ++row) EXPECT_FALSE(Cell(2, row)->showIndicator);
    PieceController& piece = *waiting();
    Tap();
    Container& left = *piece.col_1[0];
    EXPECT_TRUE(left.isOutofGrid);
    // Row 0 is the end nearest the piece. A stack that finds its column full is kept in that
    // cell's waiting list instead of being placed.
    const auto& queue = Cell(2, 0)->NextInWaiting;
    EXPECT_NE(std::find(queue.begin(), queue.end(), piece.col_1[0]), queue.end());
    // The full left column does not hold back the others: centre and right still enter columns 3
    // and 4.
    EXPECT_EQ(ColumnOf(*piece.col_2[0]), 3);
    EXPECT_EQ(ColumnOf(*piece.col_3[0]), 4);
}

} // namespace
} // namespace tenfold
