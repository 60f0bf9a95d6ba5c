// Holds the shipped levels to their declared difficulty: each level's greedy win rate over a fixed
// set of seeds lies in its band, and the declared difficulties follow the curve (easy start, then
// mostly normal with a hard level every few). A change to the rules or the content that bends the
// curve fails here. Built in every configuration but run by `make sim`, in the release build.
#include <gtest/gtest.h>

#include <string>

#include "config/ContentLoader.h"
#include "config/Difficulty.h"
#include "support/ShippedContent.h"
#include "tools/Balance.h"
#include "tools/Simulator.h"

namespace tenfold {
namespace {

// Games per level: seeds BalanceSeed(n) to BalanceSeed(n) + 99, the first games of the balance
// tool, so its table shows the same games and more.
constexpr int kSeeds = 100;
// The seeds are fixed, so the measured rate is exact; the tolerance is what lets a level whose
// rate over many games sits near a band edge pass on these seeds.
constexpr double kTolerance = 0.05;

using tenfold::testing::Shipped;

int LevelCount() { return static_cast<int>(Shipped().Game.All_Level_Targets.size()); }

bool HardOne(Difficulty d) { return d == Difficulty::Hard || d == Difficulty::VeryHard; }

TEST(DifficultyCurve, DeclaredDifficultiesRiseAndFallAsDesigned)
{
    const std::vector<LevelData>& levels = Shipped().Game.All_Level_Targets;
    ASSERT_GE(levels.size(), 100u);
    int normal = 0, hard = 0, afterStart = 0;
    int sinceHard = 0;      // levels since the last hard one
    int sinceVeryHard = 10; // levels since the last very hard one
    for (size_t i = 0; i < levels.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        const Difficulty d = levels[i].difficulty;
        SCOPED_TRACE("level " + std::to_string(n) + " (" + DifficultyName(d) + ")");
        ASSERT_NE(d, Difficulty::Unset);
        if (n <= 5) {
            EXPECT_EQ(d, Difficulty::Easy) << "the first five levels teach; they are easy";
            continue;
        }
        ++afterStart;
        normal += d == Difficulty::Normal;
        hard += HardOne(d);
        if (HardOne(d)) {
            EXPECT_FALSE(HardOne(levels[i - 1].difficulty)) << "two hard levels in a row";
            EXPECT_GE(sinceHard, 3) << "hard levels come every four or five";
            sinceHard = 0;
        } else {
            EXPECT_LT(++sinceHard, 6) << "six levels in a row without a hard one";
        }
        if (d == Difficulty::VeryHard) {
            EXPECT_GE(sinceVeryHard, 9) << "a very hard level at most every ten";
            sinceVeryHard = 0;
        } else {
            ++sinceVeryHard;
        }
    }
    EXPECT_GT(2 * normal, afterStart) << "past the start most levels are normal";
    EXPECT_GE(hard, afterStart / 6);
}

class GreedyWinRate : public ::testing::TestWithParam<int> {};

TEST_P(GreedyWinRate, LiesInTheDeclaredBand)
{
    const int level = GetParam();
    const LevelData& data = Shipped().Game.All_Level_Targets.at(static_cast<size_t>(level - 1));
    if (data.difficulty == Difficulty::Unset) GTEST_SKIP() << "level " << level << " declares no difficulty";
    const SimSummary s = Simulator(Shipped()).Run(level, kSeeds, BalanceSeed(level), Scenario::Policy::Greedy);
    const int played = s.games - s.errors;
    ASSERT_GE(played, kSeeds * 9 / 10) << s.first_error;
    const double rate = static_cast<double>(s.won) / played;
    const WinRateBand band = GreedyBand(data.difficulty);
    EXPECT_GE(rate, band.lo - kTolerance)
        << DifficultyName(data.difficulty) << " level " << level << " won " << s.won << " of " << played
        << " (board fails " << s.failed_board << ", out of pieces " << s.failed_pieces << ")";
    EXPECT_LE(rate, band.hi + kTolerance)
        << DifficultyName(data.difficulty) << " level " << level << " won " << s.won << " of " << played;
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, GreedyWinRate, ::testing::Range(1, LevelCount() + 1),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

} // namespace
} // namespace tenfold
