// The board cells of one row, by column from 0.
#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace tenfold {

class CellBase;

struct RowData {
    std::vector<tf::Ref<CellBase>> allCellsin_Row;
};

} // namespace tenfold
