// The names every layer shares: scene build indices, and the shared values and signals that
// scenes, the HUD and the save manager hold in common (one asset per name).
#pragma once

namespace tenfold {

inline constexpr int kBootSceneIndex = 0;
inline constexpr const char* kBootSceneName = "Boot";
inline constexpr int kMapSceneIndex = 1;
inline constexpr const char* kMapSceneName = "Map";
inline constexpr int kGameSceneIndex = 2;
inline constexpr const char* kGameSceneName = "Game";

inline constexpr const char* kLevelNoAsset = "LevelNo";
inline constexpr const char* kLevelShowNoAsset = "LevelShowNo";
inline constexpr const char* kTotalCoinsAsset = "TotalCoins";
inline constexpr const char* kOnboardingStatusAsset = "OnboardingStatus";
inline constexpr const char* kShootShapeSignal = "ShootShape";
inline constexpr const char* kMergeCompleteSignal = "MergeComplete";
// The home status: 0 after a won level, 1 show the map settled, 2 otherwise.
inline constexpr const char* kHomeStatusAsset = "HomeStatus";
// A won level chosen on the map to play again (its number; 0 for none). Not saved: a replay in
// progress is resumed from the level record, which says it is one.
inline constexpr const char* kReplayLevelAsset = "ReplayLevel";

// Values a first start uses, before anything has been saved.
inline constexpr int kFirstLevelNo = 1;
inline constexpr int kDefaultHomeStatus = 2;

} // namespace tenfold
