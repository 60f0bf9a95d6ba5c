// The drag gesture through real pointer events: pick-up, the drag mapping and its range, the
// release that fires or is refused, and the settle before the next piece is asked for.
#include <gtest/gtest.h>

#include "platform/services/Haptics.h"
#include "support/GameSceneFixture.h"

namespace tenfold {
namespace {

using testing::GameSceneFixture;
using testing::MakeShape;
using testing::PreBoard;

class DragInputTest : public GameSceneFixture {
protected:
    float PieceX() { return input().currentObjectInMovement->transform().position().x; }
};

TEST_F(DragInputTest, OnlyATouchInTheLowerHalfPicksThePieceUp)
{
    struct Case {
        int offsetFromHalf;
        bool picksUp;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{-1, true}, Case{-900, true}, Case{900, false}}) {
        Load();
        const float y = static_cast<float>(screenHeight() / 2 + c.offsetFromHalf);
        SCOPED_TRACE("press at y = " + std::to_string(y));
        PieceController* piece = waiting();
        Press(540, y);
        EXPECT_EQ(input().isDragging, c.picksUp);
        EXPECT_EQ(input().currentObjectInMovement.get(), c.picksUp ? piece : nullptr);
        EXPECT_EQ(waiting(), c.picksUp ? nullptr : piece);
        EXPECT_EQ(input().lastMousePosition.y, y) << "the press position is recorded either way";
        Release();
    }
}

TEST_F(DragInputTest, PickUpGivesALightTap)
{
    Load();
    auto& haptics = static_cast<tf::LoggingHaptics&>(engine().haptics());
    haptics.Clear();
    Press(540);
    ASSERT_EQ(haptics.played().size(), 1u);
    EXPECT_EQ(haptics.played()[0], tf::HapticKind::LightImpact);
}

TEST_F(DragInputTest, HundredPixelsInOneFrameMoveThePieceAboutFiveEighthsOfAUnit)
{
    // SnapSpeed 10 at 120 frames a second and SnapThreshold 0.075: 100 px * 0.075 * (10 / 120).
    Load();
    Press(540);
    // Wide enough that the goal, 7.5 units away, is not clamped.
    input().currentObjectInMovement->MinMaxValue = {-100, 100};
    const float before = PieceX();
    MoveBy(100);
    EXPECT_NEAR(PieceX() - before, 0.625f, 1e-4);
    MoveBy(0);
    EXPECT_NEAR(PieceX() - before, 0.625f, 1e-4) << "the rest of the motion is not carried over";
    MoveBy(-100);
    EXPECT_NEAR(PieceX() - before, 0.0f, 1e-4);
    const tf::Vec3 held = input().currentObjectInMovement->transform().position();
    EXPECT_EQ(held.z, gm().SnapPoints[3]->position().z) << "only x changes";
}

TEST_F(DragInputTest, DraggingStopsAtTheRangeAndComesBackAtOnce)
{
    Load();
    Press(540);
    const tf::Vec2 range = input().currentObjectInMovement->MinMaxValue;
    for (int frame = 0; frame < 400; ++frame) MoveBy(400);
    EXPECT_LE(PieceX(), range.y);
    EXPECT_NEAR(PieceX(), range.y, 1e-3);
    const float atEdge = PieceX();
    MoveBy(-24); // 1.8 units of goal, a twelfth of it this frame
    EXPECT_NEAR(PieceX(), atEdge - 0.15f, 1e-3);
    for (int frame = 0; frame < 400; ++frame) MoveBy(-400);
    EXPECT_GE(PieceX(), range.x);
    EXPECT_NEAR(PieceX(), range.x, 1e-3);
}

TEST_F(DragInputTest, ATapFiresThePieceFromWhereItStands)
{
    Load();
    PieceController& piece = *waiting();
    const float x = piece.transform().position().x;
    auto& signal = *gm().ShootShape;
    const int raisedBefore = signal.raiseCount();
    Tap();
    EXPECT_TRUE(piece.isShot());
    EXPECT_EQ(piece.transform().position().x, x);
    EXPECT_EQ(ColumnOf(*piece.CenterObject), 3) << "the play slot stands in front of column 3";
    EXPECT_EQ(signal.raiseCount(), raisedBefore + 1);
    EXPECT_FALSE(input().isDragging);
    for (const auto& stack : piece.allContainers) EXPECT_FALSE(stack->forwardIndicators->activeSelf());
}

TEST_F(DragInputTest, TouchesAreIgnoredWhileAStackIsBusy)
{
    content.Game.All_Level_Targets[0].AllPreBoardDatas = {PreBoard(0, 5, 0, 2)};
    Load();
    Container& busy = *gm().All_Containers_inPlayArea.front();
    busy.is_Sorting = true;
    Press(540);
    EXPECT_FALSE(input().isDragging);
    Release();
    busy.is_Sorting = false;
    Press(540);
    EXPECT_TRUE(input().isDragging);
}

TEST_F(DragInputTest, AReleaseWithoutAColumnForEverySideIsRefusedAndThePieceStaysInHand)
{
    content.Game.AllShapesUsed = {MakeShape("Tee", 1, 1, 1)};
    Load();
    Press(540);
    PieceController& piece = *input().currentObjectInMovement;
    // Past the range the template allows: the left column would have no board column.
    piece.MinMaxValue = {-100, 100};
    DragTo(ColumnX(0));
    Release();
    EXPECT_FALSE(piece.isShot());
    EXPECT_TRUE(input().isDragging);
    EXPECT_TRUE(log().Contains("Piece has no column to enter; the release is refused"));
    for (const auto& stack : piece.allContainers) {
        EXPECT_TRUE(stack->isDraggable);
        EXPECT_FALSE(stack->MovetowardsTargetCell);
    }
    EXPECT_TRUE(gm().All_Containers_inPlayArea.empty());

    // The next touch carries on with the same drag, and its release fires.
    Press(200);
    DragTo(ColumnX(2));
    Release();
    ASSERT_TRUE(piece.isShot());
    EXPECT_EQ(ColumnOf(*piece.col_1[0]), 1);
    EXPECT_EQ(ColumnOf(*piece.col_2[0]), 2);
    EXPECT_EQ(ColumnOf(*piece.col_3[0]), 3);
}

TEST_F(DragInputTest, TheNextPieceIsAskedForOnlyAQuarterSecondAfterTheBoardIsStill)
{
    content.Game.All_Level_Targets[0].AllPreBoardDatas = {PreBoard(0, 5, 0, 2)};
    Load();
    Container& corner = *gm().All_Containers_inPlayArea.front();
    Tap();
    ASSERT_FALSE(gm().CheckallContainerMoveStatus());
    ASSERT_TRUE(host.RunUntil([&] { return gm().CheckallContainerMoveStatus(); }, 5));
    const double still = engine().time();
    // A stack busy with coins holds the request back however long it takes.
    corner.is_Sorting = true;
    host.RunFor(1);
    EXPECT_TRUE(dealer().ShapeinHold) << "no piece is asked for while a stack is busy";
    corner.is_Sorting = false;
    ASSERT_TRUE(host.RunUntil([&] { return !dealer().ShapeinHold; }, 5));
    EXPECT_GE(engine().time() - still, 1.0);

    // Without the hold-up the request follows the stillness by the quarter second.
    PieceController* third = nullptr;
    ASSERT_TRUE(RunUntilWaiting());
    third = dealer().ShapeinHold.get();
    Tap();
    ASSERT_TRUE(host.RunUntil([&] { return gm().CheckallContainerMoveStatus(); }, 5));
    const double stillAgain = engine().time();
    ASSERT_TRUE(host.RunUntil([&] { return dealer().ShapeinHold.get() != third; }, 5));
    EXPECT_NEAR(engine().time() - stillAgain, 0.25, 1.5 / 120);
}

TEST_F(DragInputTest, ANegativePieceCounterAsksForNoFurtherPiece)
{
    Load();
    gm().Puzzles_remaining = -1;
    Tap();
    host.RunFor(3);
    EXPECT_TRUE(dealer().ShapeinHold);
    EXPECT_EQ(waiting(), nullptr);
    EXPECT_FALSE(log().Contains("No Pieces left"));
    EXPECT_TRUE(input().CanMoveRelese);
}

} // namespace
} // namespace tenfold
