// Every shipped level can be won: the solver wins at least nine in ten of its deals. This is the
// short form, over the first deals of the balance tool's fixed set; `make balance` searches the
// whole set (100 deals a level) and fails on a level below the share. A change to the rules or the
// content that leaves deals without a win fails here. Run by `make sim`, in the release build.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/ShippedContent.h"
#include "tools/Balance.h"
#include "tools/Solver.h"

namespace tenfold {
namespace {

// Deals per level: seeds BalanceSeed(n) to BalanceSeed(n) + 9. The search is deterministic, so
// the count is exact on every machine.
constexpr int kDeals = 10;

using tenfold::testing::Shipped;

int LevelCount() { return static_cast<int>(Shipped().Game.All_Level_Targets.size()); }

class SolverFairness : public ::testing::TestWithParam<int> {};

TEST_P(SolverFairness, TheSolverWinsNineDealsInTen)
{
    const int level = GetParam();
    const Solver solver(Shipped());
    int won = 0;
    std::ostringstream lost;
    for (int g = 0; g < kDeals; ++g) {
        const unsigned long long seed = BalanceSeed(level) + static_cast<unsigned long long>(g);
        const SolveResult r = solver.Solve(level, seed, SolverBudget{});
        ASSERT_TRUE(r.error.empty()) << "seed " << seed << ": " << r.error;
        if (r.won())
            ++won;
        else
            lost << " " << seed << " (" << r.verdict << ")";
    }
    EXPECT_GE(won, kFairShare * kDeals) << "level " << level << " won " << won << " of " << kDeals
                                        << " deals; not won:" << lost.str();
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, SolverFairness, ::testing::Range(1, LevelCount() + 1),
                         [](const ::testing::TestParamInfo<int>& p) { return "Level" + std::to_string(p.param); });

} // namespace
} // namespace tenfold
