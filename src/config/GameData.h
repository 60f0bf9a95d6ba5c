// The game's tuning, colours, piece shapes and levels. Read-only at run time.
#pragma once

#include <vector>

#include "config/ColorData.h"
#include "config/LevelData.h"
#include "config/PieceShape.h"

namespace tenfold {

struct GameData {
    float MoveSpeed = 25;
    float SnapSpeed = 10;
    float SnapThreshold = 0.075f;
    float CoinHeightgap = 0.35f;
    float JumpOffsetY = 5;
    int RewardForEachMerge = 10;
    int Loop_Level_From = 5;
    int PlayOnCostForGridFail = 100;
    int PlayOnCostForPieceFail = 500;
    std::vector<ColorData> AllColorData;
    std::vector<PieceShape> AllShapesUsed;
    std::vector<LevelData> All_Level_Targets;
};

} // namespace tenfold
