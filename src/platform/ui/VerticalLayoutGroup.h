// Lays its children out in a column, top to bottom.
#pragma once

#include "platform/ui/LayoutGroup.h"

namespace tf {

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(true) {}
};

} // namespace tf
