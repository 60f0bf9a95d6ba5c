/*
 * Keeps a stack's coins, its board cell and its place in a waiting queue in step while it is
 * aimed, fired and moved up. A ray picks the column, MoveToColumn gives the stack a free cell or a
 * place in the column's queue, and OnUpdate carries it there until Arrive asks the grid for merges
 * and a fail check. A cell is claimed when the move starts, not on arrival, so other stacks
 * already find it taken. An emptied stack gives up its cell, queue place and links at once, though
 * its object is destroyed later.
 */
#include "stacks/Container.h"

#include <algorithm>

#include "board/CellBase.h"
#include "board/GridManager.h"
#include "coins/Coin.h"
#include "pieces/CoinSpawner.h"
#include "pieces/PieceController.h"
#include "platform/core/GameObject.h"
#include "platform/core/MeshRenderer.h"
#include "platform/core/ParticleEffect.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/services/Log.h"
#include "stacks/PossibleListData.h"

namespace tenfold {

namespace {

// Squared distance, which saves a square root: a stack within 0.1 units of its target counts as
// arrived.
constexpr float kArrivalDistanceSq = 0.01f;
// Squared length below which the target counts as the origin, meaning none is set. It corresponds
// to 0.00001 units.
constexpr float kNoTargetSq = 1e-10f;
constexpr double kEmptiedLifetime = 5;
constexpr double kSparkLifetime = 2;
constexpr float kSparkDepth = 0.5f;

void Show(const tf::Ref<tf::GameObject>& obj, bool on)
{
    if (obj) obj->SetActive(on);
}

} // namespace

void Container::OnCreate()
{
    iscompleted_Container = false;
    is_Internal_Sorting = false;
    isEmpty = false;
    isOutofGrid = false;
    is_Sorting = false;
    is_InSorting = false;
    isMerging = false;
    Show(visual, false);
    Target_Grid_MovePos = tf::Vec3::Zero();
    // The grid is taken from the piece controller, so _pc has to be set before this step for the
    // stack to find its board here.
    if (_pc) _GridManager = _pc->GridManager;
    isDraggable = false;
    CanMoveRight = true;
    CanMoveLeft = true;
}

void Container::EnableForwardIndicator()
{
    if (useForwardIndicators) Show(forwardIndicators, true);
}

void Container::DisableForwardIndicator() { Show(forwardIndicators, false); }

// ---- Coins ----

void Container::InitCoinsData(const ContainerCoinData& c_data)
{
    CoinsList.clear();
    CoinData = c_data;
    // A stack without a grid falls back on the default gap of a fresh GameData, so it can be
    // filled off the board too.
    const float gap = _GridManager ? _GridManager->GameData.CoinHeightgap : ::tenfold::GameData{}.CoinHeightgap;
    CoinSpawner* dealer = CoinSpawner::Instance();
    for (int n = 0; n < c_data.Coin_Amount; ++n) {
        tf::Transform* anchor = ItemHoldPos ? ItemHoldPos : &transform();
        // The height follows from the slot number. On a fresh stack with a gap of 0.2, the third
        // coin has counter 2 and sits 0.4 above the anchor.
        const tf::Vec3 at = anchor->position() + tf::Vec3{0, gap * static_cast<float>(counter), 0};
        Coin* coin = dealer ? dealer->GetCoin(at, anchor, c_data) : nullptr;
        if (!coin) {
            tf::GameLog().Error("Container: no coin could be made for " + gameObject().name);
            break;
        }
        coin->InitCoin(c_data, this);
        CoinsList.emplace_back(coin);
        ++counter;
    }
    SetCoinText();
}

void Container::SetCoinText()
{
    // All labels go off first, because a coin that used to be on top may now lie under others.
    // Only the top coin shows the count.
    for (const tf::Ref<Coin>& c : CoinsList)
        if (c) c->TurnOffCoinText();
    if (!CoinsList.empty() && CoinsList.back()) CoinsList.back()->SetText(CoinData.Coin_Amount);
}

bool Container::checkCoinStatus() const { return GetAllCoinStatus(CoinsList); }

bool Container::GetAllCoinStatus(const std::vector<tf::Ref<Coin>>& cList) const
{
    // One coin still on its way makes the whole list unsettled. Empty references are skipped, and
    // an empty list counts as settled.
    for (const tf::Ref<Coin>& c : cList)
        if (c && (!c->is_reachePos || c->is_moving)) return false;
    return true;
}

tf::Vec3 Container::GetNewCoinPos()
{
    const float gap = _GridManager ? _GridManager->GameData.CoinHeightgap : ::tenfold::GameData{}.CoinHeightgap;
    const tf::Vec3 slot{0, gap * static_cast<float>(counter), 0};
    // The slot is counted now, before the coin arrives, so two coins on their way get different
    // heights. With counter 3 and a gap of 0.2 this returns 0.6 and leaves counter at 4.
    ++counter;
    return slot;
}

void Container::AddCoin(Coin* c)
{
    // A coin already in the list is ignored, so it cannot be counted twice. counter is not raised
    // here, because GetNewCoinPos does that when it hands out the slot.
    if (!c || std::find(CoinsList.begin(), CoinsList.end(), c) != CoinsList.end()) return;
    CoinsList.emplace_back(c);
    ++CoinData.Coin_Amount;
}

void Container::RemoveCoin(Coin* c)
{
    const auto it = std::find(CoinsList.begin(), CoinsList.end(), c);
    if (c && it != CoinsList.end()) {
        CoinsList.erase(it);
        --counter;
        --CoinData.Coin_Amount;
    }
    // Runs even if the coin was not in the list, so the call can also retire a stack that is
    // already out of coins.
    CheckContainerDestroy();
}

// ---- Destruction ----

void Container::LeaveCell()
{
    // Only the stack a cell names may free it: a stack waiting outside a full column keeps the
    // column's first cell as its reference without standing on it.
    if (CurrentCellbase && CurrentCellbase->ObjPlaced == this) CurrentCellbase->RemoveItem();
}

void Container::LeaveQueue()
{
    // Only a stack flagged as outside the grid can be in a queue, and that queue belongs to the
    // cell it was aimed at.
    if (!isOutofGrid || !TargetCellColumn) return;
    auto& queue = TargetCellColumn->NextInWaiting;
    queue.erase(std::remove(queue.begin(), queue.end(), this), queue.end());
}

void Container::ForgetInController()
{
    if (!_GridManager) return;
    auto& merging = _GridManager->Currently_Merging_List;
    merging.erase(std::remove(merging.begin(), merging.end(), this), merging.end());
    _GridManager->RemoveContainerLinks(this);
}

void Container::CheckContainerDestroy()
{
    if (counter >= 1 && !CoinsList.empty()) return;
    if (CoinData.Coin_Amount != 0) return;
    // Makes the retirement happen once: later calls return here and do not schedule a second
    // destruction.
    if (isEmpty) return;
    LeaveCell();
    LeaveQueue();
    isEmpty = true;
    ForgetInController();
    gameObject().SetActive(false);
    // The object lingers inactive for five seconds. That is why the cell, the queue and the links
    // are released above; otherwise the dead stack would block its cell for that time.
    tf::Destroy(&gameObject(), kEmptiedLifetime);
}

// Removes the stack whatever coins it still holds, without the delay of an emptied one.
void Container::DestroyByCommand()
{
    if (_GridManager) {
        auto& merging = _GridManager->Currently_Merging_List;
        merging.erase(std::remove(merging.begin(), merging.end(), this), merging.end());
    }
    LeaveCell();
    if (_GridManager) _GridManager->RemoveContainerLinks(this);
    tf::Destroy(&gameObject());
}

void Container::DestroyOnWaitingList()
{
    // Touches neither a cell nor the queue: a waiting stack stands on no cell.
    ForgetInController();
    tf::Destroy(&gameObject());
}

// ---- Aiming ----

CellBase* Container::CastColumnRay(bool& hitSomething) const
{
    // Tells apart the two cases that return null: a ray that hit nothing, and a hit on an object
    // that has no CellBase.
    hitSomething = false;
    if (!_GridManager) return nullptr;
    tf::RaycastHit hit;
    const tf::Vec3 origin = transform().position() + RayOffset;
    if (!engine().physics().Raycast(origin, tf::Vec3::Forward(), kRayLength, _GridManager->Play_Cell_Layer, hit))
        return nullptr;
    hitSomething = true;
    return hit.object ? hit.object->GetComponent<CellBase>() : nullptr;
}

void Container::ShootRay()
{
    bool hitSomething = false;
    CellBase* cell = CastColumnRay(hitSomething);
    // A miss keeps the column found last, while a hit on something other than a cell clears it.
    if (hitSomething) TargetCellColumn = cell;
}

void Container::ShootSplRay()
{
    bool hitSomething = false;
    CellBase* cell = CastColumnRay(hitSomething);
    if (!hitSomething) return;
    TargetCellColumn = cell;
    if (!cell) return;
    ColumnData* column = ColumnOf(cell);
    // The old indicator goes off before the new one goes on. Both may be the same cell, and the
    // reverse order would then leave it dark.
    if (FinalTargetPosCellbase) FinalTargetPosCellbase->showIndicator = false;
    FinalTargetPosCellbase = column ? column->GetemptyCellDummy() : nullptr;
    if (FinalTargetPosCellbase) FinalTargetPosCellbase->showIndicator = true;
}

ColumnData* Container::ColumnOf(const CellBase* cell) const
{
    if (!cell || !_GridManager) return nullptr;
    // A cell's x coordinate is the index of its column. The returned pointer leads into
    // Allcolumns, so it should not be kept across changes to that list.
    const int x = cell->_cellCoordinates.x;
    auto& columns = _GridManager->Allcolumns;
    if (x < 0 || static_cast<size_t>(x) >= columns.size()) return nullptr;
    return &columns[static_cast<size_t>(x)];
}

// ---- Column movement ----

void Container::TakeCell(CellBase* cell)
{
    CurrentCellbase = cell;
    // A source cell becomes the current cell but is never marked as occupied, so LeaveCell will
    // not free it later.
    if (cell->isSourceCell) return;
    cell->ObjPlaced = this;
    cell->itemAdded = true;
}

void Container::MoveToColumn()
{
    is_First_toColumn = true;
    Show(TrailEffect, true);
    isOutofGrid = false;
    ColumnData* column = ColumnOf(TargetCellColumn.get());
    if (!column || column->allCellsinColumn.empty() || !column->allCellsinColumn.front()) {
        tf::GameLog().Error("Container: " + gameObject().name + " was fired without a board column");
        return;
    }
    // Null means the column is full, and the stack then has to wait outside it.
    CellBase* cell = column->GetemptyCell();
    FinalTargetPosCellbase = cell;
    if (_GridManager->Container_Holder) transform().SetParent(_GridManager->Container_Holder, true);
    if (cell) {
        // Must come before TakeCell, which overwrites CurrentCellbase; the old cell would
        // otherwise go on naming this stack.
        LeaveCell();
        TakeCell(cell);
        Target_Grid_MovePos = cell->transform().position();
    } else {
        TargetCellColumn->NextInWaiting.emplace_back(this);
        isOutofGrid = true;
        CellBase* entry = column->allCellsinColumn.front().get();
        // The waiting spot is 1.4 units before the entry cell along z: with the entry at z = 0,
        // the stack stops at z = -1.4.
        Target_Grid_MovePos = entry->transform().position() - tf::Vec3{0, 0, kWaitingSpotDepth};
        CurrentCellbase = entry;
    }
    MovetowardsTargetCell = true;
}

void Container::MoveToThisCellFromWaitList(CellBase* cellBase)
{
    if (!cellBase) return;
    // The stack is listed as in play only if it is not there yet, so no duplicate entry arises.
    if (_GridManager && std::find(_GridManager->All_Containers_inPlayArea.begin(),
                                  _GridManager->All_Containers_inPlayArea.end(),
                                  this) == _GridManager->All_Containers_inPlayArea.end())
        _GridManager->All_Containers_inPlayArea.emplace_back(this);
    FinalTargetPosCellbase = cellBase;
    TakeCell(cellBase);
    Target_Grid_MovePos = cellBase->transform().position();
    MovetowardsTargetCell = true;
}

void Container::Move_IN_Column()
{
    // The column aimed at takes precedence over the cell the stack stands on.
    const CellBase* reference = TargetCellColumn ? TargetCellColumn.get() : CurrentCellbase.get();
    if (!reference || !_GridManager) return;
    column_id = reference->_cellCoordinates.x;
    _GridManager->MoveItemsinColumn(column_id);
}

void Container::Move_Up_In_Column()
{
    ColumnData* column = ColumnOf(TargetCellColumn ? TargetCellColumn.get() : CurrentCellbase.get());
    if (!column || !CurrentCellbase) return;
    const auto& cells = column->allCellsinColumn;
    const auto at = std::find(cells.begin(), cells.end(), CurrentCellbase.get());
    // A stack on the column's last cell has nowhere to go: in a column of six cells, index 5
    // returns here.
    if (at != cells.end() && at - cells.begin() >= static_cast<std::ptrdiff_t>(cells.size()) - 1) return;
    FinalTargetPosCellbase = column->GetemptyCell_For_MoveUp(CurrentCellbase->_cellCoordinates.y);
    CellBase* next = FinalTargetPosCellbase.get();
    // If no cell is free or the one found is occupied, the stack keeps its present cell and no
    // move starts.
    if (!next || next->ObjPlaced) return;
    LeaveCell();
    TakeCell(next);
    Reset_AllCoin_Trails();
    Target_Grid_MovePos = next->transform().position();
    MovetowardsTargetCell = true;
}

void Container::OnUpdate()
{
    if (isDraggable || !MovetowardsTargetCell) return;
    if (tf::Dot(Target_Grid_MovePos, Target_Grid_MovePos) < kNoTargetSq) return;
    const tf::Vec3 position = transform().position();
    const tf::Vec3 toTarget = Target_Grid_MovePos - position;
    if (tf::Dot(toTarget, toTarget) > kArrivalDistanceSq) {
        const float speedValue = _GridManager ? _GridManager->GameData.MoveSpeed : ::tenfold::GameData{}.MoveSpeed;
        const float step = speedValue * tf::DeltaTime();
        const float distance = tf::Length(toTarget);
        // With speed 10 and a frame of 0.02 s the step is 0.2. From 1 unit away the stack covers a
        // fifth of the way; from 0.15 it lands exactly on the target instead of overshooting.
        // Arrive then follows in the next update.
        transform().SetPosition(distance <= step ? Target_Grid_MovePos : position + toTarget * (step / distance));
        return;
    }
    Arrive();
}

void Container::Arrive()
{
    // Removes the remaining offset of up to 0.1 units.
    transform().SetPosition(Target_Grid_MovePos);
    _pc = nullptr;
    FinalTargetPosCellbase = nullptr;
    // Still flagged as travelling here, so this stack is no seed of the scan it starts.
    if (_GridManager) _GridManager->CheckForpossibleMerge();
    MovetowardsTargetCell = false;
    Show(TrailEffect, false);
    // The spark and the coin animation belong to the first landing after a shot; later moves up
    // the column skip them.
    if (is_First_toColumn) {
        is_First_toColumn = false;
        SpawnSparkEffect();
        // Loops over a copy, so a change to CoinsList during the animation calls cannot break the
        // iteration.
        for (const tf::Ref<Coin>& c : std::vector<tf::Ref<Coin>>(CoinsList))
            if (c) c->Scale_Animation_Shot();
    }
    // At most one fail check is started at a time; while one is running, this arrival adds none.
    if (_GridManager && !_GridManager->checkingFailGrid) StartRoutine(_GridManager->CheckGameFail());
}

CellBase* Container::GetCellbase_on_Direction(Direction dir) const
{
    if (!CurrentCellbase) return nullptr;
    switch (dir) {
    case Direction::Left: return CurrentCellbase->Left_Cell.get();
    case Direction::Right: return CurrentCellbase->Right_Cell.get();
    case Direction::Up: return CurrentCellbase->Up_Cell.get();
    case Direction::Down: return CurrentCellbase->Down_Cell.get();
    }
    return nullptr;
}

// ---- Effects ----

void Container::SpawnSparkEffect()
{
    if (!Spark_Effect) return;
    const Coin* top = CoinsList.empty() ? nullptr : CoinsList.back().get();
    // The spark appears at the top coin and takes that coin's material, or at the stack's own
    // position if there is no coin.
    const tf::Vec3 base = top ? top->transform().position() : transform().position();
    tf::GameObject* spark = tf::Instantiate(Spark_Effect, base + tf::Vec3{0, 0, kSparkDepth});
    if (auto* effect = spark->GetComponentInChildren<tf::ParticleEffect>()) {
        if (top && top->_CoinMesh) effect->SetStartColor(top->_CoinMesh->material);
        effect->Play();
    }
    tf::Destroy(spark, kSparkLifetime);
}

void Container::Reset_AllCoin_Trails()
{
    const std::vector<tf::Ref<Coin>> snapshot = CoinsList;
    for (const tf::Ref<Coin>& c : snapshot)
        if (c) c->DestroyTrail_Instant();
}

// ---- Merges: filled in with the neighbour scan, sorting and completion ----

void Container::CheckMerge() {}

std::vector<tf::Ref<Container>> Container::CheckNeighbours() { return {}; }

int Container::checkOnlyUpperSideWithoutList() { return 0; }

void Container::checkOnlyUpperSide(std::vector<tf::Ref<Container>>& UpList) { UpList.emplace_back(this); }

void Container::LoadAllNeighbours(const std::vector<tf::Ref<Container>>& MainSortList) { (void)MainSortList; }

bool Container::CheckNeighBourStatus() const
{
    // A single stack linked in any of the four directions makes this false, so true marks a leaf
    // of the merge tree.
    return Left_P_List.empty() && Right_P_List.empty() && Down_P_List.empty() && Up_P_List.empty();
}

void Container::SortInternal(bool isFinal, Container* Final_C, std::shared_ptr<PossibleListData> P)
{
    (void)isFinal;
    (void)Final_C;
    (void)P;
}

tf::Routine Container::ActivateTransfer(tf::Ref<Container> targetContainer, bool islastContainer,
                                        tf::Ref<Container> Final_C, std::shared_ptr<PossibleListData> P)
{
    (void)targetContainer;
    (void)islastContainer;
    (void)Final_C;
    (void)P;
    co_return;
}

} // namespace tenfold
