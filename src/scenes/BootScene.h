// Assembles the boot scene: the objects that live across every scene (the save manager, the
// level loader, the scene controller with its transition overlay, the haptic front). The loader's
// start-up then routes the player to the map or into a level.
#pragma once

#include "platform/core/Engine.h"

namespace tenfold {

class SaveManager;
class SceneContoller;

// Seconds the overlay takes to cover, and to uncover, the screen.
inline constexpr float kCoverSeconds = 0.3f;
// The cover clip reports the screen covered a little after its fade has ended.
inline constexpr float kCoverClipSeconds = 0.35f;

// Counts that only ever go up by one per won level stay far below the top of an int.
inline constexpr int kMaxSavedCount = 1000000000;

// `levelCount` and `loopFrom` are the content's: a saved level number outside 1..levelCount is
// brought back into play (0 levels: only the lower bound holds).
void BuildBootScene(tf::Engine& engine, int levelCount = 0, int loopFrom = 1);

// The progress the save manager keeps: level number, coin total, shown level number and home
// status, and the tutorial flag, each with its first-start default and its sane range.
void ConfigureSavedProgress(SaveManager& manager, int levelCount = 0, int loopFrom = 1);

// The scene controller on its own overlay canvas. Started covered, the screen is black until the
// first scene has loaded.
SceneContoller* BuildSceneContoller(tf::Engine& engine, bool startCovered);

} // namespace tenfold
