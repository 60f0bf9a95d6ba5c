// Less motion changes only what is drawn: with it on, a level plays to the same outcome frame by
// frame as with it off, while the jumps arc lower, the counters do not punch and the sparks,
// star trails and confetti stay away.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "feel/Preferences.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ParticleEffect.h"
#include "rules/coins/Coin.h"
#include "support/ShippedContent.h"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"
#include "tools/StateReport.h"
#include "ui/TargetCoinStack.h"

namespace tenfold {
namespace {

using tenfold::testing::Shipped;

// Two merges into a ten that flies to its counter and wins, with a gift coin and a spare stack.
constexpr const char* kLevel = R"({
    "level": { "pieces": 8, "reward": 100, "targets": [{"color": 0, "count": 1}, {"color": 1, "count": 1}],
               "allowed": [{"color": 1, "prob": 1}],
               "board": [ {"x": 2, "y": 5, "color": 0, "count": 3}, {"x": 3, "y": 5, "color": 0, "count": 3},
                          {"x": 1, "y": 5, "color": 1, "count": 2}, {"x": 4, "y": 5, "color": 1, "count": 4},
                          {"x": 4, "y": 4, "color": 1, "count": 4} ] },
    "deal": [ {"col_2": [{"color": 0, "count": 4}]}, {"col_2": [{"color": 1, "count": 2}]} ],
    "moves": [2, 4], "run_seconds": 16 })";

struct Played {
    std::vector<std::string> frames; // the play state after every frame
    nlohmann::ordered_json report;
    float highestCoin = -1e9f; // the highest any coin rose above its stack's anchor
    float largestCounter = 0;  // the largest scale a target counter took
    int decorations = 0;       // frames in which sparks, star trails or confetti played
};

Played Play(bool reduceMotion)
{
    const SystemPreferences before = Preferences::system;
    Preferences::system.reduceMotion = reduceMotion;
    Scenario s;
    std::vector<std::string> errors;
    EXPECT_TRUE(Scenario::Parse(nlohmann::json::parse(kLevel), Shipped(), s, errors));
    Played run;
    ScenarioRunner runner(Shipped());
    runner.onFrame = [&](tf::Engine& engine) {
        run.frames.push_back(StateReport::Live(engine).dump());
        for (const Coin* c : engine.FindObjectsOfType<Coin>())
            run.highestCoin = std::max(run.highestCoin, c->transform().localPosition().y);
        for (const TargetCoinStack* t : engine.FindObjectsOfType<TargetCoinStack>())
            run.largestCounter = std::max(run.largestCounter, t->transform().localScale().x);
        bool decorated = false;
        for (const tf::ParticleEffect* p : engine.FindObjectsOfType<tf::ParticleEffect>())
            decorated = decorated || (p->playing && p->effect != "smoke");
        run.decorations += decorated ? 1 : 0;
    };
    run.report = runner.Run(s);
    EXPECT_EQ(runner.error(), "");
    Preferences::system = before;
    tf::ParticleEffect::quiet.clear();
    return run;
}

TEST(ReduceMotionTest, PlaysTheSameFrameByFrameAndOnlyDrawsLess)
{
    const Played moving = Play(false);
    const Played calm = Play(true);
    ASSERT_EQ(moving.report.value("outcome", ""), "won") << moving.report.dump(2);
    EXPECT_EQ(calm.report, moving.report);
    ASSERT_EQ(calm.frames.size(), moving.frames.size());
    for (std::size_t i = 0; i < calm.frames.size(); ++i)
        ASSERT_EQ(calm.frames[i], moving.frames[i]) << "the play state parts at frame " << i;

    EXPECT_GT(moving.decorations, 0);
    EXPECT_EQ(calm.decorations, 0);
    EXPECT_GT(moving.largestCounter, 1.05f) << "a counter punches when a ten reaches it";
    EXPECT_LE(calm.largestCounter, 1.0001f);
    EXPECT_LT(calm.highestCoin, moving.highestCoin);
}

} // namespace
} // namespace tenfold
