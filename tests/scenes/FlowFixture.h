// The three scenes registered in a headless engine over a memory store, booted the way the game
// starts: stored progress is put in the store first, as a previous run would have left it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/GameScene.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/core/Engine.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/services/Haptics.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"
#include "save/SaveManager.h"
#include "scenes/FlowScenes.h"
#include "scenes/LevelLoader.h"
#include "scenes/MapScene.h"
#include "scenes/SceneContoller.h"
#include "support/GameSceneFixture.h"

namespace tenfold::flowtest {

// The small game scene content of the other tests, with `levels` copies of its level.
inline GameContent FlowContent(int levels = 5, int loopFrom = 2)
{
    GameContent content = testing::MakeTestContent();
    const LevelData level = content.Game.All_Level_Targets.front();
    content.Game.All_Level_Targets.assign(static_cast<size_t>(levels), level);
    content.Game.Loop_Level_From = loopFrom;
    return content;
}

struct Stored {
    bool tutorialDone = false;
    int levelNo = 1;
    int homeStatus = 2;
    int coins = 0;
    int levelShowNo = 1;
};

class FlowFixture : public ::testing::Test {
protected:
    static constexpr std::uint64_t kSeed = 20240611;

    FlowFixture() { tf::AssetRegistry::ResetAll(); }

    tf::Engine& engine() { return host.engine(); }
    tf::Log& log() { return engine().log(); }
    tf::SaveStore& store() { return engine().saveStore(); }
    tf::SharedInt& Int(const char* name) { return tf::AssetRegistry::Int(name); }
    tf::SharedBool& Bool(const char* name) { return tf::AssetRegistry::Bool(name); }
    tf::LoggingHaptics& haptics() { return static_cast<tf::LoggingHaptics&>(engine().haptics()); }

    void Store(const Stored& s)
    {
        store().SetBool(SaveManager::KeyFor(kOnboardingStatusAsset), s.tutorialDone);
        store().SetInt(SaveManager::KeyFor(kLevelNoAsset), s.levelNo);
        store().SetInt(SaveManager::KeyFor(kHomeStatusAsset), s.homeStatus);
        store().SetInt(SaveManager::KeyFor(kTotalCoinsAsset), s.coins);
        store().SetInt(SaveManager::KeyFor(kLevelShowNoAsset), s.levelShowNo);
    }

    // Registers the scenes (the game scene counting its loads) and loads the boot scene.
    void Boot()
    {
        engine().random().Seed(kSeed);
        RegisterFlowScenes(engine(), content);
        const auto shared = std::make_shared<const GameContent>(content);
        engine().RegisterScene(kGameSceneIndex, kGameSceneName, [this, shared](tf::Engine& e) {
            ++gameLoads;
            BuildGameScene(e, *shared);
        });
        engine().RegisterScene(kMapSceneIndex, kMapSceneName, [this, shared](tf::Engine& e) {
            ++mapLoads;
            BuildMapScene(e, shared->Game);
        });
        engine().LoadSceneNow(kBootSceneIndex);
    }

    // Runs until the scene is active and its transition has finished uncovering.
    bool RunUntilArrived(int scene, double limit = 3)
    {
        return host.RunUntil([&] { return engine().activeSceneIndex() == scene && TransitionIdle(); }, limit);
    }

    bool TransitionIdle()
    {
        SceneContoller* c = SceneContoller::Instance();
        return c && !c->isLoaded && !OverlayShown();
    }

    bool OverlayShown()
    {
        SceneContoller* c = SceneContoller::Instance();
        tf::GameObject* overlay = engine().FindObject("Overlay");
        return c && overlay && overlay->activeSelf();
    }

    tf::HeadlessHost host{1.0f / 120.0f};
    GameContent content = FlowContent();
    int gameLoads = 0;
    int mapLoads = 0;
};

} // namespace tenfold::flowtest
