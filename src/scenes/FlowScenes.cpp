#include "scenes/FlowScenes.h"

#include <memory>

#include "scenes/BootScene.h"
#include "scenes/MapScene.h"

namespace tenfold {

void RegisterFlowScenes(tf::Engine& engine, const GameContent& content)
{
    auto shared = std::make_shared<const GameContent>(content);
    engine.RegisterScene(kBootSceneIndex, kBootSceneName, [shared](tf::Engine& e) {
        BuildBootScene(e, static_cast<int>(shared->Game.All_Level_Targets.size()), shared->Game.Loop_Level_From);
    });
    engine.RegisterScene(kMapSceneIndex, kMapSceneName, [shared](tf::Engine& e) { BuildMapScene(e, shared->Game); });
}

} // namespace tenfold
