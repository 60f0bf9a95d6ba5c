// The solve command: one deal's answer as JSON, many deals on several processes with the same
// answers deal by deal, figures that carry their units, and a usage error for what it cannot do.
#include <gtest/gtest.h>

#include "nlohmann/json.hpp"
#include "support/RunCli.h"

namespace {

using tenfold::testing::RunCli;

// Parses without exceptions: bad text gives a discarded value, which is no object, so the failure
// is recorded with the output and the caller gets an empty object to ask for its keys.
nlohmann::json Parsed(const std::string& out)
{
    const nlohmann::json j = nlohmann::json::parse(out, nullptr, false);
    EXPECT_TRUE(j.is_object()) << out;
    return j.is_object() ? j : nlohmann::json::object();
}

TEST(CliSolve, ManyDealsOnSeveralProcessesAnswerAsEachDealAlone)
{
    // Three seeds from 200000 on are the deals 200000, 200001 and 200002, shared between two
    // processes.
    const tenfold::testing::CliResult many = RunCli("solve --level 2 --seed 200000 --seeds 3 --jobs 2");
    ASSERT_EQ(many.exitCode, 0) << many.out;
    const nlohmann::json m = Parsed(many.out);
    // Fatal, because the loop below indexes three deals.
    ASSERT_TRUE(m.contains("deals") && m["deals"].size() == 3u) << many.out;
    // Each deal falls under exactly one of the three verdicts, so the counts add up to the number
    // of deals.
    EXPECT_EQ(m["won"].get<int>() + m["unwinnable"].get<int>() + m["not_found"].get<int>(), 3);
    for (const char* figure : {"win_rate_percent", "median_pieces_left", "mean_shots_searched_per_deal", "wall_seconds",
                               "core_seconds_per_deal"})
        EXPECT_TRUE(m.contains(figure)) << figure;
    // Neither --budget nor --beam was given, so these are the tool's defaults, and changing them
    // there means changing them here.
    EXPECT_EQ(m["budget"]["shots"], 6000);
    EXPECT_EQ(m["budget"]["beam_lines"], 24);

    // Entry k must be the deal of seed 200000 + k, whichever process worked it out.
    for (int k = 0; k < 3; ++k) {
        const nlohmann::json& deal = m["deals"][static_cast<size_t>(k)];
        const tenfold::testing::CliResult one = RunCli("solve --level 2 --seed " + std::to_string(200000 + k));
        ASSERT_EQ(one.exitCode, 0) << one.out;
        const nlohmann::json o = Parsed(one.out);
        SCOPED_TRACE("seed " + std::to_string(200000 + k));
        EXPECT_EQ(deal["seed"], 200000 + k);
        // Only figures that the deal itself decides are compared; the times differ from run to
        // run. Equal shots_searched means that the search did the same amount of work, not just
        // that it ended alike.
        for (const char* key : {"verdict", "moves", "shots", "allowance", "pieces_left", "shots_searched"})
            EXPECT_EQ(deal[key], o[key]) << key;
        // In a won deal the pieces left are the shots not used: an allowance of 20 won in 14 shots
        // leaves 6.
        if (o["verdict"] == "won") {
            EXPECT_EQ(o["pieces_left"].get<int>(), o["allowance"].get<int>() - o["shots"].get<int>());
        }
    }
}

TEST(CliSolve, RefusesOptionsItCannotHonour)
{
    // The first three lack the level, the seed or both. The rest give a level that does not exist,
    // a budget of zero, a beam that is no number, an option without its value and an unknown
    // option.
    for (const char* args : {"solve", "solve --level 3", "solve --seed 1", "solve --level 999 --seed 1",
                             "solve --level 1 --seed 1 --budget 0", "solve --level 1 --seed 1 --beam x",
                             "solve --level 1 --seed 1 --seeds", "solve --level 1 --seed 1 --frobnicate 2"}) {
        const tenfold::testing::CliResult r = RunCli(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_TRUE(r.out.empty()) << args;
    }
}

} // namespace
