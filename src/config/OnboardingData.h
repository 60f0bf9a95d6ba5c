// One scripted tutorial piece: its shape and the colour and count of each of its stacks.
#pragma once

#include <vector>

#include "config/ContainerCoinData.h"
#include "config/PieceShape.h"

namespace tenfold {

struct OnboardingData {
    PieceShape ShapeToSpawn;
    std::vector<ContainerCoinData> CoinsData;
};

} // namespace tenfold
