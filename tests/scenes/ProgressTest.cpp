// Progress across a relaunch: a first level won, the app quit and started again from the boot
// scene, the save file in between. The win panel's Next is stood in for by what it does once its
// coin animation is over: the coins added, then the level advance (looping past the last level).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "FlowFixture.h"
#include "platform/core/ParticleEffect.h"
#include "platform/services/FileSaveStore.h"
#include "platform/ui/Text.h"
#include "rules/board/GridManager.h"
#include "scenes/MapIcon.h"
#include "scenes/MapManager.h"

namespace tenfold::flowtest {
namespace {

// One run of the app: an engine over the save file, the three scenes, started from the boot scene.
class App {
public:
    App(const std::string& savePath, const GameContent& content)
    {
        engine().SetSaveStore(std::make_unique<tf::FileSaveStore>(savePath));
        RegisterFlowScenes(engine(), content);
        RegisterGameScenes(engine(), content);
    }

    tf::Engine& engine() { return host.engine(); }
    void Boot() { engine().LoadSceneNow(kBootSceneIndex); }
    bool RunUntilArrived(int scene)
    {
        return host.RunUntil(
            [&] {
                const SceneContoller* c = SceneContoller::Instance();
                return engine().activeSceneIndex() == scene && c && !c->isLoaded;
            },
            3);
    }
    MapManager& map() { return *engine().FindObjectOfType<MapManager>(); }

    tf::HeadlessHost host;
};

tf::SharedInt& Int(const char* name) { return tf::AssetRegistry::Int(name); }
tf::SharedBool& Bool(const char* name) { return tf::AssetRegistry::Bool(name); }

// What the win panel's Next does once its coin animation is over.
void WinLevel(tf::Engine& e)
{
    GridManager& gm = *e.FindObjectOfType<GridManager>();
    Int(kTotalCoinsAsset)
        .Set(Int(kTotalCoinsAsset).Get() + gm.Puzzles_remaining + gm.CurrentLevelTargetData.Reward_Amound);
    gm.LevelCompleted();
}

class ProgressTest : public ::testing::Test {
protected:
    ProgressTest()
    {
        tf::AssetRegistry::ResetAll();
        std::string tmpl = (std::filesystem::path(::testing::TempDir()) / "tenfold-progress-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) ADD_FAILURE() << "cannot make a temporary folder";
        folder = tmpl;
    }
    ~ProgressTest() override
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::string SavePath() const { return (folder / "save.json").string(); }
    // A new process: shared values back to their first values, a fresh app on the same file.
    std::unique_ptr<App> Launch()
    {
        tf::AssetRegistry::ResetAll();
        return std::make_unique<App>(SavePath(), content);
    }

    std::filesystem::path folder;
    GameContent content = FlowContent();
};

TEST_F(ProgressTest, WinningLevelOneThenRelaunchingOpensTheMapOnLevelTwoWithTheCoins)
{
    auto app = Launch();
    app->Boot();
    ASSERT_TRUE(app->RunUntilArrived(kGameSceneIndex)) << "a first launch goes straight into level 1";
    Bool(kOnboardingStatusAsset).Set(true); // the tutorial's continue button
    const GridManager& gm = *app->engine().FindObjectOfType<GridManager>();
    const int reward = gm.Puzzles_remaining + gm.CurrentLevelTargetData.Reward_Amound;
    WinLevel(app->engine());
    ASSERT_TRUE(app->RunUntilArrived(kMapSceneIndex));
    app->host.RunFor(2);
    EXPECT_EQ(app->map().GetLastCompletedICon()->LevelNo, 1);
    EXPECT_EQ(app->map().GetCurrentICon()->look(), "current");
    EXPECT_EQ(app->map().GetCurrentICon()->ConfettiEffect->playCount, 1) << "arrived from a win";
    EXPECT_EQ(app->map().CoinsText->text, std::to_string(reward));
    app->engine().Quit();
    app.reset();

    app = Launch();
    app->Boot();
    ASSERT_TRUE(app->RunUntilArrived(kMapSceneIndex));
    app->host.RunFor(2);
    EXPECT_EQ(Int(kLevelNoAsset).Get(), 2);
    EXPECT_EQ(Int(kLevelShowNoAsset).Get(), 2);
    EXPECT_EQ(Int(kTotalCoinsAsset).Get(), reward);
    EXPECT_TRUE(Bool(kOnboardingStatusAsset).Get());
    EXPECT_EQ(Int(kHomeStatusAsset).Get(), 2) << "the quit was saved";
    MapManager& map = app->map();
    EXPECT_EQ(map.GetCurrentICon()->LevelNo, 2);
    EXPECT_EQ(map.GetCurrentICon()->look(), "current");
    EXPECT_EQ(map.GetCurrentICon()->ConfettiEffect->playCount, 0) << "not arrived from a win this time";
    EXPECT_EQ(map.CoinsText->text, std::to_string(reward));
}

TEST_F(ProgressTest, WinningTheLastLevelLoopsBackAndTheMapKeepsCounting)
{
    content = FlowContent(3, 2);
    auto app = Launch();
    tf::SaveStore& store = app->engine().saveStore();
    store.SetBool("DataOnboardingStatus", true);
    store.SetInt("DataLevelNo", 3);
    store.SetInt("DataLevelShowNo", 3);
    app->Boot();
    ASSERT_TRUE(app->RunUntilArrived(kMapSceneIndex));
    LevelLoader::Instance()->LoadGameLevel();
    ASSERT_TRUE(app->RunUntilArrived(kGameSceneIndex));
    WinLevel(app->engine());
    ASSERT_TRUE(app->RunUntilArrived(kMapSceneIndex));
    EXPECT_EQ(Int(kLevelNoAsset).Get(), 2) << "looped back to Loop_Level_From";
    EXPECT_EQ(Int(kLevelShowNoAsset).Get(), 4);
    app->host.Step();
    MapManager& map = app->map();
    EXPECT_EQ(map.LevelNoText->text, "Level 4");
    EXPECT_EQ(map.IconsList.size(), 11u) << "levels 1 to 3, then four runs of levels 2 and 3";
    EXPECT_EQ(map.GetCurrentICon()->LevelNo, 4) << "the icon agrees with the bar";
    app->host.RunFor(2);
    for (const tf::Ref<MapIcon>& icon : map.IconsList) {
        const int n = icon->LevelNo;
        EXPECT_EQ(icon->look(), n < 4 ? "completed" : (n == 4 ? "current" : "locked")) << "icon " << n;
    }
    tf::FileSaveStore reread(SavePath());
    EXPECT_EQ(reread.GetInt("DataLevelNo", -1), 2);
    EXPECT_EQ(reread.GetInt("DataLevelShowNo", -1), 4);
    EXPECT_EQ(reread.GetInt("DataHomeStatus", -1), 0);
}

} // namespace
} // namespace tenfold::flowtest
