// Assembles the game scene from content: camera, board controller with its drag input, dealer,
// stack holder and piece slots, the HUD with its panels, and the start of play.
#pragma once

#include "config/GameContent.h"
#include "platform/core/Engine.h"

namespace tenfold {

// Build index and name of the game scene.
inline constexpr int kGameSceneIndex = 2;
inline constexpr const char* kGameSceneName = "Game";

// Names of the shared values and signals the game scene wires; every scene naming them holds the
// same asset.
inline constexpr const char* kLevelNoAsset = "LevelNo";
inline constexpr const char* kLevelShowNoAsset = "LevelShowNo";
inline constexpr const char* kTotalCoinsAsset = "TotalCoins";
inline constexpr const char* kOnboardingStatusAsset = "OnboardingStatus";
inline constexpr const char* kShootShapeSignal = "ShootShape";
inline constexpr const char* kMergeCompleteSignal = "MergeComplete";

void BuildGameScene(tf::Engine& engine, const GameContent& content);
// Registers the game scene under its index and name; the content is copied once and shared by
// every load of the scene.
void RegisterGameScenes(tf::Engine& engine, const GameContent& content);

} // namespace tenfold
