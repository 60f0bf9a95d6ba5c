// A colour dealt in a level and its dealing weight.
#pragma once

#include "config/ColorData.h"

namespace tenfold {

struct ProbilityOfColors {
    ::tenfold::ColorData ColorData;
    float prob = 0;
};

} // namespace tenfold
