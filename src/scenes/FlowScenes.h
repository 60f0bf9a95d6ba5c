// The scenes around play: the boot scene that routes the player and the level map, with the names
// of the shared values the scenes and the save manager hold in common.
#pragma once

#include "config/GameContent.h"
#include "game/GameScene.h"
#include "platform/core/Engine.h"

namespace tenfold {

inline constexpr int kBootSceneIndex = 0;
inline constexpr const char* kBootSceneName = "Boot";
inline constexpr int kMapSceneIndex = 1;
inline constexpr const char* kMapSceneName = "Map";

// The shared home status beside the game scene's values: 0 after a won level, 1 show the map
// settled, 2 otherwise.
inline constexpr const char* kHomeStatusAsset = "HomeStatus";

// Values a first start uses, before anything has been saved.
inline constexpr int kFirstLevelNo = 1;
inline constexpr int kDefaultHomeStatus = 2;

// Registers the boot scene (0) and the map (1); the content is copied once and shared by every
// load. The game scene (2) is registered by RegisterGameScenes.
void RegisterFlowScenes(tf::Engine& engine, const GameContent& content);

} // namespace tenfold
