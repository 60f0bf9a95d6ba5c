// A merge group: touching stacks of one colour found by one board scan, the seed first.
#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace tenfold {

class Container;

struct PossibleListData {
    std::vector<tf::Ref<Container>> P_Con_List;
};

} // namespace tenfold
