// One coin colour: its id and the looks of its coins, trails and HUD picture.
#pragma once

#include <string>

#include "platform/core/Material.h"

namespace tenfold {

struct ColorData {
    int ColorNo = 0;
    tf::Material col_material;
    tf::Material TrailColor;
    std::string UiStackImage;
};

} // namespace tenfold
