// The balance command: a table row per chosen level with the declared band and a verdict, the
// curve drawn into a PNG, and a usage error for options it cannot honour.
#include <gtest/gtest.h>

#include "support/RunCli.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

using Result = tenfold::testing::CliResult;
using tenfold::testing::RunCli;

TEST(CliBalance, PrintsOneRowPerChosenLevelAndDrawsTheCurve)
{
    // The process id keeps test programs running at the same time from drawing into the same file.
    const fs::path png = fs::temp_directory_path() / ("tenfold-balance-" + std::to_string(getpid()) + ".png");
    const Result r = RunCli("balance --games 3 --levels 2-3 --lookahead-games 1 --jobs 2 --plot " + png.string());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    std::istringstream lines(r.out);
    // The lines are read by position: a header, one row for each of the two levels, then two
    // closing lines. A wider --levels range would need more rows read here. When a line is missing
    // its string stays empty and the searches below fail.
    std::string header, first, second, summary, fairness;
    std::getline(lines, header);
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, summary);
    std::getline(lines, fairness);
    for (const char* column : {"level", "declared", "band", "greedy", "random", "lookahead", "solver win",
                               "solver left", "stuck", "verdict"})
        EXPECT_NE(header.find(column), std::string::npos) << column;
    // The space after the number matters: without it a row for level 20 would pass as level 2.
    EXPECT_EQ(first.rfind("2 ", 0), 0u) << first;
    EXPECT_EQ(second.rfind("3 ", 0), 0u) << second;
    for (const std::string& row : {first, second}) {
        EXPECT_NE(row.find("easy"), std::string::npos) << row;
        EXPECT_NE(row.find("90-100%"), std::string::npos) << row;
        // Either verdict will do; what is checked is that the row gives one.
        EXPECT_TRUE(row.find("in band") != std::string::npos || row.find("OUT OF BAND") != std::string::npos) << row;
    }
    // The number before "of 2" is left open, as the verdicts are, while the solver's line below
    // must say 2 of 2.
    EXPECT_NE(summary.find("of 2 levels in their band"), std::string::npos) << summary;
    EXPECT_NE(fairness.find("2 of 2 levels won by the solver on at least 90% of their deals"), std::string::npos)
        << fairness;

    std::ifstream in(png, std::ios::binary);
    // Filled with zeros, so a missing or short file fails the comparison instead of leaving unset
    // bytes to be read. The letters PNG stand at bytes 1 to 3 of the signature, after one byte
    // that is not text.
    char magic[8] = {};
    in.read(magic, sizeof magic);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    fs::remove(png);
}

TEST(CliBalance, RefusesOptionsItCannotHonour)
{
    // In turn: a range that runs backwards, a level that does not exist, a bound that is no
    // number, a count of zero, an option without its value and an unknown option.
    for (const char* args : {"balance --levels 5-2", "balance --levels 999", "balance --levels x-3",
                             "balance --games 0", "balance --jobs", "balance --frobnicate 1"}) {
        const Result r = RunCli(args);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_TRUE(r.out.empty()) << args;
    }
}

} // namespace
