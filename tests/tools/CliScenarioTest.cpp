// The scenario command's contract: JSON on standard output and exit 0, or a message and a
// non-zero exit for a file it cannot play.
#include <gtest/gtest.h>

#include "support/RunCli.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "nlohmann/json.hpp"

namespace {

namespace fs = std::filesystem;

using Result = tenfold::testing::CliResult;
using tenfold::testing::RunCli;

// Runs the command-line tool through RunCli and judges it by its exit code and its printed text.
// One test parses the report of a scenario kept with the tests; the other writes two unusable
// files, expects each to be refused and removes them at the end.
fs::path WriteTemp(const std::string& name, const std::string& text)
{
    const fs::path p = fs::temp_directory_path() / ("tenfold-cli-" + std::to_string(getpid()) + "-" + name);
    // The stream is a temporary, so it is closed at the end of this statement and the text is on
    // disk before the path is handed out.
    std::ofstream(p) << text;
    return p;
}

TEST(CliScenario, PrintsTheReportAsJson)
{
    const Result r =
        RunCli("scenario " + std::string(TENFOLD_TEST_DIR) + "/scenarios/single_stack_lands_at_far_end.json");
    // Stops the test here on a failed run, since parsing output that is not JSON would throw.
    ASSERT_EQ(r.exitCode, 0);
    const auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["board"][0]["y"], 5);
    for (const char* key :
         {"sim_seconds", "frames", "moves_played", "board", "waiting", "pieces_remaining", "coins_total", "log"})
        EXPECT_TRUE(report.contains(key)) << key;
}

TEST(CliScenario, RefusesWhatItCannotPlay)
{
    const fs::path malformed = WriteTemp("malformed.json", "{ \"level\": ");
    const fs::path noLevel = WriteTemp("nolevel.json", "{ \"moves\": [1] }");
    for (const std::string& args : {"scenario " + malformed.string(), "scenario " + noLevel.string(),
                                    std::string("scenario /nonexistent/file.json")})
        EXPECT_EQ(RunCli(args).exitCode, 1) << args;
    // Leaving out the file is an error of usage and gives 2, apart from the 1 of a file that
    // cannot be played.
    EXPECT_EQ(RunCli("scenario").exitCode, 2);
    fs::remove(malformed);
    fs::remove(noLevel);
}

// A save with one byte of invalid UTF-8 in a key: the store sets it aside, the error line quotes
// the byte, and the report (which carries the log) is still written whole, as JSON.
TEST(CliScenario, ASaveWithInvalidUtf8StillGivesAReport)
{
    const fs::path save =
        WriteTemp("bad-utf8-save.json",
                  "{\"version\": 1, \"entries\": {\"Data\xffLevelNo\": {\"type\": \"int\", \"value\": 3}}}");
    const Result r = RunCli("scenario " + std::string(TENFOLD_TEST_DIR) +
                            "/scenarios/single_stack_lands_at_far_end.json --save " + save.string());
    EXPECT_EQ(r.exitCode, 0);
    const auto report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << r.out;
    bool quoted = false;
    for (const auto& line : report["log"])
        quoted = quoted || line["text"].get<std::string>().find("\\xFF") != std::string::npos;
    EXPECT_TRUE(quoted) << "the byte is quoted as text";
    for (const auto& entry : fs::directory_iterator(save.parent_path()))
        if (entry.path().filename().string().rfind(save.filename().string(), 0) == 0) fs::remove(entry.path());
}

} // namespace
