/*
 * Tracks a board cell from claim to release. isPosLocked marks the claim, itemAdded the stack's
 * arrival through AddItem, and RemoveItem drops both, then hands the cell to the first stack in
 * the queue. InitializeCell has to come before OnStart, which uses the manager and coordinates to
 * link neighbours and join the column. Source cells stay out of all this.
 */
#include "rules/board/CellBase.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "rules/board/GridManager.h"
#include "rules/stacks/Container.h"

namespace tenfold {

void CellBase::InitializeCell(GridManager* gridManager, int cellIndex, GridCoordinate cellCoordinates,
                              std::vector<tf::Ref<CellBase>>* parentCellList)
{
    _gridManager = gridManager;
    _parentCellList = parentCellList;
    _cellIndex = cellIndex;
    _cellCoordinates = cellCoordinates;
}

void CellBase::AddItem(Container* container)
{
    if (isSourceCell) return;
    ObjPlaced = container;
    itemAdded = true;
}

void CellBase::RemoveItem()
{
    if (isSourceCell) return;
    ObjPlaced = nullptr;
    itemAdded = false;
    isPosLocked = false;
    // A queued stack that has gone since it queued cannot take the cell.
    while (!NextInWaiting.empty() && !NextInWaiting.front()) NextInWaiting.erase(NextInWaiting.begin());
    if (NextInWaiting.empty()) return;
    // Claimed again before the queued stack is told to move, so that a column search made during
    // that call cannot give the cell to another stack.
    isPosLocked = true;
    Container* waiting = NextInWaiting.front().get();
    waiting->MoveToThisCellFromWaitList(this);
    waiting->isOutofGrid = false;
    NextInWaiting.erase(NextInWaiting.begin());
}

void CellBase::CleanUpCell()
{
    if (!NextInWaiting.empty()) {
        // Walks a copy, because a stack being destroyed may take itself off NextInWaiting, which
        // would invalidate the loop's iterators.
        const std::vector<tf::Ref<Container>> queued = NextInWaiting;
        for (const tf::Ref<Container>& c : queued)
            if (c) c->DestroyOnWaitingList();
    }
    // The queue is empty before the placed stack is destroyed, so a RemoveItem reached from there
    // finds nobody to move in.
    NextInWaiting.clear();
    if (itemAdded && ObjPlaced) {
        ObjPlaced->DestroyByCommand();
        ObjPlaced = nullptr;
        itemAdded = false;
        isPosLocked = false;
    }
}

void CellBase::LinkNeighbour(int dx, int dy, tf::Ref<CellBase>& link, bool orthogonal)
{
    const tf::Vec2 at{static_cast<float>(_cellCoordinates.x + dx), static_cast<float>(_cellCoordinates.y + dy)};
    CellBase* cell = _gridManager ? _gridManager->GetCellByCoordinate(at) : nullptr;
    // Beyond the board's edge there is no cell: the link stays as it was and the lists get no
    // entry. Cell (0,0) ends with two orthogonal neighbours and three in all, so a position in
    // either list does not tell the direction.
    if (!cell) return;
    link = cell;
    if (orthogonal) NeighboursList.emplace_back(cell);
    GiveAwayNeighboursList.emplace_back(cell);
}

void CellBase::GetNeighBours()
{
    if (isSourceCell) return;
    NeighboursList.clear();
    GiveAwayNeighboursList.clear();
    LinkNeighbour(-1, 0, Left_Cell, true);
    LinkNeighbour(+1, 0, Right_Cell, true);
    LinkNeighbour(0, +1, Up_Cell, true);
    LinkNeighbour(0, -1, Down_Cell, true);
    LinkNeighbour(-1, +1, Up_Left_Cell, false);
    LinkNeighbour(+1, +1, Up_Right_Cell, false);
    LinkNeighbour(-1, -1, Down_Left_Cell, false);
    LinkNeighbour(+1, -1, Down_Right_Cell, false);
}

CellBase* CellBase::GetEmptyinNeighbours() const
{
    // The list order sets the preference: left, right, up, down, then the diagonals.
    for (const tf::Ref<CellBase>& n : GiveAwayNeighboursList)
        if (n && !n->itemAdded) return n.get();
    return nullptr;
}

void CellBase::ActivateCell()
{
    isActive = true;
    if (Visuals) Visuals->SetActive(true);
}

void CellBase::OnStart()
{
    if (isSourceCell) {
        if (Visuals) Visuals->SetActive(false);
        return;
    }
    // Done here and not in InitializeCell, which runs while the grid is still being filled and
    // later cells do not exist.
    GetNeighBours();
    gameObject().layer = kPlayCellLayer;
    // Cells start row by row from row 0, so each column lists its cells by row.
    const int x = _cellCoordinates.x;
    if (_gridManager && x >= 0 && static_cast<size_t>(x) < _gridManager->Allcolumns.size())
        _gridManager->Allcolumns[static_cast<size_t>(x)].allCellsinColumn.emplace_back(this);
}

void CellBase::SetIndicator(bool on)
{
    showIndicator = on;
    // Lit at once; put out by the board's pass once a frame, so that a request dropped and made
    // again within a frame (the preview does that every frame) changes nothing on screen.
    if (on) RefreshRing();
    if (_gridManager) _gridManager->LightCell(this);
}

bool CellBase::RefreshRing()
{
    const bool show = showIndicator && !isPosLocked && !itemAdded;
    // A claim or an arrival cancels the request itself, so the ring does not come back when the
    // cell is freed; SetIndicator has to ask again.
    if (!show) showIndicator = false;
    if (RingEffect && RingEffect->activeSelf() != show) RingEffect->SetActive(show);
    return show;
}

} // namespace tenfold
