// A merge group: touching stacks of one colour found by one board scan, the seed first.
#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace tenfold {

class Container;

struct PossibleListData {
    std::vector<tf::Ref<Container>> P_Con_List;
    // Once started: transfers begun and not yet landed or refused, and final transfers landed.
    // A chain run that ends with none landed ends the group itself.
    int transfersRunning = 0;
    int finalLandings = 0;
    // The upward chain the group runs along, root first; its trees hang from these stacks.
    std::vector<tf::Ref<Container>> chain{};
};

} // namespace tenfold
