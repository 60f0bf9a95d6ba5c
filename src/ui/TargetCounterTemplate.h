// The HUD target counter template: a colour picture with the remaining count over it and a tick
// shown once the target is met.
#pragma once

#include "platform/core/Engine.h"

namespace tenfold {

tf::Template MakeTargetCounterTemplate();

} // namespace tenfold
