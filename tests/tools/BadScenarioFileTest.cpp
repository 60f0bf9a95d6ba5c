// Scenario files that would crash or hang the tool are refused with one short line naming the file
// and the place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include "config/ContentLoader.h"
#include "support/ShippedContent.h"
#include "support/TempFolder.h"
#include "tools/Scenario.h"

namespace tenfold {
namespace {

namespace fs = std::filesystem;

using tenfold::testing::Shipped;

// Writes all the opening brackets and then as many closing ones, so Nested(2) gives "[[]]". The
// brackets balance, which leaves the depth as the only thing wrong with the text.
std::string Nested(int depth)
{
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

// One member without the braces around it, so that a case can set it beside the member under test
// in the same object. It holds a playable level, which keeps the refusal from being about the
// level instead.
const char* const kLevel = R"("level": {"pieces": 3, "targets": [{"color": 0, "count": 1}]})";

// One refused input. The make function gets a path at which nothing exists yet and may leave it
// that way, as the Missing case does; says is a fragment looked for anywhere in the error line,
// not the whole line.
struct BadFile {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* says;
};

// Each case has one thing wrong, so the expected fragment can come from one cause. 1e400 lies past
// the largest double, about 1.8e308. A fifo without a writer blocks whoever opens it to read, and
// /dev/zero never reaches an end, so both have to be refused by their kind and not by reading
// them.
const BadFile kCases[] = {
    {"NumberTooLargeForADouble",
     [](const std::string& p) { tf::test::WriteFile(p, "{" + std::string(kLevel) + R"(, "run_seconds": 1e400})"); },
     "number overflow parsing '1e400'"},
    {"MovesNestedDeep",
     [](const std::string& p) {
         // The brackets go 100000 deep, yet the place expected in the message is only three
         // indexes down.
         tf::test::WriteFile(p, "{" + std::string(kLevel) + ", \"moves\": " + Nested(100000) + "}");
     },
     "moves[0][0][0]"},
    {"DuplicateKey",
     [](const std::string& p) { tf::test::WriteFile(p, "{" + std::string(kLevel) + R"(, "seed": 1, "seed": 2})"); },
     "the key \"seed\" is given twice"},
    {"HugeUnterminatedString",
     [](const std::string& p) { tf::test::WriteFile(p, "{\"moves\": \"" + std::string(2 << 20, 'm')); },
     "missing closing quote"},
    {"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is not a regular file"},
    {"LinkToAnEndlessDevice", [](const std::string& p) { fs::create_symlink("/dev/zero", p); },
     "is not a regular file"},
    {"Folder", [](const std::string& p) { fs::create_directory(p); }, "is a folder, not a file"},
    {"Missing", [](const std::string&) {}, "no such file"},
    // A level that can be neither played nor won would only run out its time.
    {"LevelWithNoTargets",
     [](const std::string& p) { tf::test::WriteFile(p, R"({"level": {"pieces": 3, "targets": []}})"); },
     "level.targets: a level needs at least one target"},
    {"LevelWithoutATargetList", [](const std::string& p) { tf::test::WriteFile(p, R"({"level": {"pieces": 3}})"); },
     "level.targets: a level needs at least one target"},
    {"LevelWithNoPieces",
     [](const std::string& p) {
         // The target is valid here, so the piece count alone is to blame; 0 is the nearest value
         // below the allowed range.
         tf::test::WriteFile(p, R"({"level": {"pieces": 0, "targets": [{"color": 0, "count": 1}]}})");
     },
     "level.pieces: a level deals 1 to 1000 pieces"},
};

class BadScenarioFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadScenarioFileTest, IsRefusedWithOneShortLine)
{
    tf::test::TempFolder folder;
    const std::string path = folder / "scenario.json";
    // A fatal assertion inside make leaves only the lambda, so after a failed mkfifo the test goes
    // on and fails again below, on a missing file.
    GetParam().make(path);
    Scenario scenario;
    std::vector<std::string> errors;
    ASSERT_FALSE(Scenario::Load(path, Shipped(), scenario, errors));
    // Fatal, because the lines below read errors[0].
    ASSERT_EQ(errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this asks for the path
    // as a prefix.
    EXPECT_EQ(errors[0].rfind(path + ": ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(GetParam().says), std::string::npos) << errors[0];
    // The path counts towards the limit too. The unterminated string is 2 << 20, or 2097152,
    // characters long, so quoting it whole would go far past 400.
    EXPECT_LT(errors[0].size(), 400u) << "an error line quotes only an excerpt";
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BadScenarioFileTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadFile>& p) { return std::string(p.param.name); });

} // namespace
} // namespace tenfold
