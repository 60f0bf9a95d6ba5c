// One level: its piece allowance, reward, goals, dealt colours and pre-placed stacks.
#pragma once

#include <vector>

#include "config/Difficulty.h"
#include "config/PreBoardData.h"
#include "config/ProbilityOfColors.h"
#include "config/Stars.h"
#include "config/TargetCoinData.h"

namespace tenfold {

struct LevelData {
    int Total_No_Puzzles_Allowed = 0;
    int Reward_Amound = 100;
    std::vector<TargetCoinData> TargetCoins;
    std::vector<ProbilityOfColors> AllowedColors;
    std::vector<PreBoardData> AllPreBoardDatas;
    Difficulty difficulty = Difficulty::Unset;
    // Shots the player may take back in this level; content may give another count.
    static constexpr int kDefaultUndos = 3;
    int Undos = kDefaultUndos;
    // Hints the player may ask for in this level; content may give another count.
    static constexpr int kDefaultHints = 1;
    int Hints = kDefaultHints;
    // Pieces left at the win that earn two and three stars; set by the balance tool.
    StarThresholds stars = {};
};

} // namespace tenfold
