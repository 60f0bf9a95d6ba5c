// The solver: what it says wins does win when played as a scenario, it finds the one winning line
// of a level built to have one, and it says so when a level has none.
#include <gtest/gtest.h>

#include <string>

#include "support/ShippedContent.h"
#include "tools/Balance.h"
#include "tools/ScenarioRunner.h"
#include "tools/Solver.h"

namespace tenfold {
namespace {

using tenfold::testing::Shipped;

struct Deal {
    int level;
    int game; // the balance tool's game number of the level
};

// An easy level, normal ones and a very hard one, each on deals of the balance tool's set.
class SolvedDeal : public ::testing::TestWithParam<Deal> {};

TEST_P(SolvedDeal, ReplayedAsAScenarioWins)
{
    const Deal d = GetParam();
    const unsigned long long seed = BalanceSeed(d.level) + static_cast<unsigned long long>(d.game);
    const SolveResult r = Solver(Shipped()).Solve(d.level, seed, SolverBudget{});
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_EQ(r.verdict, "won");
    ASSERT_FALSE(r.moves.empty());
    EXPECT_EQ(r.piecesLeft, r.allowance - static_cast<int>(r.moves.size()));
    EXPECT_GE(r.piecesLeft, 0);

    ScenarioRunner runner(Shipped());
    runner.Run(Solver::Replay(d.level, seed, r.moves));
    ASSERT_TRUE(runner.error().empty()) << runner.error();
    EXPECT_EQ(runner.last().outcome, "won");
    EXPECT_EQ(runner.last().movesPlayed, static_cast<int>(r.moves.size()));
    EXPECT_TRUE(runner.last().invariantViolation.empty()) << runner.last().invariantViolation;

    // The same deal and budget give the same answer.
    const SolveResult again = Solver(Shipped()).Solve(d.level, seed, SolverBudget{});
    EXPECT_EQ(again.moves, r.moves);
    EXPECT_EQ(again.shotsSearched, r.shotsSearched);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, SolvedDeal,
                         ::testing::Values(Deal{1, 0}, Deal{7, 3}, Deal{16, 1}, Deal{19, 2}, Deal{26, 0}),
                         [](const ::testing::TestParamInfo<Deal>& p) {
                             return "Level" + std::to_string(p.param.level) + "Game" + std::to_string(p.param.game);
                         });

// A 4x3 board whose middle columns are full of stacks that never group; the far cells of the
// left column hold two greens of three and those of the right column two reds of three. Each open
// column has one cell left, so a stack of four completes a ten only in the column of its colour.
// The level wants a red ten and a green ten.
Scenario TwoCorners(int firstColour, int secondColour)
{
    auto stack = [](int x, int y, int colour, int count) {
        return nlohmann::json{{"x", x}, {"y", y}, {"color", colour}, {"count", count}};
    };
    const nlohmann::json doc = {
        {"columns", 4},
        {"rows", 3},
        {"level",
         {{"pieces", 2},
          {"targets", {{{"color", 0}, {"count", 1}}, {{"color", 1}, {"count", 1}}}},
          {"allowed", {{{"color", 2}, {"prob", 1.0}}}},
          {"board",
           {stack(0, 2, 1, 3), stack(0, 1, 1, 3), stack(3, 2, 0, 3), stack(3, 1, 0, 3), stack(1, 0, 2, 1),
            stack(1, 1, 3, 1), stack(1, 2, 2, 1), stack(2, 0, 4, 1), stack(2, 1, 5, 1), stack(2, 2, 4, 1)}}}},
        {"deal",
         {{{"col_2", {{{"color", firstColour}, {"count", 4}}}}},
          {{"col_2", {{{"color", secondColour}, {"count", 4}}}}}}},
    };
    Scenario s;
    std::vector<std::string> errors;
    EXPECT_TRUE(Scenario::Parse(doc, Shipped(), s, errors)) << (errors.empty() ? "" : errors.front());
    return s;
}

TEST(Solver, FindsTheOneWinningLineOfAHandBuiltLevel)
{
    const Scenario level = TwoCorners(0, 1);
    const SolveResult r = Solver(Shipped()).Solve(level, SolverBudget{});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.verdict, "won");
    EXPECT_EQ(r.moves, (std::vector<int>{3, 0})) << "the red four to the reds, then the green four to the greens";
    EXPECT_EQ(r.piecesLeft, 0);

    // Every other pair of shots loses: the line found is the only one.
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
            Scenario play = level;
            play.moves = {a, b};
            play.stopAtRest = true;
            ScenarioRunner runner(Shipped());
            runner.Run(play);
            const bool won = runner.error().empty() && runner.last().outcome == "won";
            EXPECT_EQ(won, a == 3 && b == 0) << "shots " << a << ", " << b;
        }
}

TEST(Solver, SaysAHandBuiltLevelWithoutAWinCannotBeWon)
{
    // Two reds and no green: the green ten can never come.
    const SolveResult r = Solver(Shipped()).Solve(TwoCorners(0, 0), SolverBudget{});
    ASSERT_TRUE(r.error.empty()) << r.error;
    EXPECT_EQ(r.verdict, "unwinnable");
    EXPECT_GT(r.shotsSearched, 0);
}

TEST(Solver, ABudgetTooSmallIsNotFoundRatherThanUnwinnable)
{
    SolverBudget tight;
    tight.shots = 1;
    const SolveResult r = Solver(Shipped()).Solve(TwoCorners(0, 1), tight);
    EXPECT_EQ(r.verdict, "not_found");
    EXPECT_EQ(r.shotsSearched, 1);
    // A beam of one drops lines too: an empty search then proves nothing either.
    SolverBudget narrow;
    narrow.beam = 1;
    EXPECT_NE(Solver(Shipped()).Solve(TwoCorners(0, 0), narrow).verdict, "unwinnable");
}

TEST(Solver, MedianPiecesLeftCountsOnlyTheWonDeals)
{
    auto result = [](const char* verdict, int left) {
        SolveResult r;
        r.verdict = verdict;
        r.piecesLeft = left;
        return r;
    };
    EXPECT_EQ(MedianPiecesLeft({}), 0);
    EXPECT_EQ(MedianPiecesLeft({result("won", 3), result("not_found", 9), result("won", 7), result("won", 5)}), 5);
    EXPECT_EQ(MedianPiecesLeft({result("won", 2), result("won", 5)}), 3.5);
}

} // namespace
} // namespace tenfold
