// The hint: a short search from the rest the player stands at, played in a world of its own and
// in slices, which points at the column that leads furthest.
#include <gtest/gtest.h>

#include <memory>

#include "config/AssetNames.h"
#include "game/HintSearch.h"
#include "platform/assets/SharedInt.h"
#include "support/GameSceneFixture.h"

namespace tenfold {
namespace {

using testing::GameSceneFixture;
using testing::MakeColor;
using testing::PreBoard;
using testing::Target;

class HintTest : public GameSceneFixture {
protected:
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

} // namespace
} // namespace tenfold
