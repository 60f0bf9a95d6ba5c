// A level in progress outlives the process: the game is killed in the middle of a level (its save
// file copied as it stood on disk at a rest) and launched again on that file. It must continue the
// level where it stood and reach the very end the uninterrupted game reached.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/services/FileSaveStore.h"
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

Scenario Launch(const fs::path& save, unsigned long long seed, bool pressPlay)
{
    Scenario s;
    std::vector<std::string> errors;
    json doc = {{"start", "boot"}, {"policy", "greedy"}, {"seed", seed}, {"run_seconds", 4}};
    if (pressPlay) doc["buttons"] = {"play"};
    EXPECT_TRUE(Scenario::Parse(doc, Shipped(), s, errors)) << (errors.empty() ? "" : errors[0]);
    s.savePath = save.string();
    return s;
}

struct Case {
    int level;
    unsigned long long seed;
    int killAfterMoves;
};

class ResumeAfterRelaunch : public ::testing::TestWithParam<Case> {};

TEST_P(ResumeAfterRelaunch, ContinuesToTheSameEnd)
{
    const Case c = GetParam();
    tf::test::TempFolder folder;
    const fs::path whole = folder.path() / "whole.json";
    const fs::path killed = folder.path() / "killed.json";
    WriteReturningPlayer(whole, c.level);

    ScenarioRunner first(Shipped());
    bool copied = false;
    first.onRest = [&](const LevelState&, int moves) {
        // What a kill at this moment leaves behind: the file as the last frame wrote it.
        if (moves >= c.killAfterMoves && !copied)
            copied = fs::copy_file(whole, killed, fs::copy_options::overwrite_existing);
    };
    first.Run(Launch(whole, c.seed, true));
    ASSERT_TRUE(first.error().empty()) << first.error();
    ASSERT_TRUE(copied) << "the game ended before move " << c.killAfterMoves;
    const ScenarioRunner::Stats expected = first.last();
    ASSERT_NE(expected.outcome, "playing");
    {
        std::ifstream in(killed);
        const json saved = json::parse(in);
        ASSERT_TRUE(saved.dump().find("BoardItemSave") != std::string::npos) << "no level in progress was saved";
    }

    // No Play press: the relaunch goes straight back into the level.
    ScenarioRunner again(Shipped());
    const json report = json::parse(again.Run(Launch(killed, c.seed, false)).dump());
    ASSERT_TRUE(again.error().empty()) << again.error();
    const ScenarioRunner::Stats& got = again.last();
    EXPECT_EQ(got.outcome, expected.outcome);
    EXPECT_LT(got.movesPlayed, expected.movesPlayed) << "the relaunch played the level from its start";
    EXPECT_EQ(got.finalState.dump(), expected.finalState.dump());
    EXPECT_TRUE(got.invariantViolation.empty()) << got.invariantViolation;

    // Decided, the level is not continued again: the next launch shows the map.
    ScenarioRunner third(Shipped());
    const json after = json::parse(third.Run(Launch(killed, c.seed, false)).dump());
    EXPECT_EQ(after["scene"], 1) << "a won or lost level is never resumed";
}

INSTANTIATE_TEST_SUITE_P(Levels, ResumeAfterRelaunch,
                         ::testing::Values(Case{3, 11, 2}, Case{3, 12, 5}, Case{7, 21, 3}, Case{12, 31, 4},
                                           Case{18, 41, 6}, Case{25, 51, 2}),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             return "level" + std::to_string(p.param.level) + "_seed" + std::to_string(p.param.seed);
                         });

TEST(ResumeAfterRelaunchTest, ADamagedLevelRecordIsSetAsideAndTheMapShows)
{
    tf::test::TempFolder folder;
    const fs::path save = folder.path() / "save.json";
    WriteReturningPlayer(save, 4);
    {
        tf::FileSaveStore store(save.string(), false);
        store.SetRecord("BoardItemSave", json{{"version", 1}, {"level", 4}, {"board", "torn"}});
        ASSERT_TRUE(store.Save());
    }
    ScenarioRunner runner(Shipped());
    const json report = json::parse(runner.Run(Launch(save, 1, false)).dump());
    EXPECT_EQ(report["scene"], 1);
    tf::FileSaveStore store(save.string(), false);
    EXPECT_FALSE(store.HasKey("BoardItemSave"));
    EXPECT_TRUE(store.HasKey("BoardItemSave.setAside")) << "kept, not thrown away";
}

} // namespace
} // namespace tenfold
