// The commands that play games take their content from --content DIR, and --help says so.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "config/ContentLoader.h"
#include "nlohmann/json.hpp"
#include "support/RunCli.h"

namespace {

namespace fs = std::filesystem;

using tenfold::testing::RunCli;

// A copy of the shipped content with its first five levels alone.
fs::path FiveLevelContent()
{
    const fs::path dir = fs::temp_directory_path() / ("tenfold-five-levels-" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left; a folder that is not
    // there is no error.
    fs::remove_all(dir);
    fs::copy(tenfold::ContentLoader::DefaultDir(), dir, fs::copy_options::recursive);
    nlohmann::json levels;
    // The stream is a temporary that closes at the end of this statement, before the same file is
    // opened again for writing.
    std::ifstream(dir / "levels.json") >> levels;
    // Erases from the sixth entry on. The list must hold at least five, or the start of the range
    // would lie past its end.
    levels["levels"].erase(levels["levels"].begin() + 5, levels["levels"].end());
    std::ofstream(dir / "levels.json") << levels.dump(2);
    return dir;
}

TEST(CliContentFlag, SimRoundtripAndBalancePlayTheContentInTheFolderGiven)
{
    const fs::path dir = FiveLevelContent();
    const std::string content = " --content " + dir.string();
    // The control for the cases below: level 6 plays without the flag, so its refusal with the
    // flag comes from the folder given.
    EXPECT_EQ(RunCli("sim --level 6 --games 1 --seed 1").exitCode, 0) << "the shipped content has level 6";
    struct Case {
        std::string args;
        int exitCode;
    };
    // Exit code 2 stands for a level the content does not have, and 1 for a content folder that is
    // not there. The level 1 case shows that the shortened copy still loads, so the refusals of
    // level 6 are not caused by a broken copy.
    const Case cases[] = {
        {"sim --level 6 --games 1 --seed 1" + content, 2},
        {"sim --level 1 --games 1 --seed 1" + content, 0},
        {"roundtrip --level 6 --games 1 --seed 1" + content, 2},
        {"balance --games 1 --levels 6" + content, 2},
        {"sim --level 1 --games 1 --seed 1 --content " + (dir / "missing").string(), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(RunCli(c.args).exitCode, c.exitCode) << c.args;
    // This parse throws on output that is not JSON, which fails the test.
    const nlohmann::json summary = nlohmann::json::parse(RunCli("sim --level 1 --games 1 --seed 1" + content).out);
    EXPECT_EQ(summary["games"], 1);
    fs::remove_all(dir);
}

TEST(CliContentFlag, HelpNamesTheFlag)
{
    const std::string help = RunCli("--help").out;
    // The whole usage line is matched, so a change to the options of sim or to their order in the
    // help must be made here too.
    EXPECT_NE(help.find("sim --level N --games K --seed S [--policy random|greedy|lookahead] [--content DIR]"),
              std::string::npos)
        << help;
    EXPECT_NE(help.find("--content DIR"), std::string::npos);
    EXPECT_NE(help.find("TENFOLD_CONTENT"), std::string::npos);
}

} // namespace
