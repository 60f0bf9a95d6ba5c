// Kinds of board cell. Declared for content; play does not distinguish them yet.
#pragma once

namespace tenfold {

enum class CellType : int { Locked = 0, Active = 1 };

} // namespace tenfold
