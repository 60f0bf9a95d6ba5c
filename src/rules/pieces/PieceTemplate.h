// Turns a piece shape from content into the object template the dealer copies: a root with its
// PieceController and a copy of the stack template for every stack, laid out in its column.
#pragma once

#include "config/PieceShape.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace tenfold {

class GridManager;

class PieceTemplate {
public:
    // Spacing of the stacks inside a piece: one board column apart sideways, one row apart in
    // depth, so that each column of the piece lines up with a board column.
    struct Layout {
        float columnStep = 1.1f;
        float rowStep = 1.1f;
    };

    // The board, when given, narrows the shape's drag range so that the centre can only stand
    // in front of a column whose side neighbours the piece needs exist.
    static tf::Template Make(const PieceShape& shape, const tf::Template& stackTemplate, Layout layout,
                             tf::Ref<GridManager> board);

    // The shape's range narrowed to the board; the board's own range when the two do not meet.
    static tf::Vec2 ClampToBoard(tf::Vec2 range, const GridManager& board, bool hasLeft, bool hasRight,
                                 float rayOffsetX);

    PieceTemplate() = delete;
};

} // namespace tenfold
