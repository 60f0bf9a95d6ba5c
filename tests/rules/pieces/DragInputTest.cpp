// The drag gesture through real pointer events: pick-up, the piece following the finger's scaled
// motion at any frame rate and within its range, the landing preview, the release that fires or is
// refused, and the settle before the next piece is asked for.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/core/Camera.h"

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
    float PixelsPerUnitAt(const PieceController& piece) { return input().PixelsPerUnit(piece); }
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

// Screen x of the piece in hand, in pixels.
float ScreenX(const PieceController& piece)
{
    return tf::Camera::main()->WorldToScreenPoint(piece.transform().position()).x;
}

TEST_F(DragInputTest, EachFrameMovesThePieceByItsShareOfTheScaledFingerMotionAtAnyFrameRate)
{
    // SnapThreshold 0.01 world units a pixel (the goal stays within the range), SnapSpeed 10: at
    // 120 frames a second each frame passes on t = 10 / 120 of its motion, so 100 px moves the
    // piece 1/12 unit. A slow drag and a quick one over the same pixels go as far, at 60 and 30
    // frames a second too, and out and back returns the piece where it was.
    struct Case {
        const char* name;
        int rate;
        std::vector<float> steps; // pointer motion per frame, pixels
        float expected;           // world units the piece moves
    };
    const std::vector<Case> cases = {
        {"100 px in one frame", 120, {100}, 1 / 12.0f},
        {"100 px in one frame at 60", 60, {100}, 1 / 12.0f},
        {"slow 40 px", 120, std::vector<float>(40, 1.0f), 1 / 30.0f},
        {"quick 40 px", 120, {40}, 1 / 30.0f},
        {"quick 40 px at 30", 30, {40}, 1 / 30.0f},
        {"out and back", 120, {60, 60, 60, -30, -30, -30, -30, -30, -30}, 0},
        {"left then a little right", 120, {-25, -25, -25, -25, 10}, -0.075f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content.Game.SnapThreshold = 0.01f;
        content.Game.SnapSpeed = 10;
        Load();
        host.SetFrameTime(1.0f / static_cast<float>(c.rate));
        PieceController& piece = *waiting();
        const float start = piece.transform().position().x;
        Press(ScreenX(piece));
        for (const float step : c.steps) MoveBy(step);
        for (int frame = 0; frame < 60; ++frame) MoveBy(0);
        EXPECT_NEAR(piece.transform().position().x - start, c.expected, 1e-3f);
        const tf::Vec3 held = piece.transform().position();
        EXPECT_EQ(held.z, gm().SnapPoints[3]->position().z) << "only x changes";
        Release();
    }
}

TEST_F(DragInputTest, TheSameFingerPathEndsInTheSameColumnAtThirtySixtyAndOneHundredTwentyFrames)
{
    // One finger path, timed in seconds: right across the board and past the range, a pause, back
    // left and a release while still moving. Its corners fall on frame boundaries at every rate.
    struct Point {
        double t;
        float dx; // pixels from where the finger went down
    };
    const std::vector<Point> path = {{0, 0}, {0.2, 420}, {0.4, 900}, {0.6, 900}, {0.9, 700}, {1.0, 600}};
    std::vector<int> columns;
    for (const int rate : {30, 60, 120}) {
        SCOPED_TRACE(std::to_string(rate) + " frames a second");
        content.Game.AllShapesUsed = {MakeShape("Single", 0, 1, 0, {-2.5f, 2.5f})};
        Load();
        host.SetFrameTime(1.0f / static_cast<float>(rate));
        PieceController& piece = *waiting();
        const float pieceX0 = piece.transform().position().x;
        const float x0 = 540;
        Press(x0);
        const double t0 = engine().time();
        for (;;) {
            const double t = engine().time() - t0;
            if (t >= path.back().t - 1e-9) break;
            size_t i = 1;
            while (path[i].t < t + 1e-9) ++i;
            const double u = (t + 1.0 / rate - path[i - 1].t) / (path[i].t - path[i - 1].t);
            const float dx = path[i - 1].dx + static_cast<float>(std::min(1.0, u)) * (path[i].dx - path[i - 1].dx);
            host.PointerMove({x0 + dx, 400});
            host.Step();
            if (t > 0.55 && t < 0.6) {
                // Each step goes a share of the way to the clamped goal: the piece closes in on the end.
                EXPECT_NEAR(piece.transform().position().x, 2.5f, 0.05f) << "held at the range's end";
            }
        }
        Release();
        ASSERT_TRUE(piece.isShot());
        columns.push_back(ColumnOf(*piece.CenterObject));
        // The column is the one under the finger: it pushed the piece to the range's end, then
        // came back 300 px.
        const float landedX = Cell(columns.back(), 0)->transform().position().x;
        const float fingerX = 2.5f - 300 / PixelsPerUnitAt(piece);
        EXPECT_NEAR(landedX, ColumnX(3) + fingerX - pieceX0, 0.5f * (ColumnX(1) - ColumnX(0)));
    }
    EXPECT_EQ(columns[0], columns[1]);
    EXPECT_EQ(columns[1], columns[2]);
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
    MoveBy(-24);
    EXPECT_LT(PieceX(), atEdge) << "turning back moves the piece in the same frame";
    for (int frame = 0; frame < 240; ++frame) MoveBy(0);
    EXPECT_NEAR(PieceX(), atEdge - 24 / PixelsPerUnit(), 1e-3) << "by the finger's 24 px";
    for (int frame = 0; frame < 400; ++frame) MoveBy(-400);
    EXPECT_GE(PieceX(), range.x);
    EXPECT_NEAR(PieceX(), range.x, 1e-3);
}

TEST_F(DragInputTest, EveryCellThePieceWouldLandInIsLit)
{
    // Two stacks in the centre column and one on each side; the right column has one free cell
    // left, so its stack would land there and the centre's second stack in front of its first.
    struct Case {
        const char* name;
        std::vector<PreBoardData> board;
        std::vector<std::pair<int, int>> lit; // (column, row)
    };
    std::vector<PreBoardData> rightNearlyFull;
    for (int row = 1; row < 6; ++row) rightNearlyFull.push_back(PreBoard(4, row, row % 2, 1));
    const std::vector<Case> cases = {
        {"empty board", {}, {{3, 5}, {3, 4}, {2, 5}, {4, 5}}},
        {"stack at the back of the centre", {PreBoard(3, 5, 0, 1)}, {{3, 4}, {3, 3}, {2, 5}, {4, 5}}},
        {"one free cell on the right", rightNearlyFull, {{3, 5}, {3, 4}, {2, 5}, {4, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content.Game.AllShapesUsed = {MakeShape("Tee", 1, 2, 1)};
        content.Game.All_Level_Targets[0].AllPreBoardDatas = c.board;
        Load();
        host.Step();
        std::set<std::pair<int, int>> lit;
        for (int x = 0; x < 6; ++x)
            for (int y = 0; y < 6; ++y)
                if (Cell(x, y)->showIndicator) lit.insert({x, y});
        const std::set<std::pair<int, int>> expected(c.lit.begin(), c.lit.end());
        EXPECT_EQ(lit, expected);
    }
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
