// A level that never ends is stuck: the simulator's bound on game time per game catches the games
// the frozen-board watch cannot (something keeps moving, so the board never looks still).
#include <gtest/gtest.h>

#include "support/ShippedContent.h"
#include "tools/Simulator.h"

namespace tenfold {
namespace {

TEST(NeverEndingLevelTest, StacksThatCrawlMakeEveryGameStuck)
{
    GameContent content = testing::Shipped();
    // Past the checker's bound (the checker refuses it): stacks climb at nearly nothing a second.
    content.Game.MoveSpeed = 1e-30f;
    const SimSummary s = Simulator(content).Run(2, 2, 7, Scenario::Policy::Greedy);
    EXPECT_EQ(s.stuck, 2) << s.ToJson().dump(2);
    EXPECT_EQ(s.won + s.failed_board + s.failed_pieces, 0);
    ASSERT_EQ(s.stuck_games.size(), 2u);
    EXPECT_NE(s.stuck_games[0].find("never ended"), std::string::npos) << s.stuck_games[0];
}

TEST(NeverEndingLevelTest, AGameStillOpenPastTheBoundIsStuck)
{
    Simulator sim(testing::Shipped());
    sim.maxGameSeconds = 4; // a shipped game takes about a second a piece
    const SimSummary s = sim.Run(2, 2, 7, Scenario::Policy::Greedy);
    EXPECT_EQ(s.stuck, 2) << s.ToJson().dump(2);
    ASSERT_EQ(s.stuck_games.size(), 2u);
    EXPECT_NE(s.stuck_games[0].find("never ended, still open at 4 s (the bound is 4 s)"), std::string::npos)
        << s.stuck_games[0];
}

// The lookahead player's games are watched as the others are: the game it played, replayed shot
// by shot, is held to the same bound. A short level, so that its thinking stays cheap.
TEST(NeverEndingLevelTest, ALookaheadGameStillOpenPastTheBoundIsStuck)
{
    GameContent content = testing::Shipped();
    LevelData level = content.Game.All_Level_Targets.at(1);
    level.Total_No_Puzzles_Allowed = 6;
    content.Game.All_Level_Targets = {level};
    content.Game.Loop_Level_From = 1;
    Simulator sim(content);
    sim.maxGameSeconds = 2;
    const SimSummary s = sim.Run(1, 1, 7, Scenario::Policy::Lookahead);
    EXPECT_EQ(s.stuck, 1) << s.ToJson().dump(2);
    ASSERT_EQ(s.stuck_games.size(), 1u);
    EXPECT_NE(s.stuck_games[0].find("never ended"), std::string::npos) << s.stuck_games[0];
}

TEST(NeverEndingLevelTest, TheShippedLevelsEndWellWithinTheBound)
{
    const SimSummary s = Simulator(testing::Shipped()).Run(2, 3, 7, Scenario::Policy::Greedy);
    EXPECT_EQ(s.stuck, 0) << s.ToJson().dump(2);
    EXPECT_LT(s.mean_sim_seconds, Simulator::GameSecondsBound(18) / 4);
}

} // namespace
} // namespace tenfold
