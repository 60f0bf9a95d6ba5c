// The four board directions a stack looks in for neighbours.
#pragma once

#include <cstdint>

namespace tenfold {

enum class Direction : std::int32_t { Left = 0, Right = 1, Up = 2, Down = 3 };

} // namespace tenfold
