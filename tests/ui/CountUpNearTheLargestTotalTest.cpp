// The reward count-up with a total near the largest int: the shown count stops at the largest
// total, as the stored one does, and never adds past it (the sanitizer build stops on a signed
// overflow, so `make asan-unit` runs this case under it).
#include <gtest/gtest.h>

#include <climits>

#include "ui/HudFixture.h"

namespace tenfold::boardtest {
namespace {

TEST(CountUpNearTheLargestTotal, TheShownCountStopsAtTheLargestTotal)
{
    BoardSetup setup;
    setup.levels.assign(2, LevelData{12, 100, {}, {}, {}});
    HudFixture f({Target(1, 1)}, setup);
    f.gm->Puzzles_remaining = 3;
    f.coins.Set(INT_MAX - 50);
    f.gm->isGameWin = true;
    f.hud->Actiavate_WinPanel();
    ASSERT_TRUE(f.RunUntilPressable(kNextButtonName, 4));
    f.Pressable(kNextButtonName)->Click();
    EXPECT_EQ(f.coins.Get(), INT_MAX) << "the stored total saturates";
    int shown = INT_MAX - 50;
    bool counted = false;
    const bool done = f.host.RunUntil(
        [&] {
            const int now = f.hud->ShownCoins();
            EXPECT_GE(now, shown) << "the count only rises";
            counted = counted || now == INT_MAX;
            shown = now;
            return f.log().Count("Scene 1 is not registered") > 0;
        },
        10);
    ASSERT_TRUE(done);
    EXPECT_TRUE(counted) << "the count reached the largest total";
    EXPECT_EQ(f.hud->ShownCoins(), INT_MAX);
}

} // namespace
} // namespace tenfold::boardtest
