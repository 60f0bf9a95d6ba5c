// The hint: a short search from the rest the player stands at, played in a world of its own and
// in slices, which points at the column that leads furthest.
#include <gtest/gtest.h>

#include <memory>

#include "config/AssetNames.h"
#include "game/HintGiver.h"
#include "game/HintSearch.h"
#include "game/LevelKeeper.h"
#include "platform/assets/SharedInt.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/GameSceneFixture.h"
#include "ui/GameHudLayout.h"

namespace tenfold {
namespace {

using testing::GameSceneFixture;
using testing::MakeColor;
using testing::PreBoard;
using testing::Target;

class HintTest : public GameSceneFixture {
protected:
    HintTest() { LevelKeeper::SetEnabled(true); }
    ~HintTest() override { LevelKeeper::SetEnabled(false); }

    LevelKeeper& keeper() { return *engine().FindObjectOfType<LevelKeeper>(); }
    HintGiver& hints() { return *engine().FindObjectOfType<HintGiver>(); }
    tf::Button& button() { return *engine().FindObject(kHintButtonName)->GetComponent<tf::Button>(); }
    std::string CountShown() { return engine().FindObject(kHintCountName)->GetComponent<tf::Text>()->text; }
    // Presses the button and runs until the arrow shows (or the search gives up); the most work
    // any frame did on the way.
    int AskAndWait()
    {
        button().Click();
        int most = 0;
        for (int frame = 0; frame < 600 && hints().ShownColumn() < 0; ++frame) {
            host.Step();
            most = std::max(most, hints().WorkLastFrame());
            if (!hints().Searching() && hints().ShownColumn() < 0) break;
        }
        return most;
    }

    // Two red stacks wait at the back of columns 2 and 3, with blue stacks beside them in front
    // and to the left, so only a red shot into column 2 makes three red stacks touch, which
    // completes the target.
    void OneColumnWins()
    {
        LevelData& level = content.Game.All_Level_Targets[0];
        level.Total_No_Puzzles_Allowed = 5;
        level.TargetCoins = {Target(0, 1)};
        level.AllowedColors = {testing::Weight(0, 1)};
        level.AllPreBoardDatas = {PreBoard(2, 5, 0, 4), PreBoard(3, 5, 0, 4), PreBoard(3, 4, 1, 2),
                                  PreBoard(1, 5, 1, 2)};
    }

    LevelState Rest()
    {
        EXPECT_TRUE(RunUntilWaiting());
        std::optional<LevelState> rest = gm().Capture();
        EXPECT_TRUE(rest.has_value());
        return rest.value_or(LevelState{});
    }

    std::unique_ptr<HintSearch> Search(const LevelState& rest)
    {
        std::vector<int> columns;
        for (int c = 0; c < rest.columns; ++c) columns.push_back(c);
        return std::make_unique<HintSearch>(std::make_shared<const GameContent>(content), rest, columns);
    }

    // Runs the search to its end in slices of `units`; the most any slice did.
    int Finish(HintSearch& search, int units)
    {
        int most = 0;
        for (int slice = 0; slice < 100000 && !search.Step(units); ++slice)
            most = std::max(most, search.UnitsLastStep());
        return std::max(most, search.UnitsLastStep());
    }
};

TEST_F(HintTest, PointsAtTheOneColumnThatCompletesTheTargetAndTheSameRestGivesTheSameHint)
{
    OneColumnWins();
    Load();
    const LevelState rest = Rest();
    const std::unique_ptr<HintSearch> first = Search(rest);
    Finish(*first, 24);
    EXPECT_EQ(first->Column(), 2);

    // The same rest in slices of another size: the same hint, after the same work.
    const std::unique_ptr<HintSearch> again = Search(rest);
    Finish(*again, 7);
    EXPECT_EQ(again->Column(), first->Column());
    EXPECT_EQ(again->UnitsTotal(), first->UnitsTotal());
}

TEST_F(HintTest, NoSliceDoesMoreWorkThanItsBudget)
{
    OneColumnWins();
    Load();
    const LevelState rest = Rest();
    for (int budget : {HintSearch::kBuildUnits, 12, 24, 60}) {
        const std::unique_ptr<HintSearch> search = Search(rest);
        EXPECT_LE(Finish(*search, budget), budget) << "budget " << budget;
        EXPECT_TRUE(search->Done());
    }
}

TEST_F(HintTest, WhatTheSearchPlaysNeverReachesTheGameOnScreen)
{
    OneColumnWins();
    Load();
    tf::AssetRegistry::Int(kTotalCoinsAsset).Set(40);
    const LevelState rest = Rest();
    tf::Engine& game = engine();
    CoinSpawner* dealer = CoinSpawner::Instance();
    const std::uint64_t logLines = log().written();
    {
        // Its win (column 2) pays a reward and moves a level on, in its own world only.
        const std::unique_ptr<HintSearch> search = Search(rest);
        for (int slice = 0; slice < 100000 && !search->Step(24); ++slice)
            ASSERT_EQ(&tf::Engine::Current(), &game) << "the game's engine is current between slices";
        EXPECT_EQ(search->Column(), 2);
    }
    EXPECT_EQ(&tf::Engine::Current(), &game);
    EXPECT_EQ(CoinSpawner::Instance(), dealer);
    EXPECT_EQ(tf::AssetRegistry::Int(kTotalCoinsAsset).Get(), 40);
    EXPECT_EQ(tf::AssetRegistry::Int(kLevelNoAsset).Get(), 1);
    EXPECT_EQ(log().written(), logLines);
    // The game plays on from the same rest.
    EXPECT_EQ(gm().Capture(), rest);
    EXPECT_FALSE(gm().isGameWin);
}

TEST_F(HintTest, TheButtonStandsTheArrowOverTheColumnWithinAFramesShareOfWorkUntilThePieceIsShot)
{
    OneColumnWins();
    Load();
    ASSERT_TRUE(RunUntilWaiting());
    host.Step();
    EXPECT_TRUE(button().interactable);
    EXPECT_EQ(CountShown(), "1");

    EXPECT_LE(AskAndWait(), HintGiver::kUnitsPerFrame);
    EXPECT_EQ(hints().ShownColumn(), 2);
    EXPECT_TRUE(engine().FindObject(kHintMarkerName)->activeSelf());
    EXPECT_EQ(gm().HintsUsed, 1);
    host.Step();
    EXPECT_EQ(CountShown(), "0");
    EXPECT_FALSE(button().interactable) << "one hint a level";

    // The hinted shot wins; the arrow goes with the piece.
    Press(540);
    DragTo(ColumnX(2));
    Release();
    host.Step();
    EXPECT_EQ(hints().ShownColumn(), -1);
    EXPECT_FALSE(engine().FindObject(kHintMarkerName)->activeSelf());
    EXPECT_TRUE(host.RunUntil([this] { return gm().isGameWin; }, 10));
}

TEST_F(HintTest, NoHintDuringAShotNorPastTheLevelsCountAndASpentOneStaysSpentThroughAnUndo)
{
    LevelData& level = content.Game.All_Level_Targets[0];
    level.Total_No_Puzzles_Allowed = 6;
    level.Hints = 2;
    Load();
    ASSERT_TRUE(RunUntilWaiting());
    host.Step();
    EXPECT_EQ(CountShown(), "2");
    AskAndWait();
    ASSERT_GE(hints().ShownColumn(), 0);

    // A shot in flight: nothing to ask.
    Press(540);
    DragTo(ColumnX(0));
    Release();
    host.StepFrames(3);
    EXPECT_FALSE(hints().CanAsk());
    EXPECT_FALSE(hints().Ask());

    ASSERT_TRUE(RunUntilWaiting());
    host.Step();
    EXPECT_TRUE(hints().CanAsk());
    AskAndWait();
    EXPECT_EQ(gm().HintsUsed, 2);
    EXPECT_FALSE(hints().CanAsk()) << "the level's two are spent";

    // The undo takes the shot back, not the hints.
    ASSERT_TRUE(keeper().Undo());
    host.Step();
    ASSERT_TRUE(RunUntilWaiting());
    EXPECT_EQ(gm().HintsUsed, 2);
    EXPECT_EQ(gm().Capture()->hintsUsed, 2);
}

TEST_F(HintTest, ALevelWithoutHintsOffersNone)
{
    content.Game.All_Level_Targets[0].Hints = 0;
    Load();
    ASSERT_TRUE(RunUntilWaiting());
    host.Step();
    EXPECT_FALSE(button().interactable);
    EXPECT_FALSE(hints().Ask());
    EXPECT_EQ(CountShown(), "0");
}

} // namespace
} // namespace tenfold
