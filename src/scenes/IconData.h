// The state of one level icon on the map.
#pragma once

#include <cstdint>

namespace tenfold {

struct IconData {
    std::int32_t levelNo = 0;
    bool isDevilImage = false;
    // A hard or very hard level: the icon wears a "HARD" badge so the player sees it coming.
    bool isHardBadge = false;
    bool isCompleted = false;
    bool isCurrent = false;
};

} // namespace tenfold
