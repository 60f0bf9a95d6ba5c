// A save file that cannot be read whole, or holds a value of the wrong type for its key: the game
// starts on that value's default with one error line, and the file itself is kept aside.
#include <gtest/gtest.h>

#include <filesystem>

#include "SaveFixture.h"

namespace tenfold::savetest {
namespace {

// A save the game wrote: level 6, 300 coins, tutorial done.
const char* const kGoodSave = R"({
  "entries": {
    "DataLevelNo": {"type": "int", "value": 6},
    "DataOnboardingStatus": {"type": "bool", "value": true},
    "DataTotalCoins": {"type": "int", "value": 300}
  },
  "version": 1
})";

// `name` becomes the suffix of the generated test's name, so each must be unique and hold only
// letters and digits.
struct FaultCase {
    const char* name;
    // A std::string rather than a C string, since a case may hold NUL bytes: Garbage is ten bytes,
    // the last two of them NUL.
    std::string bytes;
    // The whole file is unusable (moved aside) rather than one entry.
    bool unreadable;
};

class SaveFileFaultTest : public SaveFixture, public ::testing::WithParamInterface<FaultCase> {
protected:
    TempFolder folder;
    // Built from `folder`, so it must stay declared after it.
    std::string path = folder / "save.json";
};

TEST_P(SaveFileFaultTest, StartsOnTheDefaultLogsOneErrorAndNeverLosesTheFile)
{
    const FaultCase& c = GetParam();
    // The damaged bytes must be on disk before the store is constructed, because constructing it
    // is what reads the file.
    WriteFile(path, c.bytes);
    engine().SetSaveStore(std::make_unique<tf::FileSaveStore>(path));
    // The cast holds only because the line above installed a FileSaveStore; the reference is used
    // to the end of the test, so that store must stay installed.
    const auto& file = static_cast<const tf::FileSaveStore&>(store());
    MakeSaveManager(engine());

    // Counted once the store is open and the values are loaded, so a fault reported at both steps
    // would fail here.
    EXPECT_EQ(ErrorLines(engine().log()), 1) << "one error line";
    // HugeUnterminatedString carries over two million characters, so a message quoting its input
    // whole would break this bound.
    for (const tf::LogLine& line : engine().log().lines())
        EXPECT_LT(line.text.size(), 400u) << "an error line quotes only an excerpt";
    if (c.unreadable) {
        // Nothing is salvaged from an unusable file: Truncated still has readable text at its
        // start, yet level, coins and tutorial all take their defaults.
        EXPECT_EQ(Int(kLevelNoAsset).Get(), 1);
        EXPECT_EQ(Int(kTotalCoinsAsset).Get(), 0);
        EXPECT_FALSE(Bool(kOnboardingStatusAsset).Get());
        ASSERT_FALSE(file.movedAsidePath().empty());
        EXPECT_EQ(ReadFile(file.movedAsidePath()), c.bytes) << "kept aside, byte for byte";
        EXPECT_FALSE(std::filesystem::exists(path)) << "nothing written over it before it was moved";
    } else {
        EXPECT_EQ(Int(kLevelNoAsset).Get(), 1) << "the faulty value takes its default";
        EXPECT_EQ(Int(kTotalCoinsAsset).Get(), 300) << "the rest of the save loads";
        EXPECT_TRUE(Bool(kOnboardingStatusAsset).Get());
    }

    // Play goes on and saves again, into a file that reads back.
    Int(kLevelNoAsset).Set(2);
    // No frame is stepped and no save is called after the Set, so a second store finding 2 here
    // shows that the change reached the disk by itself.
    tf::FileSaveStore reread(path);
    EXPECT_TRUE(reread.movedAsidePath().empty());
    EXPECT_EQ(reread.GetInt("DataLevelNo", -1), 2);
    if (c.unreadable) {
        EXPECT_EQ(ReadFile(file.movedAsidePath()), c.bytes) << "still there after the next save";
    }
}

// Half the text leaves the outer brace unclosed, so it cannot parse.
std::string Truncated()
{
    const std::string whole = kGoodSave;
    return whole.substr(0, whole.size() / 2);
}

std::string WithLevel(const char* entry)
{
    // The searched text must match the level's entry in kGoodSave exactly; if it is not found,
    // replace throws std::out_of_range.
    std::string s = kGoodSave;
    const std::string good = R"({"type": "int", "value": 6})";
    s.replace(s.find(good), good.size(), entry);
    return s;
}

// The last field follows from whether the document as a whole is accepted. 99999999999 is a valid
// number too big for an int, so only the level falls back; 1e400 is beyond a double and costs the
// whole file. TooLarge is the good save behind 5 MiB of spaces, so its size alone is at fault, and
// DeepNesting's 30000 brackets are balanced, so only their depth is.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFileFaultTest,
    ::testing::Values(FaultCase{"Truncated", Truncated(), true}, FaultCase{"Empty", "", true},
                      FaultCase{"Garbage", std::string("\x89PNG\r\n\x1a\n\0\0", 10), true},
                      FaultCase{"WrongShape", "[1, 2, 3]", true},
                      FaultCase{"BoolUnderAnIntKey", WithLevel(R"({"type": "bool", "value": true})"), false},
                      FaultCase{"TextInAnIntEntry", WithLevel(R"({"type": "int", "value": "six"})"), false},
                      FaultCase{"IntTooLarge", WithLevel(R"({"type": "int", "value": 99999999999})"), false},
                      FaultCase{"NumberTooLargeForADouble", WithLevel(R"({"type": "int", "value": 1e400})"), true},
                      FaultCase{"DeepNesting",
                                WithLevel(("{\"type\": \"record\", \"value\": " + std::string(30000, '[') +
                                           std::string(30000, ']') + "}")
                                              .c_str()),
                                true},
                      FaultCase{"DuplicateKey", WithLevel(R"({"type": "int", "value": 6, "value": 60})"), true},
                      FaultCase{"HugeUnterminatedString", "{\"entries\": \"" + std::string(2 << 20, 'x'), true},
                      FaultCase{"TooLarge", std::string(5 << 20, ' ') + kGoodSave, true},
                      FaultCase{"LevelZero", WithLevel(R"({"type": "int", "value": 0})"), false},
                      FaultCase{"LevelNegative", WithLevel(R"({"type": "int", "value": -7})"), false},
                      FaultCase{"LevelAtTheTopOfInt", WithLevel(R"({"type": "int", "value": 2147483647})"), false},
                      FaultCase{"LevelAtTheBottomOfInt", WithLevel(R"({"type": "int", "value": -2147483648})"), false}),
    [](const ::testing::TestParamInfo<FaultCase>& p) { return std::string(p.param.name); });

} // namespace
} // namespace tenfold::savetest
