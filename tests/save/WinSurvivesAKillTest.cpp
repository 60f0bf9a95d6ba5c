// A won level is never lost to a kill: a child process plays a level from the boot scene on a
// save file and is killed while the win panel shows, before Next is pressed. The next launch has
// the level advanced and the whole reward paid, and does not continue the won level.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "SaveFixture.h"
#include "support/ShippedContent.h"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"
#include "ui/CanvasManager.h"
#include "ui/PanelControl.h"

namespace tenfold::savetest {
namespace {

using nlohmann::json;

// The child: plays on the save until the win panel is open, says so with one byte, then waits to
// be killed.
[[noreturn]] void PlayUntilTheWinShows(const std::string& path, int fd)
{
    ::signal(SIGPIPE, SIG_DFL);
    Scenario s;
    std::vector<std::string> errors;
    Scenario::Parse(json{{"start", "boot"}, {"policy", "greedy"}, {"seed", 7}, {"buttons", {"play"}}},
                    testing::Shipped(), s, errors);
    s.savePath = path;
    ScenarioRunner runner(testing::Shipped());
    runner.onFrame = [fd](tf::Engine& engine) {
        for (const CanvasManager* hud : engine.FindObjectsOfType<CanvasManager>())
            if (hud->Winpanel && hud->Winpanel->is_PanelActive) {
                const char byte = 1;
                if (::write(fd, &byte, 1) != 1) ::_exit(0);
                for (;;) ::pause();
            }
    };
    runner.Run(s);
    ::_exit(0); // the level was not won: the parent sees no byte
}

TEST(WinSurvivesAKillTest, AKillBeforeNextKeepsTheWholeWin)
{
    TempFolder folder;
    const std::string path = folder / "save.json";
    {
        tf::FileSaveStore store(path, false);
        store.SetInt("DataLevelNo", 3);
        store.SetInt("DataLevelShowNo", 3);
        store.SetInt("DataTotalCoins", 20);
        store.SetBool("DataOnboardingStatus", true);
        ASSERT_TRUE(store.Save());
    }
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(pipeFds[0]);
        PlayUntilTheWinShows(path, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    char byte = 0;
    const bool winShown = ::read(pipeFds[0], &byte, 1) == 1;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(pipeFds[0]);
    ASSERT_TRUE(winShown) << "the child never reached the win panel";

    tf::AssetRegistry::ResetAll();
    tf::HeadlessHost next;
    next.engine().SetSaveStore(std::make_unique<tf::FileSaveStore>(path));
    MakeSaveManager(next.engine());
    EXPECT_EQ(tf::AssetRegistry::Int(kLevelNoAsset).Get(), 4) << "the won level advanced";
    EXPECT_GT(tf::AssetRegistry::Int(kTotalCoinsAsset).Get(),
              20 + testing::Shipped().Game.All_Level_Targets[2].Reward_Amound - 1)
        << "the reward was paid";
    EXPECT_FALSE(next.engine().saveStore().HasKey("BoardItemSave")) << "a won level is not continued";
}

} // namespace
} // namespace tenfold::savetest
