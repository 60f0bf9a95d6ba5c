// The lookahead player: it trusts the game to replay the same from the same seed and shots, and
// ranks where each shot leads.
#include <gtest/gtest.h>

#include "config/ContentLoader.h"
#include "tools/Lookahead.h"
#include "tools/ScenarioRunner.h"

namespace tenfold {
namespace {

// Builds content holding one short level, so a whole lookahead game stays small. The shipped
// content is loaded fresh on each call, so the edits here reach no other test. Load is checked
// with EXPECT_TRUE because gtest's ASSERT macros need a function that returns void.
GameContent SmallLevel()
{
    GameContent content;
    std::vector<ContentError> errors;
    EXPECT_TRUE(ContentLoader::Load(ContentLoader::DefaultDir(), content, errors));
    // A copy, not a reference: the list it comes from is replaced below. The index counts from 0,
    // so this is the second level in the list, and at() throws if there are fewer than two.
    LevelData level = content.Game.All_Level_Targets.at(1);
    level.Total_No_Puzzles_Allowed = 6;
    // Keeps the first target and drops the others; with its count set to 1, a single target is
    // left to meet.
    level.TargetCoins.resize(1);
    level.TargetCoins[0].Count = 1;
    content.Game.All_Level_Targets = {level};
    content.Game.Loop_Level_From = 1;
    return content;
}

TEST(Lookahead, ItsShotsReplayedAsScriptedMovesEndTheSame)
{
    const GameContent content = SmallLevel();
    for (unsigned long long seed : {3ULL, 11ULL}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Lookahead player(content);
        const ScenarioRunner::Stats played = player.Play(1, seed);
        ASSERT_TRUE(player.error().empty()) << player.error();
        ASSERT_FALSE(player.moves().empty());
        // Six pieces must be enough to bring the game to a decision, so the comparison below is
        // between finished games.
        EXPECT_NE(played.outcome, "playing");

        Scenario replay;
        replay.shippedLevel = 1;
        replay.seed = seed;
        // The replay gets the seed and the shots alone, so it can match only if the game deals and
        // settles the same way again.
        replay.moves = player.moves();
        replay.stopAtRest = true;
        ScenarioRunner runner(content);
        runner.Run(replay);
        ASSERT_TRUE(runner.error().empty()) << runner.error();
        const ScenarioRunner::Stats& again = runner.last();
        // simSeconds is left out here because this replay sets no settleAfterRest; the next test
        // sets it and compares the time too.
        EXPECT_EQ(again.outcome, played.outcome);
        EXPECT_EQ(again.movesPlayed, played.movesPlayed);
        EXPECT_EQ(again.tens, played.tens);
        EXPECT_EQ(again.targetsLeft, played.targetsLeft);
        EXPECT_EQ(again.emptyCells, played.emptyCells);
    }
}

// What the player reports is the game it played with the usual settle after the last shot, as
// the simulator's other games end, not the first rest its trials stop at.
TEST(Lookahead, ReportsTheGamePlayedAfterTheUsualSettle)
{
    const GameContent content = SmallLevel();
    Lookahead player(content);
    const ScenarioRunner::Stats played = player.Play(1, 3);
    ASSERT_TRUE(player.error().empty()) << player.error();

    Scenario replay;
    replay.shippedLevel = 1;
    replay.seed = 3;
    replay.moves = player.moves();
    // On to the rest or the decision the last shot leads to, then the usual settle.
    replay.stopAtRest = true;
    // Read from the player rather than written as a number, so both games settle equally long and
    // simSeconds can be compared without a tolerance.
    replay.settleAfterRest = player.finalRunSeconds;
    ScenarioRunner runner(content);
    runner.Run(replay);
    ASSERT_TRUE(runner.error().empty()) << runner.error();
    EXPECT_EQ(played.simSeconds, runner.last().simSeconds);
    EXPECT_EQ(played.outcome, runner.last().outcome);
    EXPECT_EQ(played.tens, runner.last().tens);
}

TEST(Lookahead, RanksAWinFirstALossLastAndTargetsBeforeTensBeforeRoom)
{
    // The five counts are all ints, so a swapped pair would still compile: targets left, tens,
    // empty cells, pairs, waiting.
    auto stats = [](const char* outcome, int targetsLeft, int tens, int empty, int pairs, int waiting) {
        ScenarioRunner::Stats s;
        s.outcome = outcome;
        s.targetsLeft = targetsLeft;
        s.tens = tens;
        s.emptyCells = empty;
        s.sameColourPairs = pairs;
        s.waitingOutside = waiting;
        return s;
    };
    struct Case {
        const char* why;
        ScenarioRunner::Stats better, worse;
    };
    // Most rows give the worse side more of what ranks lower. In "a ten beats room", 2 tens with
    // 10 empty cells must outscore 1 ten with 19 empty cells and 9 pairs, so one ten has to
    // outweigh nine cells and nine pairs together.
    const Case cases[] = {
        {"a win beats the best board", stats("won", 0, 0, 0, 0, 0), stats("playing", 0, 9, 36, 40, 0)},
        {"any board beats a lost board", stats("playing", 9, 0, 0, 0, 0), stats("failed_board", 0, 9, 36, 0, 0)},
        {"a stack left outside a full column is a loss to come", stats("playing", 5, 0, 1, 0, 0),
         stats("playing", 0, 5, 30, 9, 1)},
        {"out of pieces is a loss", stats("playing", 5, 0, 1, 0, 0), stats("failed_pieces", 1, 5, 30, 9, 0)},
        {"a target advanced beats tens and room", stats("playing", 2, 0, 5, 0, 0), stats("playing", 3, 5, 30, 9, 0)},
        {"a ten beats room", stats("playing", 3, 2, 10, 0, 0), stats("playing", 3, 1, 19, 9, 0)},
        {"room beats stacks side by side", stats("playing", 3, 1, 11, 0, 0), stats("playing", 3, 1, 10, 9, 0)},
        {"stacks side by side break the last tie", stats("playing", 3, 1, 10, 2, 0), stats("playing", 3, 1, 10, 1, 0)},
    };
    // Strictly greater, so a tie fails as well; EXPECT lets the remaining rows run after a
    // failure.
    for (const Case& c : cases) EXPECT_GT(Lookahead::Score(c.better), Lookahead::Score(c.worse)) << c.why;
}

} // namespace
} // namespace tenfold
