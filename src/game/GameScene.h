// Assembles the game scene from content: camera, board controller with its drag input, dealer,
// stack holder and piece slots, the HUD with its panels, and the start of play.
#pragma once

#include <functional>
#include <memory>

#include "config/AssetNames.h"
#include "config/GameContent.h"
#include "platform/core/Engine.h"

namespace tenfold {

class CoinSpawner;
class GridManager;
class InputControl;
class LevelKeeper;

// Called at the end of every game scene's construction: the tools add their per-frame checks
// here, so that the game itself links none of them.
using GameSceneHook = std::function<void(tf::Engine&, GridManager&)>;
void SetGameSceneHook(GameSceneHook hook);

void BuildGameScene(tf::Engine& engine, const GameContent& content);
void BuildGameScene(tf::Engine& engine, const std::shared_ptr<const GameContent>& content);

// The board and what plays on it: the board controller with its drag input, the dealer and the
// piece slots. For play it keeps the level and sounds the shots; without, it is the rules alone
// (no camera, HUD or feel), as the hint search builds it in an engine of its own.
struct BoardParts {
    GridManager* grid = nullptr;
    InputControl* input = nullptr;
    CoinSpawner* dealer = nullptr;
    LevelKeeper* keeper = nullptr;
    tf::Transform* nextHold = nullptr;
};
BoardParts BuildBoard(tf::Engine& engine, const GameContent& content, bool forPlay);
// Registers the game scene under its index and name; the content is copied once and shared by
// every load of the scene.
void RegisterGameScenes(tf::Engine& engine, const GameContent& content);

} // namespace tenfold
