// The day's level played as a returning player plays it, from the boot scene on a save file with
// the date fixed: the map's Daily entry plays it without moving progress, the first try counts for
// the day and the record, a try after a restart is practice and changes neither, a counted try
// given up after a shot is lost, and a daily game left mid-way continues at the next launch.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/services/FileSaveStore.h"
#include "save/DailyRecord.h"
#include "support/ReturningPlayer.h"
#include "support/ShippedContent.h"
#include "support/TempFolder.h"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"

namespace tenfold {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tenfold::testing::Shipped;
using tenfold::testing::WriteReturningPlayer;

constexpr const char* kDay = "2027-01-02";

json Play(const fs::path& save, json doc)
{
    doc["start"] = "boot";
    doc["daily"] = kDay;
    Scenario s;
    std::vector<std::string> errors;
    EXPECT_TRUE(Scenario::Parse(doc, Shipped(), s, errors)) << (errors.empty() ? "" : errors[0]);
    s.savePath = save.string();
    ScenarioRunner runner(Shipped());
    const json report = json::parse(runner.Run(s).dump());
    EXPECT_TRUE(runner.error().empty()) << runner.error();
    return report;
}

int Saved(const json& report, const std::string& key, int def = 0)
{
    const json& saved = report["saved"];
    return saved.contains(key) ? saved[key]["value"].get<int>() : def;
}

TEST(DailyPlayTest, OneTryADayCountsAndALaterOneIsPracticeThatChangesNothing)
{
    tf::test::TempFolder folder;
    const fs::path save = folder.path() / "save.json";
    WriteReturningPlayer(save, 4, 50);
    const std::string resultKey = DailyRecord::ResultKey({2027, 1, 2});

    const json first =
        Play(save, {{"policy", "greedy"}, {"seed", 5}, {"buttons", {"daily", "share", "next"}}, {"run_seconds", 3}});
    ASSERT_NE(first["outcome"], "playing");
    const bool won = first["outcome"] == "won";
    EXPECT_EQ(first["scene"], 1) << "back on the map";
    EXPECT_EQ(Saved(first, "DataLevelNo"), 4) << "the day's level never moves the saved level";
    EXPECT_EQ(Saved(first, resultKey), won ? 2 : 1);
    EXPECT_EQ(Saved(first, DailyRecord::kRunKey), 1);
    EXPECT_EQ(Saved(first, "RecordPlayed"), 1);
    EXPECT_EQ(Saved(first, "RecordWon"), won ? 1 : 0);
    // A counted win pays a coin a piece left and no level reward; a loss pays nothing.
    const int paid = Saved(first, "DataTotalCoins") - 50;
    EXPECT_GE(paid, 0);
    EXPECT_LT(paid, won ? Shipped().Game.All_Level_Targets[3].Reward_Amound : 1);
    ASSERT_TRUE(first.contains("shared"));
    EXPECT_EQ(first["shared"].get<std::string>().rfind("Tenfold daily 2027-01-02\n", 0), 0u) << first["shared"];

    // Relaunched the same day: the entry plays again, as practice.
    const json again = Play(save, {{"policy", "greedy"}, {"seed", 9}, {"buttons", {"daily"}}, {"run_seconds", 3}});
    EXPECT_EQ(again["daily"], kDay);
    EXPECT_EQ(again["practice"], true);
    EXPECT_NE(again["outcome"], "playing");
    for (const std::string& key :
         {resultKey, std::string(DailyRecord::StarsKey({2027, 1, 2})), std::string(DailyRecord::kRunKey),
          std::string("RecordPlayed"), std::string("RecordWon"), std::string("RecordStreak"),
          std::string("DataLevelNo"), std::string("DataTotalCoins")})
        EXPECT_EQ(Saved(again, key, -1), Saved(first, key, -1)) << key << " moved in a practice try";
}

TEST(DailyPlayTest, ACountedTryRestartedAfterAShotIsLostAndTheFreshDealIsPractice)
{
    tf::test::TempFolder folder;
    const fs::path save = folder.path() / "save.json";
    WriteReturningPlayer(save, 4, 0);
    const json report =
        Play(save, {{"buttons", {"daily", json{{"button", "settings"}, {"after_moves", 1}}, "restart", "confirm"}},
                    {"moves", {2}},
                    {"run_seconds", 4}});
    EXPECT_EQ(report["buttons_pressed"], 4);
    EXPECT_EQ(report["daily"], kDay);
    EXPECT_EQ(report["practice"], true) << "the fresh deal is no second counted try";
    EXPECT_EQ(Saved(report, DailyRecord::ResultKey({2027, 1, 2})), 1) << "the counted try was given up: lost";
    EXPECT_EQ(Saved(report, "RecordPlayed"), 1);
    EXPECT_EQ(Saved(report, "RecordWon"), 0);
}

TEST(DailyPlayTest, ADailyGameLeftMidwayContinuesAtTheNextLaunchAndStillCounts)
{
    tf::test::TempFolder folder;
    const fs::path save = folder.path() / "save.json";
    WriteReturningPlayer(save, 7, 0);
    const json left = Play(save, {{"buttons", {"daily"}}, {"moves", {2, 3}}, {"run_seconds", 2}});
    EXPECT_EQ(left["daily"], kDay);
    ASSERT_EQ(left["outcome"], "playing");
    ASSERT_TRUE(left["level_kept"]);

    const json resumed = Play(save, {{"policy", "greedy"}, {"seed", 2}, {"run_seconds", 3}});
    EXPECT_EQ(resumed["daily"], kDay) << "the launch continued the day's level";
    EXPECT_EQ(resumed["practice"], false);
    EXPECT_GE(resumed["completed"].get<int>(), left["completed"].get<int>());
    ASSERT_NE(resumed["outcome"], "playing");
    EXPECT_NE(Saved(resumed, DailyRecord::ResultKey({2027, 1, 2})), 0);
    EXPECT_EQ(Saved(resumed, "DataLevelNo"), 7);
}

} // namespace
} // namespace tenfold
