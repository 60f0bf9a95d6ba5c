// The tutorial script: the two scripted pieces and the stacks on the board when it starts.
#pragma once

#include <string>
#include <vector>

#include "config/OnboardingData.h"
#include "config/PreBoardData.h"

namespace tenfold {

struct PieceData {
    std::vector<OnboardingData> AllShapes;
    std::vector<PreBoardData> AllPreBoardDatas;
    // The tutorial's words and the column its first hint marks for the first piece (-1: none).
    std::string DropHint;
    std::string TargetsHint;
    std::string ContinueLabel;
    int DropColumn = -1;
};

} // namespace tenfold
