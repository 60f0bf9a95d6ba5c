// The dealer's draws: colours by weight, the fallback when nothing is chosen, stack sizes.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "rules/pieces/CoinSpawner.h"
#include "support/GameSceneFixture.h"

namespace tenfold {
namespace {

using testing::Weight;

// Draws many colours and stack sizes from a dealer on a bare headless host and compares the
// observed shares with the expected ones. Each test sets AllowedColors on the dealer, the only
// input it varies, and then calls GetColorId or GetContainerData. The log is part of the result,
// since a draw with nothing to choose from reports itself there. The last test covers how the
// dealer instance is found and replaced.
class ColorDrawTest : public ::testing::Test {
protected:
    ColorDrawTest()
    {
        // A fixed seed makes the draws repeat from run to run, so the tolerances below can't fail
        // by chance now and then.
        host.engine().random().Seed(7);
        dealer = host.engine().CreateWithComponent<CoinSpawner>("CoinSpawner");
    }

    std::map<int, int> Draw(int draws)
    {
        std::map<int, int> counts;
        for (int i = 0; i < draws; ++i) ++counts[dealer->GetColorId()];
        return counts;
    }

    tf::HeadlessHost host;
    CoinSpawner* dealer = nullptr;
};

// A colour with weight 0 is still listed, with share 0, so the test can tell a colour that must
// not come up from one that isn't in the list at all.
struct WeightCase {
    std::vector<ProbilityOfColors> weights;
    std::map<int, double> expected; // colour id -> share of draws
};

TEST_F(ColorDrawTest, ColoursAreDrawnInProportionToTheirWeights)
{
    // An expected share is the weight over the sum of weights: 2, 1 and 1 give 2/4, 1/4 and 1/4.
    // The sum need not be 1, as 0.3, 0 and 0.3 give one half each.
    const std::vector<WeightCase> cases = {
        {{Weight(1, 2), Weight(2, 1), Weight(3, 1)}, {{1, 0.5}, {2, 0.25}, {3, 0.25}}},
        {{Weight(4, 0.3f), Weight(5, 0), Weight(6, 0.3f)}, {{4, 0.5}, {5, 0.0}, {6, 0.5}}},
        {{Weight(0, 0), Weight(7, 0.2f)}, {{0, 0.0}, {7, 1.0}}},
        {{Weight(2, 0.1f), Weight(3, 0.9f)}, {{2, 0.1}, {3, 0.9}}},
    };
    // At 20000 draws the standard deviation of a one-half share is about 0.0035, so the tolerance
    // of 0.015 leaves roughly four of them.
    constexpr int kDraws = 20000;
    for (const WeightCase& c : cases) {
        dealer->AllowedColors = c.weights;
        const std::map<int, int> counts = Draw(kDraws);
        int total = 0;
        for (const auto& [colour, n] : counts) {
            ASSERT_TRUE(c.expected.count(colour)) << "drew colour " << colour << " that is not allowed";
            total += n;
        }
        EXPECT_EQ(total, kDraws);
        for (const auto& [colour, share] : c.expected) {
            // A colour that was not drawn has no entry, and at() would throw for it, so absence is
            // read as 0.
            const int n = counts.count(colour) ? counts.at(colour) : 0;
            if (share == 0.0) {
                EXPECT_EQ(n, 0) << "colour " << colour << " has weight 0";
            } else {
                EXPECT_NEAR(static_cast<double>(n) / kDraws, share, 0.015) << "colour " << colour;
            }
        }
    }
    EXPECT_FALSE(host.engine().log().Contains("Ret:: 0"));
}

TEST_F(ColorDrawTest, NothingToChooseFromGivesColourZeroAndLogsEachDraw)
{
    const std::vector<std::vector<ProbilityOfColors>> cases = {
        {},
        {Weight(3, 0), Weight(4, 0)},
    };
    for (const auto& weights : cases) {
        // The same log serves both cases, so it is emptied first; otherwise the second case would
        // count 10 lines instead of 5.
        host.engine().log().Clear();
        dealer->AllowedColors = weights;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(dealer->GetColorId(), 0);
        EXPECT_EQ(host.engine().log().Count("Ret:: 0"), 5);
        EXPECT_EQ(host.engine().log().lines().back().level, tf::LogLevel::Error);
    }
}

TEST_F(ColorDrawTest, EveryStackGetsOneToThreeCoinsOfAnAllowedColour)
{
    dealer->AllowedColors = {Weight(2, 1), Weight(5, 1)};
    std::map<int, int> amounts;
    constexpr int kDraws = 9000;
    for (int i = 0; i < kDraws; ++i) {
        const ContainerCoinData data = dealer->GetContainerData();
        EXPECT_TRUE(data.Coin_Color_Id == 2 || data.Coin_Color_Id == 5);
        ++amounts[data.Coin_Amount];
    }
    // Must come before the loop, because amounts[amount] inserts a missing key as 0. Three
    // distinct sizes, with 1, 2 and 3 each near a third, leave no room for another size.
    ASSERT_EQ(amounts.size(), 3u);
    for (int amount = 1; amount <= 3; ++amount)
        EXPECT_NEAR(static_cast<double>(amounts[amount]) / kDraws, 1.0 / 3.0, 0.02) << amount << " coins";
}

TEST_F(ColorDrawTest, InstanceFindsTheSceneDealerOrMakesOneWhenItIsGone)
{
    EXPECT_EQ(CoinSpawner::Instance(), dealer);
    host.engine().Destroy(&dealer->gameObject());
    // The step lets the requested destruction take effect before the lookup. From here on the
    // fixture's dealer pointer is stale and must not be used.
    host.Step();
    CoinSpawner* made = CoinSpawner::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name, "CoinSpawner");
    EXPECT_EQ(CoinSpawner::Instance(), made);
}

} // namespace
} // namespace tenfold
