/*
 * Runs FileSaveStore against real files in a temporary folder, then checks how its default path is
 * picked from the environment. Tests write through one store and open another on the same path, so
 * what they compare came from disk and not from the first store's memory. The store is handed only
 * a path, yet its error lines are read from the fixture's engine, which tells reported trouble
 * from silent trouble. Damage is covered at two levels, a whole file that cannot be used and
 * single entries that cannot be read. One test forks children and kills them during saves, and the
 * last fixture changes process-wide variables and restores them.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/FileSaveStore.h"
#include "platform/services/Log.h"
#include "support/TempFolder.h"

namespace tf {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

class FileSaveStoreTest : public testing::Test {
protected:
    // Counts over the whole log since the fixture was built, so a test that causes errors in
    // several steps has to compare with an earlier count.
    int ErrorLines()
    {
        const auto& lines = engine.log().lines();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.level == LogLevel::Error; }));
    }
    // Files in the folder other than the save itself, its previous generation and its lock.
    std::vector<std::string> Others() const
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(folder.path())) {
            const std::string name = e.path().filename().string();
            if (name != "save.json" && name != "save.json.prev" && name != "save.json.lock") out.push_back(name);
        }
        return out;
    }

    Engine engine;
    test::TempFolder folder;
    // Built from folder, and members initialise in declaration order, so folder has to stay
    // declared above it.
    const std::string path = folder / "save.json";
};

TEST_F(FileSaveStoreTest, ChangesReachTheFileWithoutAnExplicitSave)
{
    {
        FileSaveStore s(path);
        s.SetInt("DataLevelNo", 4);
        s.SetBool("Haptic", false);
        s.SetRecord("BoardItemSave", {{"CellSaveDatas", nlohmann::json::array()}});
    }
    FileSaveStore back(path);
    // The defaults passed here differ from the stored values, 1 against 4 and true against false,
    // so a lost entry cannot pass as a kept one.
    EXPECT_EQ(back.GetInt("DataLevelNo", 1), 4);
    EXPECT_FALSE(back.GetBool("Haptic", true));
    EXPECT_EQ(back.GetRecord("BoardItemSave", nullptr)["CellSaveDatas"], nlohmann::json::array());
    back.DeleteKey("Haptic");
    EXPECT_FALSE(FileSaveStore(path).HasKey("Haptic"));
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(FileSaveStoreTest, WithoutAutoSaveOnlySaveWrites)
{
    // The second argument turns auto-save off. The later change to 2 stays in memory, so a new
    // store still reads the 1 that Save() wrote.
    FileSaveStore s(path, false);
    s.SetInt("k", 1);
    EXPECT_FALSE(fs::exists(path));
    ASSERT_TRUE(s.Save());
    s.SetInt("k", 2);
    EXPECT_EQ(FileSaveStore(path).GetInt("k", 0), 1);
}

TEST_F(FileSaveStoreTest, FileHoldsAVersionAndTypedEntries)
{
    FileSaveStore s(path);
    s.SetInt("n", 3);
    s.SetBool("b", true);
    s.SetRecord("r", {{"x", 1}});
    // The store is still alive here, so the setters themselves must have written the file; waiting
    // for the destructor would be too late.
    const auto doc = nlohmann::json::parse(ReadFile(path));
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["entries"], s.Dump());
    EXPECT_EQ(doc["entries"]["r"], (nlohmann::json{{"type", "record"}, {"value", {{"x", 1}}}}));
    EXPECT_TRUE(Others().empty()) << "a temporary file was left behind";
}

TEST_F(FileSaveStoreTest, MissingFileMeansDefaultsAndNoFile)
{
    FileSaveStore s(path);
    EXPECT_TRUE(s.Keys().empty());
    EXPECT_EQ(s.GetInt("k", 8), 8);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(s.movedAsidePath().empty());
    EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(FileSaveStoreTest, MissingFoldersAreCreated)
{
    const std::string deep = folder / "a/b/c/save.json";
    FileSaveStore(deep).SetInt("k", 5);
    EXPECT_EQ(FileSaveStore(deep).GetInt("k", 0), 5);
}

std::string ValidSave()
{
    return nlohmann::json{{"version", 1},
                          {"entries",
                           {{"level", {{"type", "int"}, {"value", 7}}},
                            {"board", {{"type", "record"}, {"value", {{"cells", {1, 2, 3, 4, 5, 6}}}}}}}}}
        .dump(2);
}

TEST_F(FileSaveStoreTest, BrokenFileIsMovedAsideWithItsBytesAndDefaultsUsed)
{
    const std::string valid = ValidSave();
    // The garbage and truncated texts do not parse, while the last four are valid JSON of the
    // wrong shape. Both kinds must end the same way.
    const std::vector<std::pair<std::string, std::string>> broken = {
        {"garbage", "\x01\x02 not json at all"},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"empty", ""},
        {"not an object", "[1, 2, 3]"},
        {"no version", R"({"entries": {}})"},
        {"version 0", R"({"version": 0, "entries": {}})"},
        {"entries not an object", R"({"version": 1, "entries": [1]})"},
    };
    for (const auto& [what, bytes] : broken) {
        SCOPED_TRACE(what);
        // The folder is emptied so that no previous generation or moved file from one case can
        // feed the next. The log is not cleared, hence the count taken before each load.
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        WriteFile(path, bytes);
        const int before = ErrorLines();

        FileSaveStore s(path);
        EXPECT_EQ(ErrorLines(), before + 1);
        EXPECT_TRUE(s.Keys().empty());
        EXPECT_EQ(s.GetInt("level", -1), -1);
        ASSERT_FALSE(s.movedAsidePath().empty());
        EXPECT_EQ(fs::path(s.movedAsidePath()).parent_path(), folder.path());
        EXPECT_NE(s.movedAsidePath().find("save.json.corrupt-"), std::string::npos);
        EXPECT_EQ(ReadFile(s.movedAsidePath()), bytes);
        EXPECT_FALSE(fs::exists(path));

        // Play goes on: the next save writes a fresh file and leaves the moved one alone.
        s.SetInt("level", 1);
        EXPECT_EQ(FileSaveStore(path).GetInt("level", -1), 1);
        EXPECT_EQ(ReadFile(s.movedAsidePath()), bytes);
    }
}

TEST_F(FileSaveStoreTest, SecondBrokenFileDoesNotReplaceTheFirstMovedOne)
{
    WriteFile(path, "first{");
    const std::string first = FileSaveStore(path).movedAsidePath();
    WriteFile(path, "second{");
    const std::string second = FileSaveStore(path).movedAsidePath();
    ASSERT_NE(first, second);
    EXPECT_EQ(ReadFile(first), "first{");
    EXPECT_EQ(ReadFile(second), "second{");
}

TEST_F(FileSaveStoreTest, ParseErrorNamesThePlace)
{
    WriteFile(path, "{\n  \"version\": 1,\n  \"entries\": ]\n}");
    FileSaveStore s(path);
    ASSERT_FALSE(engine.log().lines().empty());
    // A reference into the log's own storage, to be used only while nothing more is logged.
    const std::string& line = engine.log().lines().back().text;
    EXPECT_NE(line.find(path), std::string::npos) << line;
    EXPECT_NE(line.find("line 3"), std::string::npos) << line;
    EXPECT_NE(line.find(s.movedAsidePath()), std::string::npos) << line;
}

TEST_F(FileSaveStoreTest, BadEntriesAreKeptAsWrittenAndTheFileTextCopiedAside)
{
    const std::string text = R"({"version": 1, "entries": {
        "good": {"type": "int", "value": 3},
        "flag": {"type": "bool", "value": true},
        "odd": {"type": "float", "value": 1.5},
        "wrong": {"type": "int", "value": "three"},
        "huge": {"type": "int", "value": 99999999999},
        "bare": 4,
        "rec": {"type": "record", "value": [1]}
    }})";
    WriteFile(path, text);
    FileSaveStore s(path, false);
    // Keys() lists unreadable entries too, in sorted order; KeptKeys() is the subset that could
    // not be read. "huge" is there because 99999999999 exceeds the 32-bit limit of 2147483647,
    // while "rec" is not, as a record may hold an array.
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"bare", "flag", "good", "huge", "odd", "rec", "wrong"}));
    EXPECT_EQ(s.KeptKeys(), (std::vector<std::string>{"bare", "huge", "odd", "wrong"}));
    EXPECT_EQ(s.GetInt("good", 0), 3);
    EXPECT_EQ(s.GetInt("huge", -1), -1) << "an entry this build cannot read reads as the default";
    // One line names every unreadable entry and where the text is kept.
    ASSERT_EQ(ErrorLines(), 1);
    const std::string& line = engine.log().lines()[0].text;
    for (const char* part : {"\"odd\" has unknown type \"float\"", "\"huge\"", "\"wrong\"", "\"bare\""})
        EXPECT_NE(line.find(part), std::string::npos) << line;
    ASSERT_FALSE(s.movedAsidePath().empty());
    EXPECT_NE(line.find("kept in " + s.movedAsidePath()), std::string::npos) << line;
    EXPECT_EQ(ReadFile(s.movedAsidePath()), text) << "the file's text, byte for byte";

    // Written back as they were.
    s.SetInt("good", 4);
    ASSERT_TRUE(s.Save());
    const auto doc = nlohmann::json::parse(ReadFile(path));
    EXPECT_EQ(doc["entries"]["huge"], (nlohmann::json{{"type", "int"}, {"value", 99999999999}}));
    EXPECT_EQ(doc["entries"]["odd"], (nlohmann::json{{"type", "float"}, {"value", 1.5}}));
    EXPECT_EQ(doc["entries"]["bare"], 4);
    EXPECT_EQ(doc["entries"]["good"]["value"], 4);
}

TEST_F(FileSaveStoreTest, SaveFailureIsReportedNotThrown)
{
    // A folder where the file should be: nothing can be renamed over it.
    fs::create_directories(path);
    // Content inside the folder matters: a plain remove would delete an empty folder and clear the
    // way for the save.
    fs::create_directories(fs::path(path) / "keep");
    FileSaveStore s(path, false);
    s.SetInt("k", 1);
    // Taken after the constructor, since opening a folder as a save may log errors of its own.
    const int before = ErrorLines();
    EXPECT_FALSE(s.Save());
    EXPECT_GT(ErrorLines(), before);
    EXPECT_TRUE(fs::is_directory(fs::path(path) / "keep"));
    EXPECT_EQ(s.GetInt("k", 0), 1);
}

// The progress a child writes: a counter and a record that must agree with it, large enough that
// a kill lands mid-write often.
nlohmann::json Blob(int n) { return nlohmann::json(std::vector<int>(300, n)); }

// Each round forks a child that saves in a loop, kills it at a varying moment and reopens the file
// in the parent. The file must load without being moved aside, its count must have grown, and its
// record must match that count.
TEST_F(FileSaveStoreTest, KilledWhileSavingAlwaysLeavesAWholeSave)
{
    {
        FileSaveStore s(path, false);
        s.SetInt("count", 0);
        s.SetRecord("blob", Blob(0));
        ASSERT_TRUE(s.Save());
    }
    std::mt19937 rng(20240601);
    int last = 0;
    for (int round = 0; round < 250; ++round) {
        // The child sends one byte after its first complete save, so the parent never kills it
        // before there is new progress to check.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(ready[0]);
            FileSaveStore s(path, false);
            // If the count could not be read, the child would start at -1000000 and stay negative
            // through its 100000 steps, which the parent's check against last would catch.
            int n = s.GetInt("count", -1000000);
            for (int i = 0; i < 100000; ++i) {
                ++n;
                s.SetInt("count", n);
                s.SetRecord("blob", Blob(n));
                // _exit skips the destructors and exit handlers the child inherited, so it does
                // not tear down the test state it shares with the parent on disk.
                if (!s.Save()) _exit(3);
                // Once one save is whole, every later load must see it or a newer one.
                if (i == 0 && write(ready[1], "x", 1) != 1) _exit(4);
            }
            _exit(0);
        }
        // The parent must drop its write end first. Otherwise a child that died early would leave
        // read() waiting forever instead of returning 0.
        close(ready[1]);
        char c = 0;
        const bool saved = read(ready[0], &c, 1) == 1;
        close(ready[0]);
        // Waits 0 to 1499 microseconds. The fixed seed repeats the delays, but where the kill
        // lands still depends on scheduling.
        if (saved) usleep(static_cast<useconds_t>(rng() % 1500));
        kill(pid, SIGKILL);
        int status = 0;
        // Returns once the child is gone, so the store opened below does not race with its writes.
        // The assertion on saved comes after this so that a failing round leaves no process
        // behind.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(saved) << "child failed before its first save, status " << status;

        FileSaveStore fresh(path, false);
        ASSERT_TRUE(fresh.movedAsidePath().empty()) << "round " << round;
        const int n = fresh.GetInt("count", -1);
        // The child loads last and adds one before its first save: with last at 40, the byte means
        // 41 is on disk, so anything below that is lost progress.
        ASSERT_GT(n, last) << "round " << round << ": a completed save was lost";
        ASSERT_EQ(fresh.GetRecord("blob", nullptr), Blob(n)) << "round " << round;
        last = n;
    }
    // Covers the parent's log only, as a forked child logs into its own copy of memory.
    EXPECT_EQ(ErrorLines(), 0);
}

class DefaultSavePathTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : kNames) {
            const char* v = getenv(name);
            // The optional keeps "unset" apart from "set", so TearDown can restore either. The
            // text is copied before unsetenv, which may invalidate the pointer from getenv.
            saved.emplace_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override
    {
        for (size_t i = 0; i < std::size(kNames); ++i)
            if (saved[i])
                setenv(kNames[i], saved[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
    }
    // The order is shared: saved and the values array in the test below are matched to these names
    // by index.
    static constexpr const char* kNames[] = {"TENFOLD_SAVE_PATH", "XDG_DATA_HOME", "HOME"};
    std::vector<std::optional<std::string>> saved;
};

TEST_F(DefaultSavePathTest, FirstSetVariableWins)
{
    struct Case {
        const char* save;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // Null means the variable is unset. The first variable is a complete file path, used as it is;
    // the other two are folders, so "/x" becomes "/x/tenfold/save.json" and "/h" becomes
    // "/h/.local/share/tenfold/save.json".
    const std::vector<Case> cases = {
        {"/s/my.json", "/x", "/h", "/s/my.json"},
        {nullptr, "/x", "/h", "/x/tenfold/save.json"},
        {"", "/x", "/h", "/x/tenfold/save.json"},
        {nullptr, nullptr, "/h", "/h/.local/share/tenfold/save.json"},
        {nullptr, "", "/h", "/h/.local/share/tenfold/save.json"},
    };
    for (const Case& c : cases) {
        const char* values[] = {c.save, c.xdg, c.home};
        for (size_t i = 0; i < std::size(kNames); ++i)
            if (values[i])
                setenv(kNames[i], values[i], 1);
            else
                unsetenv(kNames[i]);
        // The variables change between cases within one process, so the path has to be worked out
        // afresh on each call.
        EXPECT_EQ(FileSaveStore::DefaultSavePath(), c.expected) << c.expected;
    }
}

} // namespace
} // namespace tf
