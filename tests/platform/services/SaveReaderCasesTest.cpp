// What the file store does with each kind of damaged, newer or odd save it meets at start: the
// player goes on from the newest readable progress, nothing that cannot be read is dropped, the
// error line says truly what was kept where, and what the store writes next still holds all of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/JsonFile.h"
#include "platform/core/Engine.h"
#include "platform/services/FileSaveStore.h"
#include "platform/services/Log.h"
#include "support/TempFolder.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::ReadFile;
using test::WriteFile;

json Int(long long v) { return {{"type", "int"}, {"value", v}}; }

// A save the game wrote: level `level`, `coins` coins.
std::string Save(int level, int coins, int version = 1)
{
    return json{{"version", version}, {"entries", {{"DataLevelNo", Int(level)}, {"DataTotalCoins", Int(coins)}}}}.dump(
        2);
}

std::string WithLevelEntry(const json& entry, int coins = 500)
{
    return json{{"version", 1}, {"entries", {{"DataLevelNo", entry}, {"DataTotalCoins", Int(coins)}}}}.dump(2);
}

std::string Deep(int depth)
{
    return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

struct FileCase {
    const char* name;
    std::string current;
    // The previous generation beside it; empty: none.
    std::string previous;
    // What the player goes on from (-1: the key reads as absent or unreadable).
    int level;
    int coins;
    // Something was kept aside (the file renamed, or its text copied); its bytes are `current`.
    bool keptAside;
    int errorLines;
    int infoLines;
    bool saves;
    // Run on the store after the load, and on the document its next save wrote.
    std::function<void(FileSaveStore&)> afterLoad = nullptr;
    std::function<void(const json&)> written = nullptr;
};

const FileCase kCases[] = {
    {"TypeFlippedToInuGoesOnFromThePreviousSave", WithLevelEntry({{"type", "inu"}, {"value", 30}}), Save(29, 480), 29,
     500, true, 1, 0, true, nullptr,
     [](const json& doc) { EXPECT_EQ(doc["entries"]["DataLevelNo"], Int(30)) << "29, played on"; }},
    {"TypeFlippedWithoutAPreviousSaveIsKeptAsWritten", WithLevelEntry({{"type", "inu"}, {"value", 30}}), "", -1, 500,
     true, 1, 0, true, nullptr,
     [](const json& doc) {
         EXPECT_EQ(doc["entries"]["DataLevelNo"], (json{{"type", "inu"}, {"value", 30}})) << "never dropped";
     }},
    {"IntBeyond32BitsGoesOnFromThePreviousSave", WithLevelEntry(Int(99999999999)), Save(29, 480), 29, 500, true, 1, 0,
     true},
    {"ValueOfTheWrongTypeGoesOnFromThePreviousSave", WithLevelEntry({{"type", "int"}, {"value", "thirty"}}),
     Save(29, 480), 29, 500, true, 1, 0, true},
    {"EntryThatIsNoObjectIsKeptAsWritten", WithLevelEntry(30), "", -1, 500, true, 1, 0, true, nullptr,
     [](const json& doc) { EXPECT_EQ(doc["entries"]["DataLevelNo"], 30); }},
    {"GarbageGoesOnFromThePreviousSave", "\x01\x02 not json", Save(29, 480), 29, 480, true, 1, 0, true},
    {"TruncatedWithoutAPreviousSaveStartsOnDefaults", Save(30, 500).substr(0, 40), "", -1, -1, true, 1, 0, true},
    {"DamagedPreviousSaveTooStartsOnDefaults", "{", "{", -1, -1, true, 1, 0, true},
    {"NestedAThousandDeepGoesOnFromThePreviousSave",
     json{{"version", 1}, {"entries", {{"DataLevelNo", Int(30)}}}}.dump().insert(1, "\"deep\": " + Deep(1000) + ", "),
     Save(29, 480), 29, 480, true, 1, 0, true},
    {"InvalidUtf8InAKeyGoesOnFromThePreviousSave",
     "{\"version\": 1, \"entries\": {\"Data\xffLevelNo\": {\"type\": \"int\", \"value\": 30}}}", Save(29, 480), 29, 480,
     true, 1, 0, true,
     [](FileSaveStore&) {
         // The error line quotes the byte as text a JSON writer and a terminal both take.
         const std::string line = Engine::Current().log().lines().back().text;
         EXPECT_NO_THROW((void)json(line).dump()) << line;
         EXPECT_NE(line.find("\\xFF"), std::string::npos) << line;
     }},
    {"NewerVersionIsReadAndWrittenBackWithAllItHolds",
     json{{"version", 2},
          {"profiles", {{"active", 0}}},
          {"entries",
           {{"DataLevelNo", {{"type", "int"}, {"value", 30}, {"since", "2.0"}}},
            {"DataTotalCoins", Int(500)},
            {"DataStars", {{"type", "int64"}, {"value", 99999999999}}},
            {"DataBig", Int(99999999999)}}}}
         .dump(2),
     "", 30, 500, false, 0, 1, true, nullptr,
     [](const json& doc) {
         EXPECT_EQ(doc["version"], 2) << "a newer save stays the newer version's";
         EXPECT_EQ(doc["profiles"], (json{{"active", 0}}));
         EXPECT_EQ(doc["entries"]["DataLevelNo"], (json{{"type", "int"}, {"value", 31}, {"since", "2.0"}}));
         EXPECT_EQ(doc["entries"]["DataStars"], (json{{"type", "int64"}, {"value", 99999999999}}));
         EXPECT_EQ(doc["entries"]["DataBig"], Int(99999999999));
     }},
    {"NewerVersionOfAnotherShapeIsLeftInPlace", R"({"version": 3, "profiles": [{"level": 30}]})", "", -1, -1, false, 1,
     0, false},
    {"UnknownTopLevelKeysAndExtraFieldsOfThisVersionAreKept",
     json{
         {"version", 1},
         {"note", "edited"},
         {"entries", {{"DataLevelNo", {{"type", "int"}, {"value", 30}, {"by", "hand"}}}, {"DataTotalCoins", Int(500)}}}}
         .dump(2),
     "", 30, 500, false, 0, 0, true, nullptr,
     [](const json& doc) {
         EXPECT_EQ(doc["note"], "edited");
         EXPECT_EQ(doc["entries"]["DataLevelNo"], (json{{"type", "int"}, {"value", 31}, {"by", "hand"}}));
     }},
};

class SaveReaderCasesTest : public testing::TestWithParam<FileCase> {
protected:
    int Lines(LogLevel level)
    {
        const auto lines = engine.log().lines();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [level](const LogLine& l) { return l.level == level; }));
    }
    std::string All()
    {
        std::string all;
        for (const LogLine& l : engine.log().lines()) all += "  " + l.text + "\n";
        return all;
    }

    Engine engine;
    test::TempFolder folder;
    const std::string path = folder / "save.json";
};

TEST_P(SaveReaderCasesTest, GoesOnFromTheNewestReadableProgressAndKeepsWhatItCannotRead)
{
    const FileCase& c = GetParam();
    WriteFile(path, c.current);
    if (!c.previous.empty()) WriteFile(path + ".prev", c.previous);

    FileSaveStore s(path, false);
    EXPECT_EQ(Lines(LogLevel::Error), c.errorLines) << All();
    EXPECT_EQ(Lines(LogLevel::Info), c.infoLines) << All();
    for (const LogLine& l : engine.log().lines()) {
        EXPECT_LT(l.text.size(), 600u) << "a line quotes only excerpts";
        EXPECT_EQ(Printable(l.text), l.text) << "a line is printable UTF-8";
    }
    const std::vector<std::string> kept = s.KeptKeys();
    const bool levelRead = s.HasKey("DataLevelNo") && std::find(kept.begin(), kept.end(), "DataLevelNo") == kept.end();
    EXPECT_EQ(levelRead ? s.GetInt("DataLevelNo", -1) : -1, c.level);
    EXPECT_EQ(s.HasKey("DataTotalCoins") ? s.GetInt("DataTotalCoins", -1) : -1, c.coins);
    if (c.keptAside) {
        ASSERT_FALSE(s.movedAsidePath().empty());
        EXPECT_EQ(ReadFile(s.movedAsidePath()), c.current) << "kept whole, byte for byte";
        // The line says where, and truly: the file is there.
        EXPECT_NE(All().find(s.movedAsidePath()), std::string::npos) << All();
    } else {
        EXPECT_TRUE(s.movedAsidePath().empty());
    }
    if (c.afterLoad) c.afterLoad(s);

    // Play goes on and saves.
    if (levelRead) s.SetInt("DataLevelNo", s.GetInt("DataLevelNo", 1) + 1);
    s.SetBool("Haptic", false);
    EXPECT_EQ(s.Save(), c.saves) << All();
    if (!c.saves) {
        EXPECT_EQ(ReadFile(path), c.current) << "never written over";
        return;
    }
    if (c.keptAside) {
        EXPECT_EQ(ReadFile(s.movedAsidePath()), c.current) << "still there after the save";
    }
    const json doc = json::parse(ReadFile(path));
    if (c.written) c.written(doc);
    // What was read comes back on the next start with no fault.
    const int errors = Lines(LogLevel::Error);
    FileSaveStore again(path, false);
    EXPECT_EQ(again.GetBool("Haptic", true), false);
    EXPECT_EQ(Lines(LogLevel::Error), errors + (again.KeptKeys().empty() || doc["version"] != 1 ? 0 : 1)) << All();
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveReaderCasesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<FileCase>& p) { return std::string(p.param.name); });

// Every save keeps the file it replaces as the previous generation.
TEST(SaveGenerationsTest, EachSaveKeepsTheOneBeforeIt)
{
    Engine engine;
    test::TempFolder folder;
    const std::string path = folder / "save.json";
    FileSaveStore s(path, false);
    for (int level = 1; level <= 3; ++level) {
        s.SetInt("DataLevelNo", level);
        ASSERT_TRUE(s.Save());
    }
    EXPECT_EQ(json::parse(ReadFile(path))["entries"]["DataLevelNo"]["value"], 3);
    EXPECT_EQ(json::parse(ReadFile(s.previousPath()))["entries"]["DataLevelNo"]["value"], 2);
}

// A save damaged while the game runs is set aside at the next save, and that save still holds
// every entry the game had, changed or not.
TEST(SaveGenerationsTest, ASaveDamagedWhileTheGameRunsLosesNothingAtTheNextSave)
{
    Engine engine;
    test::TempFolder folder;
    const std::string path = folder / "save.json";
    WriteFile(path, Save(12, 300));
    FileSaveStore s(path, false);
    WriteFile(path, "{ damaged");
    s.SetBool("Haptic", false);
    ASSERT_TRUE(s.Save());
    ASSERT_FALSE(s.movedAsidePath().empty());
    EXPECT_EQ(ReadFile(s.movedAsidePath()), "{ damaged");
    FileSaveStore back(path, false);
    EXPECT_EQ(back.GetInt("DataLevelNo", 0), 12);
    EXPECT_EQ(back.GetInt("DataTotalCoins", 0), 300);
    EXPECT_FALSE(back.GetBool("Haptic", true));
}

// Two stores on one file, as two windows of the game: each save merges the other's progress.
TEST(SaveGenerationsTest, TwoStoresOnOneSaveMergeTheirProgress)
{
    Engine engine;
    test::TempFolder folder;
    const std::string path = folder / "save.json";
    {
        FileSaveStore first(path, false);
        first.SetInt("DataLevelNo", 3);
        first.SetInt("DataTotalCoins", 225);
        ASSERT_TRUE(first.Save());
    }
    FileSaveStore b(path, false); // started first, plays on a stale copy
    FileSaveStore a(path, false);
    EXPECT_FALSE(b.sharedAtStart());
    EXPECT_TRUE(a.sharedAtStart()) << "the second game is told";
    EXPECT_NE(engine.log().lines().back().text.find("another game is playing on " + path), std::string::npos);
    for (FileSaveStore* s : {&a, &b}) {
        s->SetMergeRule("DataLevelNo", SaveMerge::Highest);
        s->SetMergeRule("DataTotalCoins", SaveMerge::Sum);
    }
    a.SetInt("DataLevelNo", 5);
    a.SetInt("DataTotalCoins", 471);
    ASSERT_TRUE(a.Save());
    // B only flips a setting: A's progress stays.
    b.SetBool("Haptic", false);
    ASSERT_TRUE(b.Save());
    {
        FileSaveStore now(path, false);
        EXPECT_EQ(now.GetInt("DataLevelNo", 0), 5);
        EXPECT_EQ(now.GetInt("DataTotalCoins", 0), 471);
        EXPECT_FALSE(now.GetBool("Haptic", true));
    }
    // B wins its stale level 3 and earns 100: the higher level stays, the coins of both add up.
    b.SetInt("DataLevelNo", 4);
    b.SetInt("DataTotalCoins", 325);
    ASSERT_TRUE(b.Save());
    {
        FileSaveStore now(path, false);
        EXPECT_EQ(now.GetInt("DataLevelNo", 0), 5);
        EXPECT_EQ(now.GetInt("DataTotalCoins", 0), 571);
    }
    // A spends 400 on play-ons: spending counts too.
    a.SetInt("DataTotalCoins", 71);
    ASSERT_TRUE(a.Save());
    EXPECT_EQ(FileSaveStore(path, false).GetInt("DataTotalCoins", 0), 171);
    // A single game may lower its own progress (play loops back): nothing else changed it.
    a.SetInt("DataLevelNo", 2);
    ASSERT_TRUE(a.Save());
    EXPECT_EQ(FileSaveStore(path, false).GetInt("DataLevelNo", 0), 2);
}

} // namespace
} // namespace tf
