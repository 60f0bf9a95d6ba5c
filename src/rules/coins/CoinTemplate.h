// The coin template: a coin mesh whose material gives the colour and whose top face carries the
// count label, a trail spawn point, and the two trail templates its flights use.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace tenfold {

struct CoinTemplateValues {
    // The disc's size; its height is about one coin gap.
    tf::Vec3 scale{0.8f, 0.3f, 0.8f};
    // Where trails start, relative to the coin.
    tf::Vec3 trailSpawnOffset{0, 0.1f, 0};
};

// A trail object: a trail renderer whose first child carries the sparks particle effect.
tf::Template MakeTrailTemplate(const char* name, float trailTime);
tf::Template MakeCoinTemplate(const CoinTemplateValues& values = {});

} // namespace tenfold
