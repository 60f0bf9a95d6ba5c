// The scenes around play: the boot scene that routes the player and the level map.
#pragma once

#include "config/AssetNames.h"
#include "config/GameContent.h"
#include "platform/core/Engine.h"

namespace tenfold {

// Registers the boot scene (0) and the map (1); the content is copied once and shared by every
// load. The game scene (2) is registered by RegisterGameScenes.
void RegisterFlowScenes(tf::Engine& engine, const GameContent& content);

} // namespace tenfold
