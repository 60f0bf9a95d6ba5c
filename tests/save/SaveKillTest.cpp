// Killing the game at any moment while it saves leaves a save that reads back whole: a child
// process saves progress as fast as it can and is killed at a random moment, hundreds of times.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "SaveFixture.h"

namespace tenfold::savetest {
namespace {

constexpr const char* kCounter = "KillCounter";

void AddCounter(SaveManager& m) { m.datas.push_back({&tf::AssetRegistry::Int(kCounter), 0}); }

// The child: loads the save, saves once, reports ready, then keeps raising the counter (each
// change saved at once) until it is killed. Bounded, in case the parent is gone.
[[noreturn]] void SaveUntilKilled(const std::string& path, int readyFd)
{
    tf::AssetRegistry::ResetAll();
    tf::HeadlessHost host;
    host.engine().SetSaveStore(std::make_unique<tf::FileSaveStore>(path));
    MakeSaveManager(host.engine(), AddCounter);
    tf::SharedInt& counter = tf::AssetRegistry::Int(kCounter);
    tf::SharedInt& coins = tf::AssetRegistry::Int(kTotalCoinsAsset);
    counter.Set(counter.Get() + 1);
    const char byte = 1;
    if (::write(readyFd, &byte, 1) != 1) ::_exit(2);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        counter.Set(counter.Get() + 1);
        coins.Set(counter.Get() * 10);
    }
    ::_exit(0);
}

TEST(SaveKillTest, AKillAtAnyMomentOfSavingLeavesAReadableSave)
{
    TempFolder folder;
    const std::string path = folder / "save.json";
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayMicros(0, 1500);
    int last = 0;
    int advanced = 0;
    constexpr int kRounds = 300;
    for (int round = 0; round < kRounds; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            SaveUntilKilled(path, ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        const bool started = ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        if (started) ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(started) << "round " << round << ": the child never saved";

        // The next start finds the save whole: nothing moved aside, no error, progress kept.
        tf::AssetRegistry::ResetAll();
        tf::HeadlessHost next;
        next.engine().SetSaveStore(std::make_unique<tf::FileSaveStore>(path));
        const auto& file = static_cast<const tf::FileSaveStore&>(next.engine().saveStore());
        MakeSaveManager(next.engine(), AddCounter);
        ASSERT_TRUE(file.movedAsidePath().empty()) << "round " << round << ": the save did not read back";
        ASSERT_EQ(ErrorLines(next.engine().log()), 0) << "round " << round;
        const int counter = tf::AssetRegistry::Int(kCounter).Get();
        ASSERT_GE(counter, last + 1) << "round " << round << ": progress was lost";
        const int coins = tf::AssetRegistry::Int(kTotalCoinsAsset).Get();
        // Saved one value at a time: the coins are of this round or a little behind, never torn.
        EXPECT_TRUE(coins % 10 == 0 && coins <= counter * 10) << "round " << round << ": " << coins;
        advanced += counter > last + 1 ? 1 : 0;
        last = counter;
    }
    EXPECT_GT(advanced, kRounds / 4) << "most kills should land after some saves, while saving";
}

} // namespace
} // namespace tenfold::savetest
