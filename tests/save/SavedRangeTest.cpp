// Saved values outside their sane range, and the save file's surroundings: temporary files a kill
// left behind, a save path that is a link, a save the player may not read.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "SaveFixture.h"
#include "rules/board/GridManager.h"

namespace tenfold::savetest {
namespace {

namespace fs = std::filesystem;

// Twelve levels with the loop starting at 5 put the level cases on both sides of the limit: 12 is
// the last level and loads as it is, while 13 is past the end and loads as 5.
constexpr int kLevels = 12;
constexpr int kLoopFrom = 5;

// One row of the range table: `stored` goes into the save under the asset's key, and `loaded` is
// expected afterwards in the shared value and in the store. Equal numbers mean the value is in
// range, so no error line may appear.
struct RangeCase {
    const char* asset;
    int stored;
    int loaded;
};

// SaveFixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SavedRangeTest : public SaveFixture, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(SavedRangeTest, AValueOutsideItsRangeLoadsAsItsReplacementWithOneErrorLine)
{
    const RangeCase& c = GetParam();
    // The value has to be in the store before the manager is made, because loading happens inside
    // MakeSaveManager.
    store().SetInt(SaveManager::KeyFor(c.asset), c.stored);
    // This configures the manager a second time, now with the level count and loop start. It runs
    // before EndConstruction, so the load already sees these limits.
    MakeSaveManager(engine(), [](SaveManager& m) { ConfigureSavedProgress(m, kLevels, kLoopFrom); });
    EXPECT_EQ(Int(c.asset).Get(), c.loaded);
    const bool replaced = c.stored != c.loaded;
    EXPECT_EQ(ErrorLines(engine().log()), replaced ? 1 : 0);
    // The fallback of -99 shows up if the key is gone, so dropping a bad value from the store does
    // not pass for mending it.
    EXPECT_EQ(store().GetInt(SaveManager::KeyFor(c.asset), -99), c.loaded) << "mended in the store too";
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedRangeTest,
                         ::testing::Values(RangeCase{kLevelNoAsset, 7, 7}, RangeCase{kLevelNoAsset, 12, 12},
                                           // Past the last level play loops, as after a win.
                                           RangeCase{kLevelNoAsset, 13, kLoopFrom},
                                           RangeCase{kLevelNoAsset, INT_MAX, kLoopFrom}, RangeCase{kLevelNoAsset, 0, 1},
                                           RangeCase{kLevelNoAsset, -1, 1}, RangeCase{kLevelNoAsset, INT_MIN, 1},
                                           RangeCase{kTotalCoinsAsset, INT_MAX, INT_MAX},
                                           RangeCase{kTotalCoinsAsset, -1, 0}, RangeCase{kTotalCoinsAsset, INT_MIN, 0},
                                           RangeCase{kLevelShowNoAsset, INT_MAX, 1}, RangeCase{kLevelShowNoAsset, 0, 1},
                                           RangeCase{kHomeStatusAsset, 0, 0},
                                           RangeCase{kHomeStatusAsset, 7, kDefaultHomeStatus},
                                           RangeCase{kHomeStatusAsset, -1, kDefaultHomeStatus}),
                         [](const ::testing::TestParamInfo<RangeCase>& p) {
                             // Test names may hold only letters, digits and underscores, and must
                             // differ within the suite. The stored number keeps rows of one asset
                             // apart, and its minus sign becomes an m, so -1 ends the name as _m1.
                             std::string name = std::string(p.param.asset) + "_" + std::to_string(p.param.stored);
                             for (char& ch : name)
                                 if (ch == '-') ch = 'm';
                             return name;
                         });

TEST(CoinArithmetic, SaturatesAtTheEndsOfAnInt)
{
    // The second and fourth rows would overflow a plain int addition, which is undefined in C++,
    // so the sum must stop at the limit. The last row checks that mixed signs still add up
    // normally.
    struct Case {
        int total, add, sum;
    } const cases[] = {{100, 250, 350},
                       {INT_MAX - 10, 250, INT_MAX},
                       {INT_MAX, INT_MAX, INT_MAX},
                       {INT_MIN + 5, -100, INT_MIN},
                       {-5, 5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GridManager::SaturatingAdd(c.total, c.add), c.sum) << c.total << " + " << c.add;
}

// A save of level 6 with 300 coins.
const char* const kSave = R"({"entries": {"DataLevelNo": {"type": "int", "value": 6},
  "DataTotalCoins": {"type": "int", "value": 300}}, "version": 1})";

TEST(SaveStoreTidiness, TemporaryFilesAKillLeftAreRemovedAtStart)
{
    TempFolder folder;
    WriteFile(folder / "save.json", kSave);
    // Both names carry six characters after "tmp-", and the lone brace is JSON cut off in
    // mid-write. The names kept below differ in one respect each: a longer ending, another save's
    // name, or no such pattern.
    for (const char* leftover : {"save.json.tmp-a1B2c3", "save.json.tmp-XXXXXX"}) WriteFile(folder / leftover, "{");
    // Not the store's: kept.
    for (const char* other : {"save.json.tmp-toolongname", "other.json.tmp-a1B2c3", "notes.txt"})
        WriteFile(folder / other, "mine");

    // Constructing the store is what tidies the folder; reading level 6 back shows the save itself
    // came through.
    tf::FileSaveStore store(folder / "save.json");
    EXPECT_EQ(store.GetInt("DataLevelNo", -1), 6);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.path())) names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared
    // with the list.
    std::sort(names.begin(), names.end());
    // The lock every game on the save holds while it runs stays too.
    EXPECT_EQ(names, (std::vector<std::string>{"notes.txt", "other.json.tmp-a1B2c3", "save.json", "save.json.lock",
                                               "save.json.tmp-toolongname"}));
}

TEST(SaveStoreTidiness, ASavePathThatIsALinkIsSavedThroughTheLink)
{
    TempFolder folder;
    fs::create_directories(folder.path() / "real");
    WriteFile(folder / "real/progress.json", kSave);
    // The relative target resolves from the folder that holds the link, not from the working
    // directory.
    fs::create_symlink("real/progress.json", folder / "save.json");

    {
        // The inner scope destroys this store before the file is opened again, so the checks below
        // read what reached the disk and not this store's memory.
        tf::FileSaveStore store(folder / "save.json");
        EXPECT_EQ(store.GetInt("DataLevelNo", -1), 6);
        store.SetInt("DataLevelNo", 7);
    }
    // symlink_status looks at the link itself, where status would follow it. Renaming a new file
    // over the link would turn it into a regular file and fail here.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder / "save.json"))) << "the link stays a link";
    EXPECT_EQ(tf::FileSaveStore(folder / "real/progress.json").GetInt("DataLevelNo", -1), 7)
        << "the link's target holds the new progress";
    EXPECT_EQ(tf::FileSaveStore(folder / "save.json").GetInt("DataLevelNo", -1), 7);
}

// Run as a user who may not read the save (root reads everything, so a child drops to nobody).
TEST(SaveStoreTidiness, ASaveThePlayerMayNotReadIsLeftInPlaceAndNeverSavedOver)
{
    TempFolder folder;
    const std::string path = folder / "save.json";
    WriteFile(path, kSave);
    // The folder is open to everyone so that the child, under another user, could still create or
    // move files in it. Only the save itself is closed.
    fs::permissions(folder.path(), fs::perms::all);
    fs::permissions(path, fs::perms::none);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group is dropped first, since a process that has given up root may no longer change
        // it. A run that is not root skips both calls, and exit code 3 tells a failed drop from a
        // failed check.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        tf::FileSaveStore store(path);
        store.SetInt("DataLevelNo", 1);
        // The store must go on working in memory, with level 1 readable, while Save reports
        // failure. The child leaves through _exit so that it does not run the parent's destructors
        // or the rest of the test program.
        const bool ok = store.movedAsidePath().empty() && store.GetInt("DataLevelNo", -1) == 1 && !store.Save();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // WEXITSTATUS has a meaning only for a child that exited by itself, so a crash is ruled out
    // first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "not moved aside, and saving refused";
    // Without root the parent cannot read the file either until its permissions are restored.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(path), kSave) << "the save is left as it was";
    for (const auto& entry : fs::directory_iterator(folder.path()))
        if (entry.path().filename() != "save.json.lock") { // the lock of the game on the save
            EXPECT_EQ(entry.path().filename(), "save.json") << "nothing moved aside or left beside it";
        }
}

} // namespace
} // namespace tenfold::savetest
