// Sits on the transition overlay; its cover animation calls LoadImmediate once the screen is
// covered, which loads the requested scene and uncovers the screen shortly after.
#pragma once

#include "platform/core/Component.h"
#include "platform/routines/Routine.h"

namespace tenfold {

class FadeFunctionScript : public tf::Component {
public:
    // Seconds between the load and the uncovering.
    static constexpr double kUncoverDelay = 0.15;

    void LoadImmediate();

private:
    tf::Routine UncoverAfterLoad();
};

} // namespace tenfold
