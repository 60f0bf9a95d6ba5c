// Two game processes on one save (two windows): the second is told at start, and neither writes
// older progress over newer. Each step waits for the other process's signal through a pipe, never
// for a time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "SaveFixture.h"
#include "config/AssetNames.h"
#include "feel/HapticController.h"

namespace tenfold::savetest {
namespace {

// A save of level 3 with 225 coins, the tutorial done.
const char* const kStart = R"({"version": 1, "entries": {
  "DataLevelNo": {"type": "int", "value": 3},
  "DataTotalCoins": {"type": "int", "value": 225},
  "DataOnboardingStatus": {"type": "bool", "value": true}}})";

void Send(int fd, char c)
{
    if (::write(fd, &c, 1) != 1) ::_exit(9);
}

char Receive(int fd)
{
    char c = 0;
    if (::read(fd, &c, 1) != 1) ::_exit(8);
    return c;
}

struct Pipe {
    int fd[2] = {-1, -1};
    Pipe()
    {
        if (::pipe(fd) != 0) fd[0] = fd[1] = -1;
    }
    ~Pipe()
    {
        for (int f : fd)
            if (f >= 0) ::close(f);
    }
};

int ExitCode(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST(TwoGamesOnOneSaveTest, AStaleSecondGameNeverWritesItsOlderProgressOverNewer)
{
    TempFolder folder;
    const std::string path = folder / "save.json";
    WriteFile(path, kStart);
    Pipe ready, go;
    ASSERT_GE(ready.fd[0], 0);
    ASSERT_GE(go.fd[0], 0);

    // Game B starts first, on level 3 with 225 coins.
    const pid_t b = ::fork();
    ASSERT_GE(b, 0);
    if (b == 0) {
        tf::AssetRegistry::ResetAll();
        tf::HeadlessHost host;
        host.engine().SetSaveStore(std::make_unique<tf::FileSaveStore>(path));
        MakeSaveManager(host.engine());
        if (tf::AssetRegistry::Int(kLevelNoAsset).Get() != 3) ::_exit(2);
        Send(ready.fd[1], 'r');
        Receive(go.fd[0]);
        // Meanwhile A reached level 5 with 471 coins. B, on its stale copy, turns haptics off,
        // then wins its level 3 and earns 50.
        host.engine().saveStore().SetBool(HapticController::kHapticKey, false);
        tf::AssetRegistry::Int(kTotalCoinsAsset).Set(275);
        tf::AssetRegistry::Int(kLevelNoAsset).Set(4);
        ::_exit(ErrorLines(host.engine().log()) == 0 ? 0 : 3);
    }
    ASSERT_EQ(Receive(ready.fd[0]), 'r');

    // Game A starts second: it is told, and plays on to level 5 with 471 coins.
    {
        tf::AssetRegistry::ResetAll();
        tf::HeadlessHost a;
        a.engine().SetSaveStore(std::make_unique<tf::FileSaveStore>(path));
        const auto& store = static_cast<const tf::FileSaveStore&>(a.engine().saveStore());
        EXPECT_TRUE(store.sharedAtStart()) << "the second game is told";
        MakeSaveManager(a.engine());
        EXPECT_EQ(tf::AssetRegistry::Int(kLevelNoAsset).Get(), 3);
        tf::AssetRegistry::Int(kLevelNoAsset).Set(5);
        tf::AssetRegistry::Int(kTotalCoinsAsset).Set(471);
        EXPECT_EQ(ErrorLines(a.engine().log()), 0);
    }
    Send(go.fd[1], 'g');
    ASSERT_EQ(ExitCode(b), 0);

    tf::FileSaveStore now(path, false);
    EXPECT_EQ(now.GetInt("DataLevelNo", 0), 5) << "the higher level";
    EXPECT_EQ(now.GetInt("DataTotalCoins", 0), 471 + 50) << "A's coins and B's 50";
    EXPECT_FALSE(now.GetBool(HapticController::kHapticKey, true)) << "B's setting";
    EXPECT_TRUE(now.GetBool("DataOnboardingStatus", false));
}

// Two games saving as fast as they can while a third starts over and over (each start tidies the
// temporary files of killed saves): every save succeeds and every coin either game earned is there.
TEST(TwoGamesOnOneSaveTest, ManySavesOfTwoGamesWhileAThirdStartsLoseNothing)
{
    TempFolder folder;
    const std::string path = folder / "save.json";
    constexpr int kRounds = 150;
    Pipe start;
    ASSERT_GE(start.fd[0], 0);
    const auto play = [&](const char* counter) -> pid_t {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        Receive(start.fd[0]);
        tf::FileSaveStore s(path, false);
        s.SetMergeRule("DataTotalCoins", tf::SaveMerge::Sum);
        for (int i = 1; i <= kRounds; ++i) {
            s.SetInt(counter, i);
            s.SetInt("DataTotalCoins", s.GetInt("DataTotalCoins", 0) + 1);
            if (!s.Save()) ::_exit(4);
        }
        ::_exit(0);
    };
    const pid_t a = play("CountA");
    const pid_t b = play("CountB");
    const pid_t c = ::fork();
    if (c == 0) {
        Receive(start.fd[0]);
        for (int i = 0; i < 2 * kRounds; ++i) tf::FileSaveStore starting(path, false);
        ::_exit(0);
    }
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    ASSERT_GT(c, 0);
    for (int i = 0; i < 3; ++i) {
        const char byte = 's';
        ASSERT_EQ(::write(start.fd[1], &byte, 1), 1);
    }
    EXPECT_EQ(ExitCode(a), 0) << "every save of A succeeded";
    EXPECT_EQ(ExitCode(b), 0) << "every save of B succeeded";
    EXPECT_EQ(ExitCode(c), 0);

    tf::FileSaveStore now(path, false);
    EXPECT_EQ(now.GetInt("CountA", 0), kRounds);
    EXPECT_EQ(now.GetInt("CountB", 0), kRounds);
    EXPECT_EQ(now.GetInt("DataTotalCoins", 0), 2 * kRounds) << "each game's coins, none lost";
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().filename().string().find("save.json.tmp-"), std::string::npos)
            << entry.path() << " was left";
}

} // namespace
} // namespace tenfold::savetest
