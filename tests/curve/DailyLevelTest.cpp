// A month of daily levels, made as the game makes them (no game played to pick them): at least
// nine in ten lie in the normal band by the greedy player and are won by the solver on nine deals
// in ten, and every one passes the checker. `make soak-long` measures a year with
// `tenfold-cli generate --daily ... --days 365`. Run by `make sim`, in the release build.
#include <gtest/gtest.h>

#include <string>

#include "support/ShippedContent.h"
#include "tools/Balance.h"
#include "tools/Generator.h"

namespace tenfold {
namespace {

using tenfold::testing::Shipped;

TEST(DailyLevels, NineInTenOfAMonthLieInTheNormalBandAndAreSolverFair)
{
    constexpr int kDays = 31;
    // As many games and deals as the curve and fairness tests give a shipped level.
    const DailyShare s = MeasureDailyLevels(Shipped(), 2027, 3, 1, kDays, 100, 10, 2);
    std::string misses;
    for (const std::string& m : s.misses) misses += "\n  " + m;
    EXPECT_EQ(s.days, kDays);
    EXPECT_EQ(s.checked, kDays) << misses;
    EXPECT_GE(s.both, kFairShare * kDays) << s.both << " of " << kDays << " days in band and fair:" << misses;
}

} // namespace
} // namespace tenfold
