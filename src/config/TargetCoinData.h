// A colour and a count: a level goal (stacks to complete) or a pre-placed stack (coins in it).
#pragma once

#include "config/ColorData.h"

namespace tenfold {

struct TargetCoinData {
    // A copy of the colour record, resolved when the content is loaded.
    ColorData CoinTypeNeeded;
    int Count = 0;
};

} // namespace tenfold
