// The look of a surface as the game sets it: a colour and, for coins, a symbol drawn on the top
// face so that colours are told apart by more than hue.
#pragma once

#include <string>

namespace tf {

struct Material {
    std::string name;
    float r = 1, g = 1, b = 1, a = 1;
    std::string symbol;
};

} // namespace tf
