// Dealing through a whole level: what is in play, what is next, the piece counter, the promotion
// of the next piece, and the hand-over to the piece-fail routine when the pieces run out.
#include <gtest/gtest.h>

#include "support/GameSceneFixture.h"

namespace tenfold {
namespace {

using testing::GameSceneFixture;
using testing::MakeShape;

// Loads the game scene and plays pieces by tapping, watching how the dealer moves them from the
// next slot to the play slot. Three things must stay in step: NextShape is the piece in or
// entering play, ShapeinHold the one prepared behind it, and Puzzles_remaining the count still to
// come. Content is changed before loading, and after each tap a test waits for the board before it
// looks again. One test builds its own host so that it can load the scene with several scale
// values.
class DealingTest : public GameSceneFixture, public ::testing::WithParamInterface<int> {};

TEST_P(DealingTest, EveryPieceOfTheLevelIsDealtOnceThenThePiecesRunOut)
{
    const int pieces = GetParam();
    content.Game.All_Level_Targets[0].Total_No_Puzzles_Allowed = pieces;
    Load();
    for (int k = 0; k < pieces; ++k) {
        SCOPED_TRACE("piece " + std::to_string(k + 1));
        PieceController* inPlay = waiting();
        ASSERT_NE(inPlay, nullptr);
        EXPECT_EQ(dealer().NextShape.get(), inPlay);
        // The piece in play is already counted off, so a level of three reads 2, 1 and 0 as k goes
        // from 0 to 2.
        EXPECT_EQ(gm().Puzzles_remaining, pieces - 1 - k);
        EXPECT_EQ(static_cast<bool>(dealer().ShapeinHold), k < pieces - 1) << "a next piece only while pieces remain";
        for (const auto& stack : inPlay->allContainers) {
            EXPECT_TRUE(stack->isDraggable);
            EXPECT_GE(stack->CoinData.Coin_Amount, 1);
            EXPECT_LE(stack->CoinData.Coin_Amount, 3);
        }
        Tap();
        // After the final tap no further piece will arrive, so waiting for one would only time
        // out.
        if (k < pieces - 1) {
            ASSERT_TRUE(RunUntilWaiting());
        }
    }
    ASSERT_TRUE(host.RunUntil([&] { return log().Contains("No Pieces left"); }, 10));
    // Runs on for another second so that a second report of running out would be caught by the
    // count of exactly one.
    host.RunFor(1);
    EXPECT_EQ(log().Count("No Pieces left"), 1);
    EXPECT_EQ(gm().Puzzles_remaining, 0);
    EXPECT_EQ(waiting(), nullptr);
}

// One piece means there is never a next one, two means the promoted piece has nothing behind it,
// and three adds a promotion with another piece prepared behind it.
INSTANTIATE_TEST_SUITE_P(PieceCounts, DealingTest, ::testing::Values(1, 2, 3));

class NextPieceTest : public GameSceneFixture {};

TEST_F(NextPieceTest, TheNextPieceIsShownAtTheScenesNextScaleBesideThePlaySlot)
{
    // Half size is what the shipped scene asks for; any other value must be the one shown.
    for (const float scale : {GameSceneValues{}.NextScale, 0.8f, 0.35f}) {
        tf::HeadlessHost own{1.0f / 120.0f};
        // Assets outlive a single host, so each round starts from a reset. It has to come before
        // the onboarding flag is set below, or it would wipe that flag again.
        tf::AssetRegistry::ResetAll();
        GameContent c = testing::MakeTestContent();
        // The shape's offset is not zero, so the position check further down can tell a piece
        // placed at the hold point plus its offset from one placed at the hold point alone.
        c.Game.AllShapesUsed = {MakeShape("Offset", 0, 1, 0, {-100, 100}, {0.3f, 0, 0.2f})};
        c.Scene.NextScale = scale;
        tf::AssetRegistry::Bool(kOnboardingStatusAsset).Set(true);
        RegisterGameScenes(own.engine(), c);
        own.engine().LoadSceneNow(kGameSceneIndex);
        ASSERT_TRUE(own.RunUntil([] { return static_cast<bool>(CoinSpawner::Instance()->ShapeinHold); }, 5));
        own.Step();
        SCOPED_TRACE("NextScale " + std::to_string(scale));
        PieceController* next = CoinSpawner::Instance()->ShapeinHold.get();
        EXPECT_TRUE(tf::NearlyEqual(next->transform().localScale(), {scale, scale, scale}));
        EXPECT_TRUE(tf::NearlyEqual(next->transform().position(), c.Scene.NextHoldPos + tf::Vec3{0.3f, 0, 0.2f}));
        for (const auto& stack : next->allContainers) EXPECT_FALSE(stack->isDraggable);
    }
}

TEST_F(NextPieceTest, PromotionTakesAQuarterSecondAndOnlyThenCanThePieceBePickedUp)
{
    Load();
    PieceController* next = dealer().ShapeinHold.get();
    ASSERT_NE(next, nullptr);
    Tap();
    // Either an empty hold slot or a different piece in it means the promotion was requested, so
    // the wait does not depend on how soon a replacement is prepared.
    ASSERT_TRUE(host.RunUntil([&] { return !dealer().ShapeinHold || dealer().ShapeinHold.get() != next; }, 10));
    // Start of the measured quarter second. The comparison below allows one and a half frames of
    // 1/120 second, because arrival can be noticed only at a frame boundary.
    const double requested = engine().time();
    EXPECT_EQ(dealer().NextShape.get(), next);
    EXPECT_EQ(gm().Puzzles_remaining, 2) << "the promoted piece counts off on arrival";

    // A touch during the move picks nothing up.
    Press(540);
    EXPECT_FALSE(input().isDragging);
    Release();
    ASSERT_TRUE(RunUntilWaiting(1));
    // The move starts advancing in the frame it is requested in.
    EXPECT_NEAR(engine().time() - requested, 0.25, 1.5 / 120);
    EXPECT_EQ(waiting(), next);
    // The counter read 2 while the piece was still moving and drops to 1 only now, which ties the
    // count to the arrival and not to the request.
    EXPECT_EQ(gm().Puzzles_remaining, 1);
    EXPECT_TRUE(tf::NearlyEqual(next->transform().position(), gm().SnapPoints[3]->position()));
    EXPECT_TRUE(tf::NearlyEqual(next->transform().localScale(), tf::Vec3::One()));
    for (const auto& stack : next->allContainers) EXPECT_TRUE(stack->isDraggable);
    EXPECT_TRUE(input().canMoveShape);
    EXPECT_TRUE(dealer().ShapeinHold) << "the third piece is prepared as the second enters play";
}

} // namespace
} // namespace tenfold
