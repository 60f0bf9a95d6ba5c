// Saves coalesced: a burst of changes within a frame (a reward counting up coin by coin) is one
// write at the end of that frame; pausing and quitting write what is pending; a kill at any moment
// still leaves the old save or the new one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "SaveFixture.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/Component.h"

namespace tenfold::savetest {
namespace {

// Raises the coins `perFrame` times in each of its per-frame steps, as a count-up would.
class CountUp : public tf::Component {
public:
    int perFrame = 0;
    void OnUpdate() override
    {
        tf::SharedInt& coins = tf::AssetRegistry::Int(kTotalCoinsAsset);
        for (int i = 0; i < perFrame; ++i) coins.Set(coins.Get() + 1);
    }
};

TEST(CoalescedSaveTest, EachFrameThatChangedTheStoreIsOneWriteAtItsEnd)
{
    tf::AssetRegistry::ResetAll();
    tf::HeadlessHost host;
    auto memory = std::make_unique<tf::MemorySaveStore>();
    tf::MemorySaveStore& store = *memory;
    store.saveAtEndOfFrame = true;
    host.engine().SetSaveStore(std::move(memory));
    MakeSaveManager(host.engine());
    CountUp* counter = host.engine().CreateWithComponent<CountUp>("CountUp");
    host.Step();
    const int before = store.saveCount;

    struct Case {
        int perFrame;
        int frames;
        int writes;
    };
    const Case cases[] = {{50, 1, 1}, {1, 3, 3}, {0, 4, 0}, {100, 2, 2}};
    int coins = tf::AssetRegistry::Int(kTotalCoinsAsset).Get();
    int writes = before;
    for (const Case& c : cases) {
        counter->perFrame = c.perFrame;
        host.StepFrames(c.frames);
        writes += c.writes;
        coins += c.perFrame * c.frames;
        EXPECT_EQ(store.saveCount, writes) << c.perFrame << " changes a frame for " << c.frames << " frames";
        EXPECT_EQ(store.GetInt(SaveManager::KeyFor(kTotalCoinsAsset), -1), coins);
    }

    // Changes made outside a frame are written when the game pauses or quits.
    counter->perFrame = 0;
    tf::AssetRegistry::Int(kTotalCoinsAsset).Set(7);
    host.engine().Pause();
    EXPECT_EQ(store.saveCount, ++writes);
    host.engine().Resume();
    tf::AssetRegistry::Int(kTotalCoinsAsset).Set(8);
    host.engine().Quit();
    EXPECT_EQ(store.saveCount, ++writes);
    host.engine().Quit();
    EXPECT_EQ(store.saveCount, writes) << "nothing new to write";
}

TEST(CoalescedSaveTest, TheFileHoldsTheFrameEndValuesAndNothingBefore)
{
    TempFolder folder;
    const std::string path = folder / "save.json";
    tf::AssetRegistry::ResetAll();
    {
        tf::HeadlessHost host;
        auto file = std::make_unique<tf::FileSaveStore>(path, false);
        file->saveAtEndOfFrame = true;
        host.engine().SetSaveStore(std::move(file));
        MakeSaveManager(host.engine());
        host.Step();
        const std::string atStart = ReadFile(path);
        CountUp* counter = host.engine().CreateWithComponent<CountUp>("CountUp");
        counter->perFrame = 25;
        // Within the frame the file is as it was; the next frame's end writes the whole burst.
        tf::AssetRegistry::Int(kTotalCoinsAsset).Set(1000);
        EXPECT_EQ(ReadFile(path), atStart);
        host.Step();
        counter->perFrame = 0;
        tf::AssetRegistry::Int(kTotalCoinsAsset).Set(2000); // pending when the engine goes
    }
    tf::AssetRegistry::ResetAll();
    tf::HeadlessHost next;
    next.engine().SetSaveStore(std::make_unique<tf::FileSaveStore>(path));
    MakeSaveManager(next.engine());
    EXPECT_EQ(tf::AssetRegistry::Int(kTotalCoinsAsset).Get(), 2000) << "shutting down wrote the pending change";
    EXPECT_EQ(ErrorLines(next.engine().log()), 0);
}

// The child: counts up frame after frame, each frame's changes saved at its end, until killed.
[[noreturn]] void CountUntilKilled(const std::string& path, int readyFd)
{
    tf::AssetRegistry::ResetAll();
    tf::HeadlessHost host;
    auto file = std::make_unique<tf::FileSaveStore>(path, false);
    file->saveAtEndOfFrame = true;
    host.engine().SetSaveStore(std::move(file));
    MakeSaveManager(host.engine());
    tf::SharedInt& coins = tf::AssetRegistry::Int(kTotalCoinsAsset);
    coins.Set(coins.Get() + 10);
    host.Step();
    const char byte = 1;
    if (::write(readyFd, &byte, 1) != 1) ::_exit(2);
    for (int frame = 0; frame < 2000000; ++frame) {
        for (int i = 0; i < 10; ++i) coins.Set(coins.Get() + 1); // ten coins a frame: one write
        host.Step();
    }
    ::_exit(0);
}

TEST(CoalescedSaveTest, AKillAtAnyMomentLeavesTheOldOrTheNewSave)
{
    TempFolder folder;
    const std::string path = folder / "save.json";
    std::mt19937 rng(20261224);
    std::uniform_int_distribution<int> delayMicros(0, 1500);
    int last = 0;
    for (int round = 0; round < 60; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            CountUntilKilled(path, ready[1]);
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

        tf::AssetRegistry::ResetAll();
        tf::HeadlessHost next;
        next.engine().SetSaveStore(std::make_unique<tf::FileSaveStore>(path));
        const auto& file = static_cast<const tf::FileSaveStore&>(next.engine().saveStore());
        MakeSaveManager(next.engine());
        ASSERT_TRUE(file.movedAsidePath().empty()) << "round " << round << ": the save did not read back";
        ASSERT_EQ(ErrorLines(next.engine().log()), 0) << "round " << round;
        const int coins = tf::AssetRegistry::Int(kTotalCoinsAsset).Get();
        // Whole frames only: a save never holds part of a frame's ten coins.
        EXPECT_EQ(coins % 10, 0) << "round " << round << ": " << coins;
        ASSERT_GE(coins, last + 10) << "round " << round << ": progress was lost";
        last = coins;
    }
}

} // namespace
} // namespace tenfold::savetest
