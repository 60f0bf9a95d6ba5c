// The boot decision, the covered scene transitions and the objects that live across scenes.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "rules/board/GridManager.h"

namespace tenfold::flowtest {
namespace {

// Drives the game from the boot scene and watches which scene loads, how often and when. Requests
// go through LevelLoader, and SceneContoller covers the screen, loads and uncovers; its isLoaded
// flag is true from the request until 0.15 s after the load, and requests made in that time are
// dropped. The load counters come from the scenes registered by Boot, so tests boot before they
// count. Later tests cover the objects kept across loads, the home status on leaving the app, and
// the debug key switch.
class SceneFlowTest : public FlowFixture {};

// The stored progress goes in; the scene and home status are what must come out. The name given in
// why becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct BootCase {
    const char* why;
    Stored stored;
    int scene;
    int homeStatus;
};

class BootDecisionTest : public FlowFixture, public ::testing::WithParamInterface<BootCase> {};

TEST_P(BootDecisionTest, OnlyAFinishedTutorialOnLevelTwoOrMoreGoesToTheMap)
{
    const BootCase& c = GetParam();
    Store(c.stored);
    Boot();
    ASSERT_TRUE(RunUntilArrived(c.scene));
    // Going to the game scene sets the home status to 2 whatever was stored, as with the 1 in the
    // level 3 case. Going to the map keeps the stored value, so a win saved as 0 is still
    // celebrated there.
    EXPECT_EQ(Int(kHomeStatusAsset).Get(), c.homeStatus);
    EXPECT_EQ(gameLoads + mapLoads, 1) << "one load, to the chosen scene";
    EXPECT_EQ(Int(kLevelNoAsset).Get(), c.stored.levelNo) << "the stored level came back";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BootDecisionTest,
    ::testing::Values(
        BootCase{"FirstLaunch", {.tutorialDone = false, .levelNo = 1, .homeStatus = 0}, kGameSceneIndex, 2},
        BootCase{"TutorialDoneLevelOne", {.tutorialDone = true, .levelNo = 1, .homeStatus = 0}, kGameSceneIndex, 2},
        BootCase{
            "TutorialNotDoneLevelThree", {.tutorialDone = false, .levelNo = 3, .homeStatus = 1}, kGameSceneIndex, 2},
        BootCase{"TutorialDoneLevelTwo", {.tutorialDone = true, .levelNo = 2, .homeStatus = 0}, kMapSceneIndex, 0},
        BootCase{
            "TutorialDoneLevelFourSettled", {.tutorialDone = true, .levelNo = 4, .homeStatus = 1}, kMapSceneIndex, 1}),
    [](const ::testing::TestParamInfo<BootCase>& p) { return std::string(p.param.why); });

TEST_F(SceneFlowTest, ATransitionCoversLoadsOnceCoveredAndUncoversAfterTheLoad)
{
    Boot();
    ASSERT_TRUE(RunUntilArrived(kGameSceneIndex));
    SceneContoller& controller = *SceneContoller::Instance();
    auto* overlay = engine().FindObject("Overlay")->GetComponent<tf::Image>();
    // A Ref turns false once its object is destroyed, which makes the old board's end a marker for
    // the moment of the load.
    const tf::Ref<GridManager> before(engine().FindObjectOfType<GridManager>());

    LevelLoader::Instance()->ReloadCurrentScene();
    EXPECT_TRUE(controller.isLoaded);
    EXPECT_TRUE(OverlayShown()) << "the overlay shows as soon as the covering starts";
    EXPECT_EQ(controller.GetSceneToLoad(), kGameSceneIndex);

    // Nothing is loaded while the screen is still being covered.
    host.RunUntil([&] { return overlay->alpha() > 0.9f; }, 1);
    EXPECT_TRUE(before) << "the old scene is still there while covering";
    ASSERT_TRUE(host.RunUntil([&] { return !before; }, 1));
    EXPECT_NEAR(overlay->alpha(), 1, 0.05f) << "the load happens behind a covered screen";
    // Taken on the frame that saw the old board go. The tolerance of 0.01 s below leaves room for
    // one frame of about 0.0083 s.
    const double loadedAt = engine().time();
    EXPECT_TRUE(controller.isLoaded);
    ASSERT_TRUE(host.RunUntil([&] { return !controller.isLoaded; }, 1));
    EXPECT_NEAR(engine().time() - loadedAt, 0.15, 0.01) << "a new request is possible 0.15 s after the load";
    // The flag clears before the overlay is gone, so uncovering needs its own wait. This is also
    // why TransitionIdle checks both.
    ASSERT_TRUE(host.RunUntil([&] { return !OverlayShown(); }, 1));
    EXPECT_NEAR(overlay->alpha(), 0, 1e-4f);
    EXPECT_NE(engine().FindObjectOfType<GridManager>(), nullptr) << "a fresh board";
    EXPECT_EQ(gameLoads, 2);
}

TEST_F(SceneFlowTest, RequestsDuringATransitionAreDroppedNotQueued)
{
    Boot();
    ASSERT_TRUE(RunUntilArrived(kGameSceneIndex));
    ASSERT_EQ(gameLoads, 1);
    LevelLoader& loader = *LevelLoader::Instance();

    // A double tap on Retry, then a map request while covering, then one during the 0.15 s wait.
    loader.ReloadCurrentScene();
    loader.ReloadCurrentScene();
    host.RunFor(0.1);
    loader.LoadMapScene();
    // Stops right after the reload, so the next map request falls inside the 0.15 s in which
    // isLoaded is still true.
    ASSERT_TRUE(host.RunUntil([&] { return gameLoads == 2; }, 1));
    loader.LoadMapScene();
    ASSERT_TRUE(RunUntilArrived(kGameSceneIndex));
    // Gives a request that had been queued instead of dropped the time to start and show up in the
    // counters.
    host.RunFor(1);
    EXPECT_EQ(gameLoads, 2) << "the retry reloaded the scene once";
    EXPECT_EQ(mapLoads, 0) << "requests made while the transition ran were dropped";

    // Once the transition is over the next request goes through.
    loader.LoadMapScene();
    ASSERT_TRUE(RunUntilArrived(kMapSceneIndex));
    EXPECT_EQ(mapLoads, 1);
}

TEST_F(SceneFlowTest, PersistentObjectsSurviveLoadsAndASecondSetRemovesItself)
{
    Store({.tutorialDone = true, .levelNo = 3, .homeStatus = 1});
    Boot();
    ASSERT_TRUE(RunUntilArrived(kMapSceneIndex));
    // These keep the identity of the first set, so the pointers returned by Instance() can be
    // compared after two more loads.
    const tf::Ref<LevelLoader> loader(LevelLoader::Instance());
    const tf::Ref<SceneContoller> controller(SceneContoller::Instance());
    const tf::Ref<SaveManager> saver(SaveManager::Instance());
    ASSERT_TRUE(loader && controller && saver);

    LevelLoader::Instance()->LoadGameLevel();
    ASSERT_TRUE(RunUntilArrived(kGameSceneIndex));
    // Loading the boot scene again brings a second of each; the first ones stay in charge.
    engine().LoadSceneNow(kBootSceneIndex);
    // Gives the second set a few frames to remove itself before the objects are counted.
    host.StepFrames(3);
    EXPECT_EQ(LevelLoader::Instance(), loader.get());
    EXPECT_EQ(SceneContoller::Instance(), controller.get());
    EXPECT_EQ(SaveManager::Instance(), saver.get());
    EXPECT_EQ(engine().FindObjectsOfType<LevelLoader>().size(), 1u);
    EXPECT_EQ(engine().FindObjectsOfType<SceneContoller>().size(), 1u);
    EXPECT_EQ(engine().FindObjectsOfType<SaveManager>().size(), 1u);
    EXPECT_EQ(engine().activeSceneIndex(), kBootSceneIndex) << "the second loader did not route again";
    EXPECT_EQ(gameLoads, 1);
}

TEST_F(SceneFlowTest, PausingResumingAndQuittingMarkTheHomeStatusAsNotAWin)
{
    Store({.tutorialDone = true, .levelNo = 2, .homeStatus = 0});
    Boot();
    ASSERT_TRUE(RunUntilArrived(kMapSceneIndex));
    tf::SharedInt& home = Int(kHomeStatusAsset);
    // The calls are held as member pointers so that one loop body checks them in turn.
    const struct {
        const char* what;
        void (tf::Engine::*call)();
    } events[] = {{"pause", &tf::Engine::Pause}, {"resume", &tf::Engine::Resume}, {"quit", &tf::Engine::Quit}};
    for (const auto& e : events) {
        // Back to the win value before each event; otherwise the 2 left by the previous one would
        // hide an event that does nothing.
        home.Set(0);
        (engine().*e.call)();
        EXPECT_EQ(home.Get(), 2) << e.what;
        // Reading the store shows that the value was written during the call, as no frame has run
        // since. A missing key would give -1 and fail.
        EXPECT_EQ(store().GetInt(SaveManager::KeyFor(kHomeStatusAsset), -1), 2) << e.what << " is saved at once";
    }
}

TEST_F(SceneFlowTest, DebugKeysFollowTheBuildUnlessSet)
{
#ifdef NDEBUG
    const bool byBuild = false;
#else
    const bool byBuild = true;
#endif
    // The environment variable can decide the setting too, so the build's default is checked only
    // when it is absent.
    if (!std::getenv("TENFOLD_DEBUG_KEYS")) {
        EXPECT_EQ(LevelLoader::DebugKeysEnabled(), byBuild);
    }
    // Starts with the opposite of the build's value, since setting the same value would prove
    // nothing.
    LevelLoader::SetDebugKeys(!byBuild);
    EXPECT_EQ(LevelLoader::DebugKeysEnabled(), !byBuild);
    // The switch is static, so the build's value is put back for later tests in the same process.
    LevelLoader::SetDebugKeys(byBuild);
    EXPECT_EQ(LevelLoader::DebugKeysEnabled(), byBuild);
}

} // namespace
} // namespace tenfold::flowtest
