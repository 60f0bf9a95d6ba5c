// A stack that stands on the board when a level (or the tutorial) starts.
#pragma once

#include "config/TargetCoinData.h"

namespace tenfold {

struct GridCoordinate {
    int x = 0;
    int y = 0;
    bool operator==(const GridCoordinate&) const = default;
};

struct PreBoardData {
    ::tenfold::GridCoordinate GridCoordinate;
    TargetCoinData CoinData;
};

} // namespace tenfold
