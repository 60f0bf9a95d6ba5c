// The generate command: the entry it prints is a level of the band asked for that the content
// checker accepts in the levels file, the same for the same seed; the day's level is the one the
// game makes; and a usage error for what it cannot do.
#include <gtest/gtest.h>

#include "config/ContentFolder.h"
#include "config/LevelGenerator.h"
#include "nlohmann/json.hpp"
#include "support/RunCli.h"
#include "support/ShippedContent.h"

namespace {

using tenfold::testing::RunCli;

TEST(CliGenerate, PrintsALevelOfTheBandThatTheCheckerAcceptsAndTheSameForTheSameSeed)
{
    const std::string args = "generate --difficulty hard --seed 5 --idea short-columns --games 40 --deals 3 --jobs 2";
    const tenfold::testing::CliResult r = RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const nlohmann::json level = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(level.is_object()) << r.out;
    EXPECT_EQ(level["difficulty"], "hard");

    tenfold::test::ContentFolder folder("generate");
    folder.Doc(tenfold::kLevelsFile)["levels"].push_back(level);
    const tenfold::testing::CliResult check = RunCli("check " + folder.Write());
    EXPECT_EQ(check.exitCode, 0) << check.out;
    EXPECT_NE(check.out.find("content ok: 101 levels"), std::string::npos) << check.out;

    const tenfold::testing::CliResult again = RunCli(args);
    EXPECT_EQ(again.out, r.out);
}

TEST(CliGenerate, TheDaysLevelIsTheOneTheGameMakes)
{
    const tenfold::testing::CliResult r = RunCli("generate --daily 2027-05-17");
    ASSERT_EQ(r.exitCode, 0) << r.out;
    const nlohmann::ordered_json printed = nlohmann::ordered_json::parse(r.out, nullptr, false);
    const tenfold::LevelData made = tenfold::DailyLevel(tenfold::testing::Shipped(), 2027, 5, 17);
    EXPECT_EQ(printed.dump(), tenfold::LevelToJson(made).dump());
}

TEST(CliGenerate, RefusesWhatItCannotDo)
{
    for (const char* args :
         {"generate", "generate --difficulty normal", "generate --seed 3", "generate --difficulty medium --seed 3",
          "generate --difficulty easy --seed 3 --idea walls", "generate --daily 2027-02-29",
          "generate --daily 2027-1-1", "generate --daily 2027-01-01 --seed 3",
          "generate --difficulty easy --seed 3 --days 4", "generate --difficulty easy --seed 3 --games 0",
          "generate --difficulty easy --seed"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunCli(args).exitCode, 2);
    }
    // Asked for a level no hand-made one shows, it fails rather than print another.
    const tenfold::testing::CliResult none =
        RunCli("generate --difficulty easy --seed 3 --idea any-colour --idea short-columns");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.empty()) << none.out;
}

} // namespace
