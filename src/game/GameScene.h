// Assembles the game scene from content: camera, board controller with its drag input, dealer,
// stack holder and piece slots, the HUD with its panels, and the start of play.
#pragma once

#include <functional>

#include "config/AssetNames.h"
#include "config/GameContent.h"
#include "platform/core/Engine.h"

namespace tenfold {

class GridManager;

// Called at the end of every game scene's construction: the tools add their per-frame checks
// here, so that the game itself links none of them.
using GameSceneHook = std::function<void(tf::Engine&, GridManager&)>;
void SetGameSceneHook(GameSceneHook hook);

void BuildGameScene(tf::Engine& engine, const GameContent& content);
// Registers the game scene under its index and name; the content is copied once and shared by
// every load of the scene.
void RegisterGameScenes(tf::Engine& engine, const GameContent& content);

} // namespace tenfold
