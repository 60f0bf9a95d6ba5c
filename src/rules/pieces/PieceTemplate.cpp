#include "rules/pieces/PieceTemplate.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "rules/board/CellBase.h"
#include "rules/board/GridManager.h"
#include "rules/pieces/PieceController.h"
#include "rules/stacks/Container.h"

namespace tenfold {

namespace {
// Index of a piece column in PieceShape::columns, and its side offset in board columns.
constexpr int kLeft = 0;
constexpr int kCentre = 1;
constexpr int kRight = 2;
} // namespace

tf::Template PieceTemplate::Make(const PieceShape& shape, const tf::Template& stackTemplate, Layout layout,
                                 tf::Ref<GridManager> board)
{
    tf::Template tpl;
    tpl.name = shape.name.empty() ? "Piece" : shape.name;
    tpl.build = [shape, stackTemplate, layout, board](tf::GameObject& root) {
        PieceController* piece = root.AddComponent<PieceController>();
        piece->Shape = shape;
        piece->NextOffset = shape.NextOffset;
        piece->MinMaxValue = shape.MinMaxValue;

        const auto addColumn = [&](int column, std::vector<tf::Ref<Container>>& list) {
            for (int depth = 0; depth < shape.columns[column]; ++depth) {
                tf::GameObject* obj = tf::Instantiate(stackTemplate, {}, {}, &root.transform());
                // Front to back: the first stack of a column stands nearest the board.
                obj->transform().SetLocalPosition({static_cast<float>(column - kCentre) * layout.columnStep, 0,
                                                   -static_cast<float>(depth) * layout.rowStep});
                Container* stack = obj->GetComponent<Container>();
                if (!stack) continue;
                stack->_pc = piece;
                list.push_back(stack);
                piece->allContainers.push_back(stack);
                tf::ChangeMarks::Note(); // the checkers' cue
            }
        };
        // Fired centre first, so the centre claims its landing cell before the side columns.
        addColumn(kCentre, piece->col_2);
        addColumn(kLeft, piece->col_1);
        addColumn(kRight, piece->col_3);
        if (!piece->col_2.empty()) piece->CenterObject = piece->col_2.front();

        if (const GridManager* gm = board.get()) {
            const float rayOffsetX = piece->CenterObject ? piece->CenterObject->RayOffset.x : 0.0f;
            piece->MinMaxValue =
                ClampToBoard(shape.MinMaxValue, *gm, !piece->col_1.empty(), !piece->col_3.empty(), rayOffsetX);
        }
    };
    return tpl;
}

tf::Vec2 PieceTemplate::ClampToBoard(tf::Vec2 range, const GridManager& board, bool hasLeft, bool hasRight,
                                     float rayOffsetX)
{
    const int lowColumn = hasLeft ? 1 : 0;
    const int highColumn = board.Column - 1 - (hasRight ? 1 : 0);
    if (lowColumn > highColumn) return range; // the board is too narrow; every release will be refused
    const CellBase* low = board.GetCellByCoordinate({static_cast<float>(lowColumn), 0});
    const CellBase* high = board.GetCellByCoordinate({static_cast<float>(highColumn), 0});
    if (!low || !high) return range;
    // The centre aims from its own position plus its ray offset, so that is what must stay in
    // front of the allowed columns.
    const float boardLow = low->transform().position().x - rayOffsetX;
    const float boardHigh = high->transform().position().x - rayOffsetX;
    const tf::Vec2 narrowed{std::max(range.x, std::min(boardLow, boardHigh)),
                            std::min(range.y, std::max(boardLow, boardHigh))};
    if (narrowed.x > narrowed.y) return {std::min(boardLow, boardHigh), std::max(boardLow, boardHigh)};
    return narrowed;
}

} // namespace tenfold
