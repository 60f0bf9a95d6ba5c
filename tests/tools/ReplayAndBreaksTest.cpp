// Played as a returning player plays, from the boot scene on a save file: a won level played
// again from the map keeps progress where it was, and a player who taps through the breaks after
// a win is at the next level's goal panel in three taps and under two seconds.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/services/FileSaveStore.h"
#include "rules/board/GridManager.h"
#include "support/ReturningPlayer.h"
#include "support/ShippedContent.h"
#include "support/TempFolder.h"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"
#include "ui/GoalIndicator.h"

namespace tenfold {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tenfold::testing::Shipped;
using tenfold::testing::WriteReturningPlayer;

Scenario FromBoot(const fs::path& save, json buttons, unsigned long long seed)
{
    Scenario s;
    std::vector<std::string> errors;
    const json doc = {
        {"start", "boot"}, {"policy", "greedy"}, {"seed", seed}, {"buttons", buttons}, {"run_seconds", 3}};
    EXPECT_TRUE(Scenario::Parse(doc, Shipped(), s, errors)) << (errors.empty() ? "" : errors[0]);
    s.savePath = save.string();
    return s;
}

TEST(ReplayTest, AWonLevelPlayedAgainKeepsProgressAndPaysOnlyForPiecesLeft)
{
    tf::test::TempFolder folder;
    const fs::path save = folder.path() / "save.json";
    WriteReturningPlayer(save, 4, 50);
    ScenarioRunner runner(Shipped());
    const json report = json::parse(runner.Run(FromBoot(save, {"replay_2", "next"}, 5)).dump());
    ASSERT_TRUE(runner.error().empty()) << runner.error();
    ASSERT_EQ(report["outcome"], "won");
    EXPECT_EQ(report["scene"], 1) << "back on the map";
    EXPECT_EQ(report["saved"]["DataLevelNo"]["value"], 4) << "a replay never moves the saved level";
    EXPECT_EQ(report["saved"]["DataLevelShowNo"]["value"], 4);
    const int coins = report["saved"]["DataTotalCoins"]["value"].get<int>();
    const int reward = Shipped().Game.All_Level_Targets[1].Reward_Amound;
    EXPECT_GE(coins, 50);
    EXPECT_LT(coins, 50 + reward) << "the level's reward was paid by its first win";
}

TEST(BreaksTest, FromTheLastTargetToTheNextGoalPanelInThreeTapsAndUnderTwoSeconds)
{
    tf::test::TempFolder folder;
    const fs::path save = folder.path() / "save.json";
    WriteReturningPlayer(save, 3, 0);
    ScenarioRunner runner(Shipped());
    std::optional<double> won, goal;
    int wonLevel = 0;
    runner.onFrame = [&](tf::Engine& engine) {
        const GridManager* gm = engine.FindObjectOfType<GridManager>();
        if (!won && gm && gm->outcome().WinStored()) {
            won = engine.time();
            wonLevel = gm->CurrentLevelDataNo + 1;
        }
        if (won && !goal && gm && gm->CurrentLevelDataNo + 1 != wonLevel)
            for (const GoalIndicator* panel : engine.FindObjectsOfType<GoalIndicator>())
                if (panel->Showing()) goal = engine.time();
    };
    // Play on the map and a tap through the goal panel; after the win: a tap for Next, one for the
    // count-up, and Play on the map.
    const json report = json::parse(runner.Run(FromBoot(save, {"play", "tap", "tap", "tap", "play"}, 7)).dump());
    ASSERT_TRUE(runner.error().empty()) << runner.error();
    ASSERT_TRUE(won) << "the level was not won";
    ASSERT_TRUE(goal) << "the next level's goal panel never showed";
    EXPECT_LT(*goal - *won, 2.0);
    RecordProperty("seconds_from_win_to_goal_panel", std::to_string(*goal - *won));
    EXPECT_EQ(report["buttons_pressed"], 5);
}

} // namespace
} // namespace tenfold
