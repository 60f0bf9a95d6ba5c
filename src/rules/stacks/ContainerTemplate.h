// The stack template: the Container with its coin anchor, forward indicator, hidden visual,
// flight trail and arrival sparks.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace tenfold {

struct ContainerTemplateValues {
    bool useForwardIndicators = true;
    // From the stack's position to the origin of its column ray: a little above the board
    // plane, where the cells' boxes are.
    tf::Vec3 RayOffset{0, 0.1f, 0};
};

tf::Template MakeContainerTemplate(const ContainerTemplateValues& values = {});

} // namespace tenfold
