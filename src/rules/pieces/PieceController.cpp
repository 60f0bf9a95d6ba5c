/*
 * Keeps a piece's stacks aimed at board columns and, on firing, hands them over to the board. The
 * centre stack's ray picks a cell, and the side columns take their targets from that cell's
 * coordinates, so the centre must be aimed before the sides. The preview path repeats its work
 * only when its key changes, while the firing path aims afresh, checks that all targets agree and
 * then moves the stacks.
 */
#include "rules/pieces/PieceController.h"

#include <algorithm>

#include "feel/GameHaptics.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "rules/board/CellBase.h"
#include "rules/board/ColumnData.h"
#include "rules/board/GridManager.h"
#include "rules/stacks/Container.h"

namespace tenfold {

namespace {
constexpr double kDiscardSeconds = 1.0;
} // namespace

// Passes the board on to the stacks already listed in allContainers; one added later has to be
// given it separately.
void PieceController::setGridManager(::tenfold::GridManager* gm)
{
    GridManager = gm;
    for (const tf::Ref<Container>& stack : allContainers)
        if (stack) stack->_GridManager = gm;
}

void PieceController::ShootSpecialRay()
{
    // Asked every frame while the piece waits or is dragged. What the preview lights and aims
    // follows from the cell the centre's ray meets and the board's make-up (claims, stacks, cells
    // and the pieces shown): while neither changed, what it lit and aimed stands as it is.
    Container* centre = CenterObject.get();
    const bool hit = centre && centre->AimAtColumn();
    if (previewKept_ && previewKey_ == PreviewKeyNow(hit)) return;
    if (hit) centre->LightLandingCell();
    LoadNullAlso();
    // Comes after LoadNullAlso, which darkens the previous side cells. If the centre moves from
    // column 2 to 1, the old left cell lies in the new centre column and would otherwise go dark
    // again.
    PreviewLandingCells();
    // Worked out again rather than reused, so that changes made by the lighting itself do not
    // force a repeat on the next frame.
    previewKey_ = PreviewKeyNow(hit);
    previewKept_ = true;
}

PieceController::PreviewKey PieceController::PreviewKeyNow(bool hit) const
{
    const Container* centre = CenterObject.get();
    // Values are matched to PreviewKey's fields by position, so both must keep the same order. The
    // pointers are only compared, never followed.
    return {centre,
            centre ? centre->TargetCellColumn.get() : nullptr,
            hit,
            tf::ChangeMarks::MakeUpCount(),
            tf::ColliderMarks::Count(),
            engine().DestroyedCount()};
}

void PieceController::PreviewLandingCells()
{
    for (const tf::Ref<CellBase>& cell : previewCells_)
        if (cell) cell->SetIndicator(false);
    previewCells_.clear();
    if (!GridManager || !CenterObject || !CenterObject->TargetCellColumn) return;
    const int centre = CenterObject->TargetCellColumn->_cellCoordinates.x;
    const auto preview = [&](const std::vector<tf::Ref<Container>>& column, int x) {
        if (column.empty() || x < 0 || static_cast<size_t>(x) >= GridManager->Allcolumns.size()) return;
        GridManager->Allcolumns[static_cast<size_t>(x)].LandingCells(column.size(), landing_);
        for (CellBase* cell : landing_) {
            cell->SetIndicator(true);
            previewCells_.emplace_back(cell);
        }
    };
    preview(col_2, centre);
    preview(col_1, centre - 1);
    preview(col_3, centre + 1);
}

// With stacks on both sides, a board 5 wide gives columns 1 to 3; a board 2 wide gives an empty
// list.
std::vector<int> PieceController::ReachableColumns(int columns) const
{
    std::vector<int> out;
    for (int c = 0; c < columns; ++c)
        if ((col_1.empty() || c >= 1) && (col_3.empty() || c + 1 < columns)) out.push_back(c);
    return out;
}

void PieceController::ShoorNormalRay()
{
    if (CenterObject) CenterObject->ShootRay();
    LoadNullAlso();
}

void PieceController::ShootShape()
{
    if (shot_) return;
    // Aim once more before anything changes, so that a refused shot leaves the piece as it was.
    ShoorNormalRay();
    if (!CanShoot()) {
        tf::GameLog().Error("Piece has no column to enter; the shot is refused");
        return;
    }
    haptic::Light();
    for (const tf::Ref<Container>& stack : allContainers)
        if (stack) stack->isDraggable = false;
    ShoorNormalRay();
    // The ray aims only the front centre stack, so those behind it copy its target before any
    // stack moves.
    for (size_t i = 1; i < col_2.size(); ++i)
        if (col_2[i]) col_2[i]->TargetCellColumn = CenterObject->TargetCellColumn;
    shot_ = true;
    for (const tf::Ref<Container>& stack : allContainers)
        if (stack) stack->MoveToColumn();
    if (GridManager) {
        std::vector<tf::Ref<Container>>& inPlay = GridManager->All_Containers_inPlayArea;
        for (const tf::Ref<Container>& stack : allContainers)
            if (stack && std::find(inPlay.begin(), inPlay.end(), stack) == inPlay.end()) inPlay.push_back(stack);
    }
    // The stacks were re-parented to the board's holder by MoveToColumn, so they stay.
    tf::Destroy(&gameObject(), kDiscardSeconds);
}

// Empty side columns pass, and null stacks are skipped. With the centre at column 0, a left stack
// would need column -1, so the shot is refused.
bool PieceController::CanShoot() const
{
    if (!GridManager || !CenterObject) return false;
    const CellBase* centre = CenterObject->TargetCellColumn.get();
    if (!centre || centre->isSourceCell) return false;
    const int x = centre->_cellCoordinates.x;
    const auto sideAgrees = [](const std::vector<tf::Ref<Container>>& column, int expectedX) {
        for (const tf::Ref<Container>& stack : column) {
            if (!stack) continue;
            const CellBase* target = stack->TargetCellColumn.get();
            if (!target || target->isSourceCell || target->_cellCoordinates.x != expectedX) return false;
        }
        return true;
    };
    return sideAgrees(col_1, x - 1) && sideAgrees(col_3, x + 1);
}

void PieceController::LoadNullAlso()
{
    if (!CenterObject || !CenterObject->TargetCellColumn || !GridManager) return;
    if (!col_1.empty()) AimSide(col_1, -1, LeftDummy);
    if (!col_3.empty()) AimSide(col_3, +1, RightDummy);
}

void PieceController::AimSide(const std::vector<tf::Ref<Container>>& column, int dx, tf::Ref<CellBase>& dummy)
{
    const GridCoordinate centre = CenterObject->TargetCellColumn->_cellCoordinates;
    const int x = centre.x + dx;
    CellBase* n = GridManager->GetCellByCoordinate({static_cast<float>(x), static_cast<float>(centre.y)});
    // Off the board the stacks keep their earlier target, whose column no longer fits the
    // centre's; CanShoot refuses the shot on that mismatch.
    if (!n) return;
    if (dummy) dummy->SetIndicator(false);
    CellBase* landing = nullptr;
    if (x >= 0 && static_cast<size_t>(x) < GridManager->Allcolumns.size())
        landing = GridManager->Allcolumns[static_cast<size_t>(x)].GetemptyCellDummy();
    if (landing) {
        landing->SetIndicator(true);
        dummy = landing;
    } else {
        // A full column lights nothing, but its stacks still aim at it and will queue there.
        dummy = n;
    }
    for (const tf::Ref<Container>& stack : column)
        if (stack) stack->TargetCellColumn = dummy;
}

} // namespace tenfold
