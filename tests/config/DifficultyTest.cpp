// The four difficulties: their names in the level file and the greedy win rates each promises.
#include <gtest/gtest.h>

#include "config/Difficulty.h"

namespace tenfold {
namespace {

// Walks a table that pairs each level-file name with its enum value and band edges, checking that
// parsing and naming undo each other and that a shared edge such as 0.60 is held by both normal
// and hard.
TEST(Difficulty, NamesReadBackAndEachBandHoldsItsEdges)
{
    struct Case {
        const char* name;
        Difficulty d;
        double lo, hi;
    };
    const Case cases[] = {
        {"easy", Difficulty::Easy, 0.90, 1.00},
        {"normal", Difficulty::Normal, 0.60, 0.90},
        {"hard", Difficulty::Hard, 0.30, 0.60},
        {"very hard", Difficulty::VeryHard, 0.15, 0.30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Difficulty parsed = Difficulty::Unset;
        ASSERT_TRUE(ParseDifficulty(c.name, parsed));
        EXPECT_EQ(parsed, c.d);
        EXPECT_STREQ(DifficultyName(c.d), c.name);
        const WinRateBand band = GreedyBand(c.d);
        EXPECT_TRUE(band.Holds(c.lo));
        EXPECT_TRUE(band.Holds(c.hi));
        // Both edges belong to the band, so a step of 0.001 outside must fail: normal refuses
        // 0.599 and 0.901.
        EXPECT_FALSE(band.Holds(c.lo - 0.001));
        EXPECT_FALSE(band.Holds(c.hi + 0.001));
    }
}

TEST(Difficulty, OtherNamesAreRefused)
{
    for (const char* name : {"", "Easy", "veryhard", "very  hard", "medium", "unset", "hard "}) {
        // Starts from a real difficulty, so a refused name that still wrote another value to the
        // output would show.
        Difficulty d = Difficulty::Normal;
        EXPECT_FALSE(ParseDifficulty(name, d)) << name;
        EXPECT_EQ(d, Difficulty::Normal) << name;
    }
}

} // namespace
} // namespace tenfold
