// Assembles the level map: a scroll view of level icons under a bar with the coin total and the
// level number, and the Play button.
#pragma once

#include "config/GameData.h"
#include "platform/core/Engine.h"

namespace tenfold {

// Sprite and font names of the map's looks.
inline constexpr const char* kCompletedCircleSprite = "map/circle-completed";
inline constexpr const char* kCurrentCircleSprite = "map/circle-current";
inline constexpr const char* kLockedCircleSprite = "map/circle-locked";
inline constexpr const char* kCompletedFont = "map/font-completed";
inline constexpr const char* kCurrentFont = "map/font-current";
inline constexpr const char* kLockedFont = "map/font-locked";
inline constexpr const char* kHardBadgeSprite = "map/hard-badge";

void BuildMapScene(tf::Engine& engine, const GameData& game);

// One level icon: circle with its number and padlock, glow and confetti.
tf::Template MakeMapIconTemplate();

} // namespace tenfold
