// The state of one level icon on the map.
#pragma once

#include <cstdint>

namespace tenfold {

struct IconData {
    std::int32_t levelNo = 0;
    // A hard or very hard level: the icon wears a badge so the player sees it coming.
    bool isDevilImage = false;
    bool isCompleted = false;
    bool isCurrent = false;
};

} // namespace tenfold
