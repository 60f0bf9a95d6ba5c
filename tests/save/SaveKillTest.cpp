// Killing the game at any moment while it saves leaves a save that reads back whole: a child
// process saves progress over and over and is killed at a random moment while it does, hundreds
// of times. The child says when each save begins, so where the kill lands never depends on how
// fast the machine is.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "SaveFixture.h"

namespace tenfold::savetest {
namespace {

constexpr const char* kCounter = "KillCounter";

void AddCounter(SaveManager& m) { m.datas.push_back({&tf::AssetRegistry::Int(kCounter), 0}); }

// The child: loads the save and saves once, then before each round of saving sends one byte and
// raises the counter and the coins (each change saved at once). It ends when the parent kills it,
// or when the parent is gone and the byte cannot be sent.
[[noreturn]] void SaveUntilKilled(const std::string& path, int savingFd)
{
    ::signal(SIGPIPE, SIG_DFL);
    tf::AssetRegistry::ResetAll();
    tf::HeadlessHost host;
    host.engine().SetSaveStore(std::make_unique<tf::FileSaveStore>(path));
    MakeSaveManager(host.engine(), AddCounter);
    tf::SharedInt& counter = tf::AssetRegistry::Int(kCounter);
    tf::SharedInt& coins = tf::AssetRegistry::Int(kTotalCoinsAsset);
    counter.Set(counter.Get() + 1);
    const char byte = 1;
    for (;;) {
        if (::write(savingFd, &byte, 1) != 1) ::_exit(0);
        counter.Set(counter.Get() + 1);
        coins.Set(counter.Get() * 10);
    }
}

TEST(SaveKillTest, AKillAtAnyMomentOfSavingLeavesAReadableSave)
{
    TempFolder folder;
    const std::string path = folder / "save.json";
    std::mt19937 rng(20240611);
    // Which round of saving the kill comes in, and how long after that round began.
    std::uniform_int_distribution<int> savingRound(1, 6);
    std::uniform_int_distribution<int> delayMicros(0, 1500);
    int last = 0;
    constexpr int kRounds = 300;
    for (int round = 0; round < kRounds; ++round) {
        int saving[2];
        ASSERT_EQ(::pipe(saving), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(saving[0]);
            SaveUntilKilled(path, saving[1]);
        }
        ::close(saving[1]);
        // Round k of saving has begun once k bytes have come: rounds 1 to k - 1 are on disk.
        const int k = savingRound(rng);
        int begun = 0;
        char byte = 0;
        while (begun < k && ::read(saving[0], &byte, 1) == 1) ++begun;
        if (begun == k) ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(saving[0]);
        ASSERT_EQ(begun, k) << "round " << round << ": the child stopped saving";

        // The next start finds the save whole: nothing moved aside, no error, progress kept.
        tf::AssetRegistry::ResetAll();
        tf::HeadlessHost next;
        next.engine().SetSaveStore(std::make_unique<tf::FileSaveStore>(path));
        const auto& file = static_cast<const tf::FileSaveStore&>(next.engine().saveStore());
        MakeSaveManager(next.engine(), AddCounter);
        ASSERT_TRUE(file.movedAsidePath().empty()) << "round " << round << ": the save did not read back";
        ASSERT_EQ(ErrorLines(next.engine().log()), 0) << "round " << round;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            ASSERT_EQ(entry.path().filename().string().find("save.json.tmp-"), std::string::npos)
                << "round " << round << ": a temporary file the kill left is still there";
        const int counter = tf::AssetRegistry::Int(kCounter).Get();
        // The first save, then one raise per round of saving that was over before the kill.
        ASSERT_GE(counter, last + k) << "round " << round << ": progress was lost";
        const int coins = tf::AssetRegistry::Int(kTotalCoinsAsset).Get();
        // Saved one value at a time: the coins are of this round or a little behind, never torn.
        EXPECT_TRUE(coins % 10 == 0 && coins <= counter * 10) << "round " << round << ": " << coins;
        last = counter;
    }
}

} // namespace
} // namespace tenfold::savetest
