// Lays its children out in a row, left to right.
#pragma once

#include "platform/ui/LayoutGroup.h"

namespace tf {

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(false) {}
};

} // namespace tf
