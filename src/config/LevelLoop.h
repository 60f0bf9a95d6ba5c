// The order levels are played in: level 1 to the last, then the run from Loop_Level_From (a level
// number counted from 1) to the last, over and over. The level loop and the level map both read
// the order from here, so they agree on what a number means.
#pragma once

#include <algorithm>

#include "config/GameData.h"

namespace tenfold {

inline int LevelCount(const GameData& game) { return static_cast<int>(game.All_Level_Targets.size()); }

// The first level of the looped run; content outside the level list loops on the last level.
inline int LoopLevelFrom(const GameData& game)
{
    return std::clamp(game.Loop_Level_From, 1, std::max(1, LevelCount(game)));
}

// Levels in one looped run.
inline int LoopedRunLength(const GameData& game) { return std::max(0, LevelCount(game) - LoopLevelFrom(game) + 1); }

// The level played after `levelNo` is won.
inline int LevelAfter(const GameData& game, int levelNo)
{
    return levelNo >= LevelCount(game) ? LoopLevelFrom(game) : levelNo + 1;
}

// The level number played at `position` (counted from 1) in the order above.
inline int LevelPlayedAt(const GameData& game, int position)
{
    const int levels = LevelCount(game);
    const int run = LoopedRunLength(game);
    if (position <= levels || run == 0) return position;
    return LoopLevelFrom(game) + (position - levels - 1) % run;
}

} // namespace tenfold
