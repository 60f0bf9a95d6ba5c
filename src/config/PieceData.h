// The tutorial script: the two scripted pieces and the stacks on the board when it starts.
#pragma once

#include <vector>

#include "config/OnboardingData.h"
#include "config/PreBoardData.h"

namespace tenfold {

struct PieceData {
    std::vector<OnboardingData> AllShapes;
    std::vector<PreBoardData> AllPreBoardDatas;
};

} // namespace tenfold
