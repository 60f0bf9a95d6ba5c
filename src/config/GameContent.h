// Everything the game reads from content/: the game record with its colours, piece templates and
// levels, the tutorial script and the game scene's values.
#pragma once

#include "config/GameData.h"
#include "config/GameSceneValues.h"
#include "config/PieceData.h"
#include "config/TextTable.h"

namespace tenfold {

// The files of a content folder, named in every fault they are blamed for.
inline constexpr const char* kGameFile = "game.json";
inline constexpr const char* kColorsFile = "colors.json";
inline constexpr const char* kPiecesFile = "pieces.json";
inline constexpr const char* kLevelsFile = "levels.json";
inline constexpr const char* kTutorialFile = "tutorial.json";
inline constexpr const char* kSceneFile = "game_scene.json";

// A target of this colour id takes completed stacks of any colour without a counter of their own.
inline constexpr int kAnyColor = -1;

struct GameContent {
    GameData Game;
    PieceData Tutorial;
    GameSceneValues Scene;
    TextTable Texts;
};

} // namespace tenfold
