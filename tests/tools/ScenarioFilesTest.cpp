// Every scenario file beside this test is played through the real game scene; its "expect"
// block must match the report key by key, and each text of "expect_log" must be logged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "config/ContentLoader.h"
#include "support/ShippedContent.h"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"

namespace tenfold {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using tenfold::testing::Shipped;

// Collects the scenario files by name and turns each into a test case of its own, which parses the
// file, plays it and compares the report with the file's expectations. Further tests build their
// scenarios in code, for what a single file cannot show: two runs with the same seed, a move that
// cannot be made, progress kept between launches. The last test feeds the parser faulty documents
// and checks the first error text, without playing anything. Parsing always comes before running,
// and a runner's error is read after its run.
std::vector<std::string> ScenarioFiles()
{
    std::vector<std::string> files;
    // The folder is read when the tests are registered, so a new file becomes a test without any
    // change here.
    for (const auto& entry : fs::directory_iterator(fs::path(TENFOLD_TEST_DIR) / "scenarios"))
        if (entry.path().extension() == ".json") files.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order; sorting keeps the order of the cases the same
    // everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

class ScenarioFile : public ::testing::TestWithParam<std::string> {};

TEST_P(ScenarioFile, MatchesItsExpectations)
{
    const fs::path path = fs::path(TENFOLD_TEST_DIR) / "scenarios" / GetParam();
    std::ifstream in(path);
    const json doc = json::parse(in);
    Scenario scenario;
    std::vector<std::string> errors;
    // The first error is printed with the failure; the empty check keeps errors[0] from being read
    // when there is none.
    ASSERT_TRUE(Scenario::Parse(doc, Shipped(), scenario, errors)) << (errors.empty() ? "" : errors[0]);

    ScenarioRunner runner(Shipped());
    // Written out and parsed again, so the expectations are compared with the report as it reads
    // in printed JSON.
    const json report = json::parse(runner.Run(scenario).dump());
    ASSERT_TRUE(runner.error().empty()) << runner.error();

    // Also guards the loop below: the document is const, and looking up a missing key with [] in a
    // const json object is undefined.
    ASSERT_TRUE(doc.contains("expect")) << "a scenario test needs an expect block";
    for (const auto& [key, value] : doc["expect"].items()) {
        // The same guard for the report. Only keys named in the file are compared; whatever else
        // the report has is ignored.
        ASSERT_TRUE(report.contains(key)) << key;
        EXPECT_EQ(report[key], value) << "key " << key << " of " << GetParam();
    }
    if (doc.contains("expect_log"))
        for (const auto& text : doc["expect_log"]) {
            bool found = false;
            // The text must equal a whole log line, not just part of one. The order of the lines
            // does not matter.
            for (const auto& line : report["log"]) found = found || line["text"] == text;
            EXPECT_TRUE(found) << "log lacks \"" << text.get<std::string>() << "\"";
        }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ScenarioFile, ::testing::ValuesIn(ScenarioFiles()),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                             std::string name = fs::path(p.param).stem().string();
                             // Test names may hold only letters, digits and underscores, so
                             // "a-b.json" becomes a_b. A file "a_b.json" beside it would get the
                             // same name, and GoogleTest refuses duplicates. The cast is needed
                             // because isalnum is undefined for negative char values.
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST(ScenarioRunnerTest, SameSeedSameGame)
{
    json doc = {{"level",
                 {{"pieces", 4},
                  {"targets", {{{"color", 0}, {"count", 1}}}},
                  {"allowed", {{{"color", 0}, {"prob", 0.5}}, {{"color", 1}, {"prob", 0.5}}}}}},
                {"moves", {0, 2, 4}},
                {"seed", 7},
                {"run_seconds", 2}};
    Scenario scenario;
    std::vector<std::string> errors;
    ASSERT_TRUE(Scenario::Parse(doc, Shipped(), scenario, errors));
    // One runner plays both games, so the second would also show anything left over from the
    // first.
    ScenarioRunner runner(Shipped());
    const auto a = runner.Run(scenario);
    const auto b = runner.Run(scenario);
    EXPECT_EQ(a, b);
    // Two reports of games in which nothing was played would be equal too; this makes sure that
    // all three moves were made.
    EXPECT_EQ(a["moves_played"], 3);
}

TEST(ScenarioRunnerTest, UnreachableColumnIsAnErrorNamingTheMove)
{
    // A three-wide piece's centre can never stand in front of the first column.
    const json doc = json::parse(R"({
        "level": {"pieces": 4, "targets": [{"color": 0, "count": 1}], "allowed": [{"color": 0, "prob": 1}]},
        "deal": [ {"col_2": [{"color": 1, "count": 1}]},
                  {"col_1": [{"color": 1, "count": 1}], "col_2": [{"color": 2, "count": 1}],
                   "col_3": [{"color": 3, "count": 1}]} ],
        "moves": [5, 0]
    })");
    Scenario scenario;
    std::vector<std::string> errors;
    ASSERT_TRUE(Scenario::Parse(doc, Shipped(), scenario, errors));
    ScenarioRunner runner(Shipped());
    runner.Run(scenario);
    // A run counts moves from 1, so the 0 in [5, 0] is move 2, while the parser's messages count
    // from 0, as in moves[0].
    EXPECT_EQ(runner.error(), "move 2: the piece cannot reach column 0");
}

// Progress outlives the process: a level won with a save file is where the next launch starts.
TEST(ScenarioRunnerTest, ProgressSurvivesARestart)
{
    const fs::path save = fs::temp_directory_path() / ("tenfold-restart-" + std::to_string(::getpid()) + ".json");
    // A file left by an earlier run with the same process id would make the first launch a
    // returning player's.
    fs::remove(save);
    ScenarioRunner runner(Shipped());
    std::vector<std::string> errors;

    Scenario first;
    ASSERT_TRUE(Scenario::Parse(json::parse(R"({"start": "boot", "policy": "greedy", "seed": 3,
                                               "buttons": ["continue", "next"], "run_seconds": 2})"),
                                Shipped(), first, errors));
    // Set in code because the path is only known at run time; both launches must use the same one.
    first.savePath = save.string();
    const json won = json::parse(runner.Run(first).dump());
    ASSERT_TRUE(runner.error().empty()) << runner.error();
    // Without a win there is no progress to find again, so the rest would tell nothing.
    ASSERT_EQ(won["outcome"], "won");
    const int coins = won["coins_total"].get<int>();
    EXPECT_GT(coins, 0);

    // The second launch has no moves, no policy and no buttons, so the level and the coins it
    // reports are not earned in this run but come from the save file.
    Scenario again;
    ASSERT_TRUE(Scenario::Parse(json::parse(R"({"start": "boot", "run_seconds": 3})"), Shipped(), again, errors));
    again.savePath = save.string();
    const json relaunched = json::parse(runner.Run(again).dump());
    EXPECT_EQ(relaunched["scene"], 1) << "a returning player past the tutorial arrives at the map";
    // The first launch won one level, so the saved number has moved on to 2.
    EXPECT_EQ(relaunched["saved"]["DataLevelNo"]["value"], 2);
    EXPECT_EQ(relaunched["saved"]["DataOnboardingStatus"]["value"], true);
    EXPECT_EQ(relaunched["coins_total"], coins);
    fs::remove(save);
}

// A faulty document and the exact text of the first error it must give, including the place of the
// fault.
struct BadScenario {
    const char* name;
    json doc;
    const char* fault;
};

TEST(ScenarioParseTest, BadFilesAreRefusedWithThePlace)
{
    const char* const level = R"("level": {"pieces": 3, "targets": [{"color": 0, "count": 1}]})";
    // Puts further keys after a valid level, so rest has to begin with a comma: `, "moves": [7]`
    // gives an object with "level" and "moves". The level is in order, which leaves the added key
    // as the only fault.
    auto with = [&](const std::string& rest) { return json::parse("{" + std::string(level) + rest + "}"); };
    // The other large numbers are chosen like the one explained below: cut to 32 bits, -4294967294
    // would become column 2 and 4294967299 would become 3 pieces, both acceptable values that
    // would hide the fault.
    const BadScenario cases[] = {
        {"no level", json::parse(R"({"moves": [1]})"), "scenario: missing \"level\""},
        {"level not an object", json::parse(R"({"level": 3})"), "level: expected an object, found 3"},
        {"unknown colour", json::parse(R"({"level": {"pieces": 3, "targets": [{"color": 42, "count": 1}]}})"),
         "level.targets[0].color: colour 42 is not one of the game's colours"},
        {"stack off the board",
         json::parse(R"({"level": {"pieces": 3, "board": [{"x": 6, "y": 0, "color": 0, "count": 2}]}})"),
         "level.board[0]: (6, 0) is off the 6 x 6 board"},
        {"two stacks on one cell",
         json::parse(R"({"level": {"pieces": 3, "board": [{"x": 1, "y": 1, "color": 0, "count": 2},
                                                          {"x": 1, "y": 1, "color": 1, "count": 2}]}})"),
         "level.board[1]: (1, 1) already holds a stack"},
        {"move off the board", with(R"(, "moves": [7])"), "moves[0]: column 7 is off the board (columns 0 to 5)"},
        {"move not a number", with(R"(, "moves": ["left"])"), "moves[0]: expected a column number, found \"left\""},
        {"piece without centre", with(R"(, "deal": [{"col_1": [{"color": 0, "count": 1}]}])"),
         "deal[0].col_2: the centre column needs at least one stack"},
        {"stack of ten dealt", with(R"(, "deal": [{"col_2": [{"color": 0, "count": 10}]}])"),
         "deal[0].col_2[0].count: a dealt stack holds 1 to 9 coins"},
        {"wrong type", with(R"(, "tutorial_done": "yes")"), "scenario.tutorial_done: expected true or false"},
        // Numbers beyond an int are refused, never wrapped (4294967298 would play column 2).
        {"move beyond an int", with(R"(, "moves": [4294967298])"),
         "moves[0]: expected a column number, found 4294967298"},
        {"move below an int", with(R"(, "moves": [-4294967294])"),
         "moves[0]: expected a column number, found -4294967294"},
        {"pieces beyond an int", json::parse(R"({"level": {"pieces": 4294967299}})"),
         "level.pieces: the number 4294967299 is out of range"},
        {"board of 100000 columns", with(R"(, "columns": 100000)"), "scenario.columns: a board has 1 to 16 columns"},
        {"board of 100000 rows", with(R"(, "rows": 100000)"), "scenario.rows: a board has 1 to 16 rows"},
        {"negative coins", with(R"(, "coins": -5)"), "scenario.coins: cannot be negative"},
        {"negative seed", with(R"(, "seed": -1)"), "scenario.seed: expected a whole number from 0"},
        {"huge reward", json::parse(R"({"level": {"pieces": 3, "reward": 1000000}})"),
         "level.reward: a reward lies between 0 and 10000 coins"},
    };
    for (const BadScenario& c : cases) {
        Scenario scenario;
        std::vector<std::string> errors;
        EXPECT_FALSE(Scenario::Parse(c.doc, Shipped(), scenario, errors)) << c.name;
        // Ends the test if a refusal came without an error, since errors[0] is read next.
        ASSERT_FALSE(errors.empty()) << c.name;
        EXPECT_EQ(errors[0], c.fault) << c.name;
    }
}

} // namespace
} // namespace tenfold
