// The level as one value: captured at every rest of a game, written out and read back, restored
// into a fresh scene and played on, it ends exactly as the game that never stopped.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "support/ShippedContent.h"
#include "tools/RoundTrip.h"
#include "tools/ScenarioRunner.h"
#include "ui/CanvasManager.h"
#include "ui/GoalIndicator.h"
#include "ui/TargetCoinStack.h"

namespace tenfold {
namespace {

struct Game {
    int level;
    unsigned long long seed;
    Scenario::Policy policy;
};

class LevelStateRoundTrip : public ::testing::TestWithParam<Game> {};

TEST_P(LevelStateRoundTrip, EveryRestRestoredEndsAsTheWholeGame)
{
    const Game g = GetParam();
    const RoundTripResult r = RoundTrip(testing::Shipped()).Run(g.level, g.seed, g.policy);
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_GT(r.rests, 2) << "a game with rests to restore";
    for (const std::string& m : r.mismatches) ADD_FAILURE() << m;
}

// Every fourth shipped level with both policies: pre-placed stacks, never-dealt colours, the
// any-colour counter, four counters, short columns and board fails among them.
std::vector<Game> Games()
{
    std::vector<Game> games;
    for (int level = 2; level <= 40; level += 4)
        for (Scenario::Policy p : {Scenario::Policy::Greedy, Scenario::Policy::Random})
            games.push_back({level, static_cast<unsigned long long>(level) * 7919u, p});
    // The game whose board fail once came early after a stale count, which no restore could match.
    games.push_back({18, 18004, Scenario::Policy::Greedy});
    return games;
}

std::string Name(const ::testing::TestParamInfo<Game>& info)
{
    return "Level" + std::to_string(info.param.level) + "Seed" + std::to_string(info.param.seed) +
           (info.param.policy == Scenario::Policy::Greedy ? "Greedy" : "Random");
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelStateRoundTrip, ::testing::ValuesIn(Games()), Name);

Scenario Level(int level)
{
    Scenario s;
    s.shippedLevel = level;
    s.seed = 5;
    s.policy = Scenario::Policy::Greedy;
    s.runSeconds = 1;
    return s;
}

// A restored level is shown as it stood; a value that cannot continue in the scene is refused
// whole, with the reason, and never half-applied.
TEST(LevelStateRestore, ARestoredLevelShowsWhatItStillNeedsAndOneThatCannotContinueIsRefused)
{
    std::vector<LevelState> rests;
    ScenarioRunner runner(testing::Shipped());
    runner.onRest = [&rests](const LevelState& s, int) { rests.push_back(s); };
    runner.Run(Level(3));
    ASSERT_GE(rests.size(), 3u);
    const LevelState rest = rests[2];

    // The screen shows the restored level from its first frame: the counters what the targets
    // still need, the goal panel and the piece counter the pieces still to shoot.
    Scenario resumed = Level(3);
    resumed.restore = rest;
    std::vector<int> counters;
    std::string goalPieces, hudPieces;
    bool offered = false;
    runner.onFrame = [&](tf::Engine& e) {
        const CanvasManager* hud = e.FindObjectOfType<CanvasManager>();
        if (!hud) return;
        if (counters.empty())
            for (const tf::Ref<TargetCoinStack>& t : hud->allTargets) counters.push_back(t ? t->CountRemaining : -1);
        if (goalPieces.empty() && hud->GoalIndicatorPanel && hud->GoalIndicatorPanel->MOves_Left)
            goalPieces = hud->GoalIndicatorPanel->MOves_Left->text;
        if (!hud->PuzzlePiece_Count_Text) return;
        // The HUD draws the play state once a frame: the frame after the first offer.
        if (offered && hudPieces.empty()) hudPieces = hud->PuzzlePiece_Count_Text->text;
    };
    // What the HUD shows when the player is first offered the piece.
    runner.onRest = [&](const LevelState&, int) { offered = true; };
    runner.Run(resumed);
    runner.onFrame = nullptr;
    runner.onRest = nullptr;
    ASSERT_EQ(counters.size(), rest.targets.size());
    for (size_t i = 0; i < counters.size(); ++i) EXPECT_EQ(counters[i], rest.targets[i].remaining);
    EXPECT_EQ(goalPieces, std::to_string(rest.piecesToDeal + 1));
    EXPECT_EQ(hudPieces, std::to_string(rest.piecesToDeal + 1));

    // Another board: the level starts afresh and says why.
    Scenario wrongBoard = Level(3);
    wrongBoard.restore = rest;
    wrongBoard.restore->columns = 5;
    const nlohmann::ordered_json report = runner.Run(wrongBoard);
    EXPECT_TRUE(runner.error().empty()) << runner.error();
    EXPECT_NE(
        report["log"].dump().find("the saved level cannot be continued (a board of 5x6, not 6x6); it starts afresh"),
        std::string::npos);
    EXPECT_GT(runner.last().movesPlayed, 0);

    const std::pair<std::function<void(LevelState&)>, const char*> refused[] = {
        {[](LevelState& s) { s.tutorialDone = false; }, "the tutorial was still running"},
        {[](LevelState& s) { s.inPlay.reset(); }, "no piece in play"},
        {[](LevelState& s) { s.random = "broken"; }, "the dealer's random state does not read"},
        {[](LevelState& s) {
             s.waiting.push_back({2, 1, 3});
         },
         "stacks wait outside a full column"},
    };
    for (const auto& [damage, reason] : refused) {
        Scenario game = Level(3);
        game.restore = rest;
        damage(*game.restore);
        runner.Run(game);
        EXPECT_EQ(runner.error(), std::string("the level to restore: ") + reason);
        EXPECT_EQ(runner.last().movesPlayed, 0);
    }
}

} // namespace
} // namespace tenfold
