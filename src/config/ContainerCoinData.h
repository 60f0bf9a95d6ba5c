// What one stack holds: a colour id and a coin count. Each stack owns exactly one.
#pragma once

namespace tenfold {

struct ContainerCoinData {
    int Coin_Color_Id = 0;
    int Coin_Amount = 0;
};

} // namespace tenfold
