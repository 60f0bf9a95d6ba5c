// A piece template as content describes it: for each of the piece's three columns (left,
// centre, right), how many stacks stand in it, front to back, plus the piece's own tuning.
// The pieces folder turns it into the object template that is dealt.
#pragma once

#include <string>

#include "platform/core/Math.h"

namespace tenfold {

struct PieceShape {
    std::string name;
    // Stacks per column; index 0 left (col_1), 1 centre (col_2), 2 right (col_3). The centre
    // column always holds at least one stack.
    int columns[3] = {0, 1, 0};
    // Added to the next-piece position when the piece is shown as the next piece.
    tf::Vec3 NextOffset{};
    // Lowest and highest world x the piece may be dragged to (clamped to the board when built).
    // The default spans the column centres of the default board, so every column can be reached.
    tf::Vec2 MinMaxValue{-2.5f, 3.0f};

    int StackCount() const { return columns[0] + columns[1] + columns[2]; }
};

} // namespace tenfold
