/*
 * Registers a builder for each of the two scenes, both working from one copy of the content.
 */
#include "scenes/FlowScenes.h"

#include <memory>

#include "config/LevelLoop.h"
#include "scenes/BootScene.h"
#include "scenes/MapScene.h"

namespace tenfold {

void RegisterFlowScenes(tf::Engine& engine, const GameContent& content)
{
    // Each builder holds a share of this copy, so the caller's content may go away before a scene
    // loads.
    auto shared = std::make_shared<const GameContent>(content);
    engine.RegisterScene(kBootSceneIndex, kBootSceneName, [shared](tf::Engine& e) {
        BuildBootScene(e, LevelCount(shared->Game), LoopLevelFrom(shared->Game));
    });
    engine.RegisterScene(kMapSceneIndex, kMapSceneName, [shared](tf::Engine& e) { BuildMapScene(e, shared->Game); });
}

} // namespace tenfold
