// What a player hears, read from the scenario report's "sounds": each coin of a merge is one
// transfer sound, pitched by the receiving stack's count; a won level is heard from the pick-up
// to the map with one fanfare; each fail has its own sound; the switch off silences everything.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "config/ContentLoader.h"
#include "feel/SoundController.h"
#include "platform/assets/ContentLoader.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundBankLoader.h"
#include "platform/core/Engine.h"
#include "platform/services/FileSaveStore.h"
#include "support/ShippedContent.h"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"
#include "tools/SoundReport.h"
#include "ui/SettingUI.h"

namespace tenfold {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using tenfold::testing::Shipped;

// Plays scenarios and reads back the list of sounds in their reports, each with a name, a time and
// a pitch. Load parses a file, Heard runs it and returns its sounds, and Counts reduces them to a
// number for each name; the tests compare these with the coins and events of the game. The sound
// bank is loaded separately to work out expected pitches and to mix a report into samples. Where a
// test has to act during play, it passes its own runner with a frame callback set.
const tf::SoundBank& Bank()
{
    // Filled by the lambda on the first call and kept for the whole process, so the tests share
    // one bank and pointers from Find stay usable.
    static const tf::SoundBank bank = [] {
        tf::ContentLoader loader;
        tf::SoundBank b;
        std::vector<tf::ContentError> errors;
        EXPECT_TRUE(tf::LoadSoundBank(loader, b, errors));
        return b;
    }();
    return bank;
}

Scenario Load(const std::string& file)
{
    std::ifstream in(fs::path(TENFOLD_TEST_DIR) / "scenarios" / file);
    Scenario scenario;
    std::vector<std::string> errors;
    EXPECT_TRUE(Scenario::Parse(json::parse(in), Shipped(), scenario, errors)) << file;
    return scenario;
}

// Takes the runner from the caller, so that a callback can be set on it before the run.
json Heard(const Scenario& scenario, ScenarioRunner& runner)
{
    const json report = json::parse(runner.Run(scenario).dump());
    EXPECT_TRUE(runner.error().empty()) << runner.error();
    return report["sounds"];
}

json Heard(const Scenario& scenario)
{
    ScenarioRunner runner(Shipped());
    return Heard(scenario, runner);
}

std::map<std::string, int> Counts(const json& sounds)
{
    std::map<std::string, int> counts;
    // A name seen for the first time starts at 0, so each sound simply adds one.
    for (const json& s : sounds) ++counts[s["sound"].get<std::string>()];
    return counts;
}

// A scenario file and the counts that its transfer sounds must follow, one entry for each coin
// that hops.
struct MergeCase {
    const char* file;
    // The receiving stack's count as each coin joins it, in the order the coins hop.
    std::vector<int> receiverCounts;
};

TEST(ScenarioSoundsTest, EachCoinOfAMergeIsOneTransferPitchedByTheReceiversCount)
{
    const std::vector<MergeCase> cases = {
        // C gives its 4 coins to A (2 -> 6), A passes its 6 to B (3 -> 9).
        {"merge_l_shape.json", {3, 4, 5, 6, 4, 5, 6, 7, 8, 9}},
        // A shot of 4 joins 3 + 3: seven coins gather on one stack, 3 -> 10.
        {"win_pays_reward_then_map.json", {4, 5, 6, 7, 8, 9, 10}},
        // Nine coins gather on the top stack (4 -> 13), then its three extra go to a fresh stack.
        {"thirteen_hands_on_three.json", {5, 6, 7, 8, 9, 10, 11, 12, 13, 1, 2, 3}},
    };
    const tf::SoundDef* transfer = Bank().Find("transfer");
    ASSERT_NE(transfer, nullptr);
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<double> pitches;
        // Other sounds are skipped, but the transfers keep the order of the report, which is what
        // ties each pitch to its coin.
        for (const json& s : Heard(Load(c.file)))
            if (s["sound"] == "transfer") pitches.push_back(s["pitch"].get<double>());
        // Has to stop on a mismatch, as the loop below uses one index for both lists.
        ASSERT_EQ(pitches.size(), c.receiverCounts.size()) << "one transfer sound per coin";
        for (size_t i = 0; i < pitches.size(); ++i)
            EXPECT_NEAR(pitches[i], transfer->Pitch(c.receiverCounts[i] - 1), 1e-4) << "coin " << i + 1;
    }
}

TEST(ScenarioSoundsTest, AWonLevelIsHeardFromThePickUpToTheMapWithOneFanfare)
{
    const Scenario scenario = Load("win_pays_reward_then_map.json");
    ScenarioRunner runner(Shipped());
    const json report = json::parse(runner.Run(scenario).dump());
    ASSERT_TRUE(runner.error().empty()) << runner.error();
    ASSERT_EQ(report["outcome"], "won");
    const json& sounds = report["sounds"];
    // Every coin of the reward is counted in with a click; once the count-up reaches its top
    // pitch, coins landing in the same frame are one click.
    const int reward = report["coins_total"].get<int>() - scenario.coins;
    // The gain is the final total less the coins the scenario started with. It has to be large for
    // the count-up to get to its top pitch and the clicks to merge.
    ASSERT_GT(reward, 100);
    std::map<std::string, int> heard = Counts(sounds);
    // At most one click a coin, fewer once clicks merge; still more than the steps of the rise, so
    // the climb is heard to its top.
    EXPECT_LE(heard["reward"], reward);
    EXPECT_GT(heard["reward"], Bank().Find("reward")->riseSteps);
    // The number of clicks has just been checked as a range, so it is taken out before the exact
    // comparison.
    heard.erase("reward");
    const std::map<std::string, int> expected = {
        {"pick", 1},   {"shoot", 1},      {"land", 1}, {"transfer", 7}, {"complete", 1}, {"fly", 1},
        {"arrive", 1}, {"target_met", 1}, {"win", 1},  {"button", 1},   {"map_next", 1},
    };
    // Compares the whole map, so a sound that nobody expected fails as well as a missing one. The
    // seven transfers are the coins that take the stack from 3 to 10.
    EXPECT_EQ(heard, expected);

    std::vector<std::string> order;
    // The first time starts far above any real one so that min takes the first click; -1 stands
    // for a win not heard yet.
    double lastReward = 0, firstReward = 1e9, winAt = -1;
    double previousRewardPitch = 0;
    bool rewardsRise = true;
    for (const json& s : sounds) {
        const std::string name = s["sound"];
        const double t = s["t"];
        if (name == "win") winAt = t;
        if (name != "reward") {
            // Repeats in a row are entered once: seven transfers give a single "transfer" in the
            // order.
            if (order.empty() || order.back() != name) order.push_back(name);
            continue;
        }
        firstReward = std::min(firstReward, t);
        lastReward = std::max(lastReward, t);
        // Equal pitches are allowed, because the count-up stays at its top pitch once it gets
        // there.
        rewardsRise = rewardsRise && s["pitch"].get<double>() >= previousRewardPitch;
        previousRewardPitch = s["pitch"];
    }
    EXPECT_EQ(order, (std::vector<std::string>{"pick", "shoot", "land", "transfer", "complete", "fly", "target_met",
                                               "win", "arrive", "button", "map_next"}));
    EXPECT_TRUE(rewardsRise) << "the count-up climbs";
    EXPECT_GT(firstReward, winAt) << "the reward is counted after the win panel opens";
}

TEST(ScenarioSoundsTest, EachFailHasItsOwnSoundOnce)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"board_full_fails.json", "board_fail"},
        {"pieces_run_out.json", "piece_fail"},
    };
    for (const auto& [file, fail] : cases) {
        SCOPED_TRACE(file);
        // Not const, because looking up a sound that was never heard adds it with 0, which the
        // checks below depend on.
        std::map<std::string, int> counts = Counts(Heard(Load(file)));
        EXPECT_EQ(counts[fail], 1);
        // Together with the line above this rules out the other fail sound, since the two add up
        // to exactly one.
        EXPECT_EQ(counts["board_fail"] + counts["piece_fail"], 1);
        EXPECT_EQ(counts["win"], 0);
    }
}

TEST(ScenarioSoundsTest, NoMomentOfAnyScenarioClips)
{
    // Every scenario beside these tests, and a whole shipped level played by the greedy policy:
    // bursts of transfers, tens completing together, the win over the last arrivals.
    std::vector<std::pair<std::string, Scenario>> runs;
    for (const auto& entry : fs::directory_iterator(fs::path(TENFOLD_TEST_DIR) / "scenarios"))
        if (entry.path().extension() == ".json") {
            const std::string file = entry.path().filename().string();
            runs.emplace_back(file, Load(file));
        }
    Scenario greedy;
    greedy.shippedLevel = 3;
    greedy.policy = Scenario::Policy::Greedy;
    greedy.seed = 7;
    runs.emplace_back("shipped level 3, greedy", greedy);
    // Guards against a folder with hardly any files, where the test would pass having listened to
    // almost nothing.
    ASSERT_GT(runs.size(), 10u);
    for (const auto& [name, scenario] : runs) {
        SCOPED_TRACE(name);
        const json sounds = Heard(scenario);
        std::vector<float> mixed;
        MixReport(sounds, Bank(), mixed);
        float peak = 0;
        // Samples swing both ways, so a deep negative value counts as much as a high positive one.
        for (float v : mixed) peak = std::max(peak, std::fabs(v));
        // Full scale is 1.0; the limit keeps a twentieth of it free.
        EXPECT_LT(peak, 0.95f) << sounds.size() << " sounds";
    }
}

TEST(ScenarioSoundsTest, WithTheSwitchSavedOffNothingIsHeard)
{
    const std::string save =
        (fs::temp_directory_path() / ("tenfold_sound_off_" + std::to_string(getpid()) + ".json")).string();
    {
        // The store lives only in this block, so it is gone before a scenario opens the same file.
        tf::FileSaveStore store(save);
        store.SetBool(SoundController::kSoundKey, false);
    }
    for (const char* file : {"merge_l_shape.json", "win_pays_reward_then_map.json"}) {
        SCOPED_TRACE(file);
        Scenario scenario = Load(file);
        scenario.savePath = save;
        // Not one sound may be reported, though the first file alone gives ten transfers with the
        // switch on.
        EXPECT_EQ(Heard(scenario), json::array());
    }
    fs::remove(save);
}

TEST(ScenarioSoundsTest, SwitchingOffMidMergeSilencesAtOnceAndOnSaysSoWithItsConfirmation)
{
    Scenario scenario = Load("merge_l_shape.json");
    ScenarioRunner runner(Shipped());
    double offAt = -1, onAt = -1;
    int busyAfterOff = -1;
    // Called during the run with the live engine. It acts twice at most: off at the first
    // transfer, on again more than two seconds later; offAt and onAt hold the times and also mark
    // each step as done.
    runner.onFrame = [&](tf::Engine& engine) {
        tf::Audio& audio = engine.audio();
        SettingUI* settings = engine.FindObjectOfType<SettingUI>();
        // Frames in which the settings object is not found are passed over, since there is no
        // switch to press.
        if (!settings) return;
        // The empty check must come first, because back() on an empty list is undefined.
        const bool transferHeard = !audio.played().empty() && audio.Name(audio.played().back().id) == "transfer";
        if (offAt < 0 && transferHeard) {
            settings->SoundBtnListner();
            offAt = engine.time();
            // Read in the same callback as the press, before another frame can run, so voices that
            // merely fade out later would be counted.
            busyAfterOff = audio.VoicesBusy();
        } else if (offAt >= 0 && onAt < 0 && engine.time() > offAt + 2) {
            // The same listener works both ways: the first press turned the sound off, this one
            // turns it on.
            settings->SoundBtnListner();
            onAt = engine.time();
        }
    };
    const json sounds = Heard(scenario, runner);
    ASSERT_GT(offAt, 0) << "no transfer was ever heard";
    ASSERT_GT(onAt, 0);
    EXPECT_EQ(busyAfterOff, 0) << "what was sounding stopped with the switch";
    int transfers = 0;
    std::vector<std::string> afterOff;
    for (const json& s : sounds) {
        transfers += s["sound"] == "transfer" ? 1 : 0;
        // The small margin leaves out sounds that carry the very time of the switch, such as the
        // transfer that set it off.
        if (s["t"].get<double>() > offAt + 1e-9) afterOff.push_back(s["sound"]);
    }
    // The full merge has ten transfers, 4 coins and then 6, so fewer than ten means that some fell
    // into the silence.
    EXPECT_LT(transfers, 10) << "the merge's later coins were not heard";
    // The confirmation is the only sound after the switch-off: nothing came through while it was
    // off, and no held-back transfer followed once it was on.
    EXPECT_EQ(afterOff, (std::vector<std::string>{"confirm"}));
}

} // namespace
} // namespace tenfold
