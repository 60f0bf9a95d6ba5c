// The balance tool's thresholds written into the hand-laid levels file: beside each difficulty,
// replacing what was there, every other byte left alone, and nothing written to a file it cannot
// edit safely.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

#include "config/ContentLoader.h"
#include "tools/StarWriter.h"

namespace tenfold {
namespace {

// Exercises PlaceStarThresholds, which edits JSON text in place from a map of level numbers,
// counted from 1, to threshold pairs, and reports failure by returning false and filling an error
// string. Two tests feed it literal text; the last runs it on the real levels.json and loads the
// result through ContentLoader from a temporary directory. This sample holds the awkward spots: a
// comment string with an escaped "difficulty": inside it, and a second level whose difficulty is
// the last member of its object.
const char* const kTwoLevels = R"({
    "_comment": "difficulty: easy, \"difficulty\": in a comment is no key",
    "levels": [
        {
            "difficulty": "easy",
            "Total_No_Puzzles_Allowed": 20,
            "targets": [ { "color": 0, "count": 2 } ]
        },
        {
            "Total_No_Puzzles_Allowed": 18,
            "difficulty": "hard"
        }
    ]
}
)";

TEST(StarWriter, PutsTheThresholdsBesideEachDifficultyAndLeavesTheRestAsItWas)
{
    std::string text = kTwoLevels, error;
    ASSERT_TRUE(PlaceStarThresholds(text, {{1, {3, 8}}, {2, {2, 5}}}, error)) << error;
    // The whole text is compared, so a stray change anywhere fails. Level 1 gets its stars line
    // with a trailing comma because members follow; in level 2 the comma goes after "hard" instead
    // and the stars line ends without one.
    EXPECT_EQ(text, R"({
    "_comment": "difficulty: easy, \"difficulty\": in a comment is no key",
    "levels": [
        {
            "difficulty": "easy",
            "stars": [3, 8],
            "Total_No_Puzzles_Allowed": 20,
            "targets": [ { "color": 0, "count": 2 } ]
        },
        {
            "Total_No_Puzzles_Allowed": 18,
            "difficulty": "hard",
            "stars": [2, 5]
        }
    ]
}
)");
    // Written again, the new values replace the old and a level left out keeps its own.
    ASSERT_TRUE(PlaceStarThresholds(text, {{2, {4, 9}}}, error)) << error;
    EXPECT_NE(text.find("\"stars\": [3, 8],"), std::string::npos) << text;
    EXPECT_NE(text.find("\"stars\": [4, 9]\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("[2, 5]"), std::string::npos) << text;
    // An empty map is a success, not an error, and the values already in the text stay.
    ASSERT_TRUE(PlaceStarThresholds(text, {}, error)) << error;
    EXPECT_NE(text.find("\"stars\": [4, 9]\n"), std::string::npos) << text;
}

TEST(StarWriter, RefusesWhatItCannotEditSafely)
{
    struct Case {
        const char* why;
        std::string text;
        int level;
    };
    // The last case is spread over several lines so that the missing difficulty, not a shared
    // line, is what gets it refused.
    const Case cases[] = {
        {"not JSON", "{ levels: ", 1},
        {"no list of levels", R"({"level": []})", 1},
        {"no such level", kTwoLevels, 3},
        {"a difficulty sharing its line", R"({"levels": [ { "difficulty": "easy" } ]})", 1},
        {"a level without a difficulty", R"({"levels": [
    {
        "Total_No_Puzzles_Allowed": 3
    }
]})",
         1},
    };
    for (const Case& c : cases) {
        std::string text = c.text, error;
        EXPECT_FALSE(PlaceStarThresholds(text, {{c.level, {1, 2}}}, error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
        // A refusal must leave the caller's text as it was, with no half-made edit.
        EXPECT_EQ(text, c.text) << c.why;
    }
}

TEST(StarWriter, TheShippedLevelsFileTakesThresholdsForEveryLevelAndStillLoads)
{
    const std::filesystem::path shipped = std::filesystem::path(ContentLoader::DefaultDir()) / "levels.json";
    std::ifstream in(shipped, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str(), error;
    GameContent content;
    std::vector<ContentError> errors;
    ASSERT_TRUE(ContentLoader::Load(ContentLoader::DefaultDir(), content, errors));
    std::map<int, StarThresholds> stars;
    // The first value runs through 1 to 3 and the second through 4 to 8, so the first stays below
    // the second while neighbouring levels differ: index 4, which is level 5, gets {2, 8}.
    for (size_t i = 0; i < content.Game.All_Level_Targets.size(); ++i)
        stars[static_cast<int>(i) + 1] = {1 + static_cast<int>(i % 3), 4 + static_cast<int>(i % 5)};
    ASSERT_TRUE(PlaceStarThresholds(text, stars, error)) << error;

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tenfold-stars-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const auto& entry : std::filesystem::directory_iterator(ContentLoader::DefaultDir()))
        std::filesystem::copy_file(entry.path(), dir / entry.path().filename());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader reads the file.
    std::ofstream(dir / "levels.json", std::ios::binary | std::ios::trunc) << text;
    GameContent written;
    errors.clear();
    std::vector<ContentError> warnings;
    const bool loaded = ContentLoader::Load(dir.string(), written, errors, warnings);
    // Removed before the assertions, since a failing ASSERT returns from the test and would leave
    // the directory behind.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(loaded) << (errors.empty() ? "" : errors.front().Format());
    EXPECT_TRUE(warnings.empty());
    // The loop below indexes both lists with one counter, so a difference in size has to end the
    // test here.
    ASSERT_EQ(written.Game.All_Level_Targets.size(), content.Game.All_Level_Targets.size());
    for (size_t i = 0; i < written.Game.All_Level_Targets.size(); ++i)
        EXPECT_EQ(written.Game.All_Level_Targets[i].stars, stars[static_cast<int>(i) + 1]) << "level " << i + 1;
}

} // namespace
} // namespace tenfold
