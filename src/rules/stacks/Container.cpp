#include "rules/stacks/Container.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "feel/GameHaptics.h"
#include "feel/GameSounds.h"
#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/MeshRenderer.h"
#include "platform/core/ParticleEffect.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenEngine.h"
#include "rules/board/CellBase.h"
#include "rules/board/GridManager.h"
#include "rules/coins/Coin.h"
#include "rules/pieces/CoinSpawner.h"
#include "rules/pieces/PieceController.h"
#include "rules/stacks/PossibleListData.h"

namespace tenfold {

namespace {

constexpr float kArrivalDistanceSq = 0.01f;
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
    Coins.Begin(c_data);
    const float gap = _GridManager ? _GridManager->GameData.CoinHeightgap : ::tenfold::GameData{}.CoinHeightgap;
    CoinSpawner* dealer = CoinSpawner::Instance();
    for (int n = 0; n < c_data.Coin_Amount; ++n) {
        tf::Transform* anchor = ItemHoldPos ? ItemHoldPos : &transform();
        const tf::Vec3 at = anchor->position() + tf::Vec3{0, gap * static_cast<float>(counter), 0};
        Coin* coin = dealer ? dealer->GetCoin(at, anchor, c_data) : nullptr;
        if (!coin) {
            tf::GameLog().Error("Container: no coin could be made for " + gameObject().name);
            break;
        }
        coin->InitCoin(c_data, this);
        Coins.PlaceMade(coin);
    }
    SetCoinText();
}

void Container::SetCoinText()
{
    for (const tf::Ref<Coin>& c : CoinsList)
        if (c) c->TurnOffCoinText();
    if (!CoinsList.empty() && CoinsList.back()) CoinsList.back()->SetText(CoinData.Coin_Amount);
}

bool Container::checkCoinStatus() const { return GetAllCoinStatus(CoinsList); }

bool Container::TopCoinLanded() const
{
    const Coin* top = CoinsList.empty() ? nullptr : CoinsList.back().get();
    return !top || (top->is_reachePos && !top->is_moving);
}

tf::Vec3 Container::GetNewCoinPos()
{
    const float gap = _GridManager ? _GridManager->GameData.CoinHeightgap : ::tenfold::GameData{}.CoinHeightgap;
    return {0, gap * static_cast<float>(Coins.TakeSlot()), 0};
}

void Container::AddCoin(Coin* c) { Coins.Add(c); }

void Container::RemoveCoin(Coin* c)
{
    Coins.Remove(c);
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
    if (!isOutofGrid || !TargetCellColumn) return;
    auto& queue = TargetCellColumn->NextInWaiting;
    queue.erase(std::remove(queue.begin(), queue.end(), this), queue.end());
}

void Container::ForgetInController()
{
    if (!_GridManager) return;
    _GridManager->merges().CompletionEnded(this);
    _GridManager->RemoveContainerLinks(this);
}

void Container::CheckContainerDestroy()
{
    if (counter >= 1 && !CoinsList.empty()) return;
    if (CoinData.Coin_Amount != 0) return;
    if (isEmpty) return;
    LeaveCell();
    LeaveQueue();
    isEmpty = true;
    ForgetInController();
    gameObject().SetActive(false);
    tf::Destroy(&gameObject(), kEmptiedLifetime);
}

void Container::DestroyByCommand()
{
    if (_GridManager) _GridManager->merges().CompletionEnded(this);
    LeaveCell();
    if (_GridManager) _GridManager->RemoveContainerLinks(this);
    tf::Destroy(&gameObject());
}

void Container::FadeAway(float seconds)
{
    tf::GameObject* ghost = engine().CreateObject("ClearedStack");
    ghost->transform().SetPosition(transform().position());
    for (const tf::Ref<Coin>& coin : CoinsList)
        if (coin) coin->transform().SetParent(&ghost->transform(), true);
    engine().tweens().Scale(ghost->transform(), 0.0f, seconds).SetEase(tf::Ease::InBack);
    tf::Destroy(ghost, seconds);
}

void Container::DestroyOnWaitingList()
{
    ForgetInController();
    tf::Destroy(&gameObject());
}

// ---- Aiming ----

CellBase* Container::CastColumnRay(bool& hitSomething) const
{
    hitSomething = false;
    if (!_GridManager) return nullptr;
    tf::RaycastHit hit;
    const tf::Vec3 origin = transform().position() + RayOffset;
    if (!engine().physics().Raycast(origin, tf::Vec3::Forward(), kRayLength, _GridManager->Play_Cell_Layer, hit,
                                    columnRay_))
        return nullptr;
    hitSomething = true;
    return hit.object ? hit.object->GetComponent<CellBase>() : nullptr;
}

void Container::ShootRay()
{
    bool hitSomething = false;
    CellBase* cell = CastColumnRay(hitSomething);
    if (hitSomething) TargetCellColumn = cell;
}

void Container::ShootSplRay()
{
    if (AimAtColumn()) LightLandingCell();
}

bool Container::AimAtColumn()
{
    bool hitSomething = false;
    CellBase* cell = CastColumnRay(hitSomething);
    if (hitSomething) TargetCellColumn = cell;
    return hitSomething;
}

void Container::LightLandingCell()
{
    CellBase* cell = TargetCellColumn.get();
    if (!cell) return;
    ColumnData* column = ColumnOf(cell);
    if (FinalTargetPosCellbase) FinalTargetPosCellbase->SetIndicator(false);
    FinalTargetPosCellbase = column ? column->GetemptyCellDummy() : nullptr;
    if (FinalTargetPosCellbase) FinalTargetPosCellbase->SetIndicator(true);
}

ColumnData* Container::ColumnOf(const CellBase* cell) const
{
    if (!cell || !_GridManager) return nullptr;
    const int x = cell->_cellCoordinates.x;
    auto& columns = _GridManager->Allcolumns;
    if (x < 0 || static_cast<size_t>(x) >= columns.size()) return nullptr;
    return &columns[static_cast<size_t>(x)];
}

// ---- Column movement ----

void Container::TakeCell(CellBase* cell)
{
    CurrentCellbase = cell;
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
    CellBase* cell = column->GetemptyCell();
    FinalTargetPosCellbase = cell;
    if (_GridManager->Container_Holder) transform().SetParent(_GridManager->Container_Holder, true);
    if (cell) {
        LeaveCell();
        TakeCell(cell);
        Target_Grid_MovePos = cell->transform().position();
    } else {
        TargetCellColumn->NextInWaiting.emplace_back(this);
        isOutofGrid = true;
        CellBase* entry = column->allCellsinColumn.front().get();
        Target_Grid_MovePos = entry->transform().position() - tf::Vec3{0, 0, kWaitingSpotDepth};
        CurrentCellbase = entry;
    }
    MovetowardsTargetCell = true;
    Wake();
}

void Container::MoveToThisCellFromWaitList(CellBase* cellBase)
{
    if (!cellBase) return;
    if (_GridManager &&
        std::find(_GridManager->All_Containers_inPlayArea.begin(), _GridManager->All_Containers_inPlayArea.end(),
                  this) == _GridManager->All_Containers_inPlayArea.end())
        _GridManager->All_Containers_inPlayArea.emplace_back(this);
    tf::ChangeMarks::Note(); // the checkers' cue
    FinalTargetPosCellbase = cellBase;
    TakeCell(cellBase);
    Target_Grid_MovePos = cellBase->transform().position();
    MovetowardsTargetCell = true;
    Wake();
}

void Container::Move_IN_Column()
{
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
    if (at != cells.end() && at - cells.begin() >= static_cast<std::ptrdiff_t>(cells.size()) - 1) return;
    FinalTargetPosCellbase = column->GetemptyCell_For_MoveUp(CurrentCellbase->_cellCoordinates.y);
    CellBase* next = FinalTargetPosCellbase.get();
    if (!next || next->ObjPlaced) return;
    LeaveCell();
    TakeCell(next);
    Reset_AllCoin_Trails();
    Target_Grid_MovePos = next->transform().position();
    MovetowardsTargetCell = true;
    Wake();
}

void Container::OnUpdate()
{
    // A stack at rest has no step until a move is begun (which wakes it).
    if (!MovetowardsTargetCell) {
        Sleep();
        return;
    }
    if (isDraggable) return;
    if (tf::Dot(Target_Grid_MovePos, Target_Grid_MovePos) < kNoTargetSq) return;
    const tf::Vec3 position = transform().position();
    const tf::Vec3 toTarget = Target_Grid_MovePos - position;
    if (tf::Dot(toTarget, toTarget) > kArrivalDistanceSq) {
        const float speedValue = _GridManager ? _GridManager->GameData.MoveSpeed : ::tenfold::GameData{}.MoveSpeed;
        const float step = speedValue * tf::DeltaTime();
        const float distance = tf::Length(toTarget);
        transform().SetPosition(distance <= step ? Target_Grid_MovePos : position + toTarget * (step / distance));
        return;
    }
    Arrive();
}

void Container::Arrive()
{
    transform().SetPosition(Target_Grid_MovePos);
    _pc = nullptr;
    FinalTargetPosCellbase = nullptr;
    // Still flagged as travelling here, so this stack is no seed of the scan it starts.
    if (_GridManager) _GridManager->CheckForpossibleMerge();
    MovetowardsTargetCell = false;
    Show(TrailEffect, false);
    if (is_First_toColumn) {
        is_First_toColumn = false;
        SpawnSparkEffect();
        sound::Land();
        for (const tf::Ref<Coin>& c : std::vector<tf::Ref<Coin>>(CoinsList))
            if (c) c->Scale_Animation_Shot();
    }
}

CellBase* Container::GetCellbase_on_Direction(Direction dir) const
{
    if (!CurrentCellbase) return nullptr;
    switch (dir) {
    case Direction::Left:
        return CurrentCellbase->Left_Cell.get();
    case Direction::Right:
        return CurrentCellbase->Right_Cell.get();
    case Direction::Up:
        return CurrentCellbase->Up_Cell.get();
    case Direction::Down:
        return CurrentCellbase->Down_Cell.get();
    }
    return nullptr;
}

// ---- Effects ----

void Container::SpawnSparkEffect()
{
    if (!Spark_Effect) return;
    const Coin* top = CoinsList.empty() ? nullptr : CoinsList.back().get();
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
    // By index: putting a trail out leaves the list as it is.
    for (size_t i = 0; i < CoinsList.size(); ++i)
        if (Coin* c = CoinsList[i].get()) c->DestroyTrail_Instant();
}

// ---- Neighbour scan and merge tree ----

namespace {

constexpr Direction kScanOrder[] = {Direction::Left, Direction::Right, Direction::Up, Direction::Down};

bool Holds(const std::vector<tf::Ref<Container>>& list, const Container* c)
{
    return std::find(list.begin(), list.end(), c) != list.end();
}

} // namespace

std::vector<tf::Ref<Container>> Container::CheckNeighbours()
{
    std::vector<tf::Ref<Container>> list;
    CheckNeighbours(list);
    return list;
}

void Container::CheckNeighbours(std::vector<tf::Ref<Container>>& PosibileList)
{
    for (const Direction d : kScanOrder) CheckPossibleMerge(this, CoinData.Coin_Color_Id, PosibileList, d);
}

void Container::CheckPossibleMerge(Container* _container, int ColorId, std::vector<tf::Ref<Container>>& MergeList,
                                   Direction direction)
{
    // The seed goes in first whatever its state; only the stacks it reaches are tested.
    if (_container && !Holds(MergeList, _container)) MergeList.emplace_back(_container);
    const CellBase* cell = GetCellbase_on_Direction(direction);
    if (!cell || !cell->itemAdded) return;
    Container* n = cell->ObjPlaced.get();
    if (!n || n->CoinData.Coin_Color_Id != ColorId || Holds(MergeList, n)) return;
    if (n->isEmpty || n->is_InSorting || n->is_Sorting || n->isMerging) return;
    MergeList.emplace_back(n);
    n->CheckNeighbours(MergeList);
}

void Container::GetonlyUpperSideContainers(int colorid, Container* container, std::vector<tf::Ref<Container>>& clist)
{
    (void)container; // the walk always starts here
    const Container* c = this;
    while (c && c->CurrentCellbase) {
        const CellBase* above = c->CurrentCellbase->Up_Cell.get();
        Container* u = above ? above->ObjPlaced.get() : nullptr;
        if (!u || u->CoinData.Coin_Color_Id != colorid || Holds(clist, u)) return;
        // A stack the group search would not take belongs to another merge or completion: a
        // chain through it would rebuild that merge's tree under it.
        if (!u->FreeForMerge()) return;
        clist.emplace_back(u);
        c = u;
    }
}

void Container::GetOnlyDownSideContainers(int colorid, Container* container, std::vector<tf::Ref<Container>>& clist)
{
    (void)container;
    const Container* c = this;
    while (c && c->CurrentCellbase) {
        const CellBase* below = c->CurrentCellbase->Down_Cell.get();
        Container* d = below ? below->ObjPlaced.get() : nullptr;
        if (!d || d->CoinData.Coin_Color_Id != colorid || Holds(clist, d)) return;
        clist.emplace_back(d);
        c = d;
    }
}

int Container::checkOnlyUpperSideWithoutList()
{
    if (!Holds(Up_P_List, this)) GetonlyUpperSideContainers(CoinData.Coin_Color_Id, this, Up_P_List);
    return static_cast<int>(Up_P_List.size());
}

int Container::checkOnlyDownSideWithoutList()
{
    if (!Holds(Down_P_List, this)) GetOnlyDownSideContainers(CoinData.Coin_Color_Id, this, Down_P_List);
    return static_cast<int>(Down_P_List.size());
}

void Container::checkOnlyUpperSide(std::vector<tf::Ref<Container>>& UpList)
{
    if (Holds(UpList, this)) return;
    UpList.emplace_back(this);
    GetonlyUpperSideContainers(CoinData.Coin_Color_Id, this, UpList);
}

void Container::checkOnlyDownSide(std::vector<tf::Ref<Container>>& UpList)
{
    if (Holds(UpList, this)) return;
    UpList.emplace_back(this);
    GetOnlyDownSideContainers(CoinData.Coin_Color_Id, this, UpList);
}

void Container::LoadAllNeighbours(const std::vector<tf::Ref<Container>>& MainSortList)
{
    Left_P_List.clear();
    Right_P_List.clear();
    Up_P_List.clear();
    Down_P_List.clear();
    const int colour = CoinData.Coin_Color_Id;
    GetNeihboursInDirection(Direction::Left, colour, Left_P_List, MainSortList);
    GetNeihboursInDirection(Direction::Right, colour, Right_P_List, MainSortList);
    GetNeihboursInDirection(Direction::Up, colour, Up_P_List, MainSortList);
    GetNeihboursInDirection(Direction::Down, colour, Down_P_List, MainSortList);
    // Every child claims its own unclaimed neighbours only after this stack has claimed all of
    // its own; copies, since a child's lists are its own business.
    for (const auto* list : {&Left_P_List, &Right_P_List, &Up_P_List, &Down_P_List})
        for (const tf::Ref<Container>& child : std::vector<tf::Ref<Container>>(*list))
            if (child) child->LoadAllNeighbours(MainSortList);
}

void Container::GetNeihboursInDirection(Direction direction, int color_Checking_For,
                                        std::vector<tf::Ref<Container>>& inputList,
                                        const std::vector<tf::Ref<Container>>& MainList)
{
    const CellBase* cell = GetCellbase_on_Direction(direction);
    Container* n = cell ? cell->ObjPlaced.get() : nullptr;
    // A live parent link keeps a stack in the tree it joined; an emptied parent no longer counts.
    if (!n || n->HasLiveParent()) return;
    if (n->CoinData.Coin_Color_Id != color_Checking_For || Holds(inputList, n) || Holds(MainList, n)) return;
    // Another merge's stack, or one completing, is not taken: clearing its lists would end that merge.
    if (!n->FreeForMerge()) return;
    n->Main_Parent_Container = this;
    n->is_InSorting = true;
    inputList.emplace_back(n);
}

bool Container::CheckNeighBourStatus() const
{
    return Left_P_List.empty() && Right_P_List.empty() && Down_P_List.empty() && Up_P_List.empty();
}

bool Container::HasLiveParent() const
{
    const Container* parent = Main_Parent_Container.get();
    return parent && !parent->isEmpty;
}

void Container::ReleaseFromMerge()
{
    is_InSorting = false;
    Main_Parent_Container = nullptr;
    Left_P_List.clear();
    Right_P_List.clear();
    Up_P_List.clear();
    Down_P_List.clear();
}

bool Container::checkNeighBours_V2() const
{
    for (const auto* list : {&Left_P_List, &Right_P_List, &Up_P_List, &Down_P_List})
        for (const tf::Ref<Container>& c : *list)
            if (c && !c->isEmpty) return false;
    return true;
}

// ---- Sorting and transfer ----

namespace {

constexpr float kTransferJumpPower = 3;
constexpr float kTransferFlight = 0.18f;
constexpr double kBatchPause = 0.015;

} // namespace

void Container::SortInternal(bool isFinal, Container* Final_C, std::shared_ptr<PossibleListData> P)
{
    StartRoutine(SortInternalRoutine(isFinal, Final_C, std::move(P)));
}

tf::Routine Container::SortInternalRoutine(bool isFinal, tf::Ref<Container> Final_C,
                                           std::shared_ptr<PossibleListData> P)
{
    if (CheckNeighBourStatus()) co_return;
    // Collected up, down, left, right: not the order the tree was built in. A named array, not a
    // braced list: the temporary array of a braced list does not live across a suspension.
    std::vector<tf::Ref<Container>>* const lists[] = {&Up_P_List, &Down_P_List, &Left_P_List, &Right_P_List};
    for (std::vector<tf::Ref<Container>>* list : lists) {
        StartRoutine(SortinternalFunction(*list, 0, isFinal, Final_C, P));
        co_await tf::Until([list] { return list->empty(); });
    }
}

tf::Routine Container::SortinternalFunction(std::vector<tf::Ref<Container>>& N_List, [[maybe_unused]] int id,
                                            bool isfinal, tf::Ref<Container> Final_C,
                                            std::shared_ptr<PossibleListData> P)
{
    // The list is read by index each time round: a chain stack reached by a later group may have
    // its lists rebuilt under this routine. The references live at function scope and the waits
    // capture them by reference: this compiler's coroutines may destroy twice what a co_await's
    // temporaries or a loop body's locals own.
    tf::Ref<Container> C;
    tf::Ref<Container> T;
    tf::Routine transfer;
    for (size_t i = 0; i < N_List.size(); ++i) {
        co_await tf::Until([this] { return !is_Sorting; });
        C = i < N_List.size() ? N_List[i] : tf::Ref<Container>();
        if (C && !C->CheckNeighBourStatus()) C->SortInternal(isfinal, Final_C.get(), P);
        T = C ? C->Main_Parent_Container : tf::Ref<Container>();
        co_await tf::Until([&C] { return !C || C->CheckNeighBourStatus(); });
        if (C && T && T != C.get()) {
            co_await tf::Until([&C] { return !C || C->CheckNeighBourStatus(); });
            // Giving straight to the chain's top stack ends the group's merge.
            const bool iscomplete = isfinal && T.get() == Final_C.get();
            // Awaited, so that the child is marked sorting before the wait below is tested: the
            // list must not empty before its last transfer has begun.
            if (C && T) {
                transfer = C->ActivateTransfer(T, iscomplete, Final_C, P);
                co_await transfer;
            }
        }
        co_await tf::Until([&C] { return !C || !C->is_Sorting; });
        if (i + 1 >= N_List.size()) N_List.clear();
    }
}

tf::Routine Container::ActivateTransfer(tf::Ref<Container> targetContainer, bool islastContainer,
                                        tf::Ref<Container> Final_C, std::shared_ptr<PossibleListData> P)
{
    // Run by another component (the parent or the controller), so this stack may go meanwhile.
    const tf::Ref<Container> self(this);
    PossibleListData* const group = P.get();
    if (group) ++group->transfersRunning;
    // A stack of the tree may be receiving another merge's excess coins: the transfer waits for
    // them to land rather than being refused.
    co_await tf::Until([&self, &targetContainer] {
        return !self || (self->checkCoinStatus() && !self->ReceivingExcess() &&
                         !(targetContainer && targetContainer->ReceivingExcess()));
    });
    if (!self) {
        if (group) --group->transfersRunning;
        co_return;
    }
    Container* R = targetContainer.get();
    if (is_Sorting || isEmpty || isMerging || !R || R->is_Sorting || R->isMerging || R->isEmpty) {
        // Refused: the giver keeps its coins but leaves the tree, so that it can merge again.
        if (!isMerging) ReleaseFromMerge();
        if (group) --group->transfersRunning;
        co_return;
    }

    is_Sorting = true;
    R->is_Sorting = true;
    R->SetCoinText();
    std::vector<tf::Ref<Coin>> coins = CoinsList;
    for (const tf::Ref<Coin>& c : coins)
        if (c) c->TurnOffCoinText();
    // The top coin leaves first.
    std::reverse(coins.begin(), coins.end());
    Reset_AllCoin_Trails();

    // Ends the exchange; only a final transfer whose last coin lands starts the settle test.
    // Plain lambdas: only the last coin's landing is made a callback (one block per transfer).
    const auto done = [self, targetContainer, P](bool finalLanded) {
        if (self) self->is_Sorting = false;
        if (targetContainer) targetContainer->is_Sorting = false;
        if (P) {
            --P->transfersRunning;
            if (finalLanded) ++P->finalLandings;
        }
    };
    const auto landed = [done, islastContainer] { done(islastContainer); };
    const size_t n = coins.size();
    if (n == 0) {
        // Nothing to hand over: a stack waiting for its first coins must not stay locked.
        done(false);
        co_return;
    }
    const size_t batch = n <= 5 ? 1 : (n <= 9 ? 3 : 4);
    for (size_t i = 0; i < n; ++i) {
        Container* receiver = targetContainer.get();
        Coin* coin = coins[i].get();
        if (!receiver) {
            done(false);
            co_return;
        }
        const bool last = i + 1 == n;
        if (coin) {
            // Only the last coin's landing calls back: the others are given none to carry.
            coin->JumpCoin(receiver, kTransferJumpPower, tf::Ease::Linear, 0, kTransferFlight, false, last,
                           islastContainer, Final_C.get(), P,
                           last ? std::function<void()>(landed) : std::function<void()>());
            sound::Transfer(receiver->CoinData.Coin_Amount);
        } else if (last) {
            done(false);
        }
        if ((i + 1) % batch == 0) co_await tf::Seconds(kBatchPause);
    }
}

bool Container::GetAllCoinStatus(const std::vector<tf::Ref<Coin>>& cList) const
{
    for (const tf::Ref<Coin>& c : cList)
        if (c && (!c->is_reachePos || c->is_moving)) return false;
    return true;
}

// ---- Completion ----

namespace {

constexpr int kCompleteCount = 10;
constexpr double kExcessSettlePause = 0.15;
constexpr double kExcessLaterDelay = 0.05;
constexpr double kCompletionFirstPause = 0.05;
constexpr double kGiveawayPause = 0.35;
constexpr double kNoGiveawayPause = 0.01;
constexpr float kCarrierScale = 1.6f;
constexpr float kCarrierRise = 0.2f;
const tf::Vec3 kCarrierRiseOffset{0, 5, -0.86f};
constexpr float kCarrierPath = 0.35f;
constexpr float kCarrierPathDelay = 0.05f;
constexpr float kCarrierShrink = 0.5f;
const tf::Vec3 kCarrierEndOffset{-0.5f, 0, 0};
const tf::Vec3 kPathBend{-2.5f, 0, 0};
// The part of the screen's width at each side that the bend of the path leaves free.
constexpr float kCarrierScreenMargin = 0.06f;

// The carrier's path to its counter. The bend to the side is narrowed where the screen has no
// room for it, and the column lands with its top coin at the counter rather than its base, so
// that a counter at the top of a tall screen keeps the upper coins on it.
std::vector<tf::Vec3> CarrierPath(tf::Vec3 start, tf::Vec3 counter, float columnHeight)
{
    const tf::Vec3 end = counter + kCarrierEndOffset - tf::Vec3{0, columnHeight, 0};
    const tf::Vec3 straight = (start + end) * 0.5f;
    float bend = 1.0f;
    if (const tf::Camera* camera = tf::Camera::main()) {
        const float width = static_cast<float>(camera->engine().input().screenWidth());
        const float lo = width * kCarrierScreenMargin, hi = width - lo;
        const float x0 = camera->WorldToScreenPoint(straight).x;
        const float x1 = camera->WorldToScreenPoint(straight + kPathBend).x;
        if (x1 < lo && x0 > x1) bend = std::clamp((x0 - lo) / (x0 - x1), 0.0f, 1.0f);
        if (x1 > hi && x1 > x0) bend = std::clamp((hi - x0) / (x1 - x0), 0.0f, 1.0f);
    }
    return {straight + kPathBend * bend, end};
}

tf::Material CoinColour(const Coin* c) { return c && c->_CoinMesh ? c->_CoinMesh->material : tf::Material{}; }

} // namespace

void Container::CheckMerge()
{
    if (isMerging || iscompleted_Container) return;
    if (CoinData.Coin_Amount < kCompleteCount) {
        if (_GridManager) _GridManager->BoardReset_And_Check_For_Merge();
        return;
    }
    if (_GridManager) _GridManager->merges().Completing(this);
    // Never cleared: this stack is used up by its completion.
    isMerging = true;
    iscompleted_Container = true;
    Merge_F(false);
}

void Container::Merge_F(bool check)
{
    if (CoinData.Coin_Amount >= kCompleteCount) {
        const int q = CoinData.Coin_Amount % kCompleteCount;
        if (q == 0) {
            StartRoutine(CoinStackCompleteAnimation());
            return;
        }
        if (givenOutExcessCoins)
            tf::GameLog().Error("Giving Excess error");
        else
            givenOutExcessCoins = true;
        StartRoutine(WaitThenTransferExcess(q));
        return;
    }
    if (iscompleted_Container && CoinData.Coin_Amount > 0 && !isEmpty) {
        // Coins that flew in while a ten was completing: handed on like excess, so that no
        // used-up stack stays on the board with its marks set.
        StartRoutine(WaitThenTransferExcess(CoinData.Coin_Amount));
        return;
    }
    if (_GridManager) {
        _GridManager->merges().CompletionEnded(this);
        if (check) _GridManager->BoardReset_And_Check_For_Merge();
    }
}

tf::Routine Container::WaitThenTransferExcess(int q)
{
    co_await tf::Until([this] { return checkCoinStatus(); });
    co_await tf::Seconds(kExcessSettlePause);
    // Coins that set off towards this stack during the pause must land and settle first: a coin
    // handed on in mid-flight would be listed by two stacks.
    while (!checkCoinStatus()) {
        co_await tf::Until([this] { return checkCoinStatus(); });
        co_await tf::Seconds(kExcessSettlePause);
    }
    // Coins may have landed meanwhile: what goes is what stands above the last full ten.
    const int now = CoinData.Coin_Amount % kCompleteCount;
    if (now != 0) q = now;
    if (now == 0 && CoinData.Coin_Amount >= kCompleteCount) {
        StartRoutine(CoinStackCompleteAnimation());
        co_return;
    }
    TransferExcessCoins(q);
}

void Container::TransferExcessCoins(int q)
{
    if (!_GridManager) return;
    tf::Ref<Container> receiver = _GridManager->GetMatchingContainer(this);
    if (!receiver) receiver = _GridManager->GetNewContainerData(this);
    if (receiver) {
        StartRoutine(waitTransferCoin(q, receiver));
        return;
    }
    // The board had no cell for a fresh stack: rather than stall the board with a stack that can
    // never complete, the excess leaves with the completed ten, and completion carries on as after
    // a give-away.
    _GridManager->SendExcessWithCompletedTen(this, q);
    SetCoinText();
    if (CoinData.Coin_Amount >= kCompleteCount && !isEmpty) {
        Merge_F(false);
        return;
    }
    _GridManager->merges().CompletionEnded(this);
    CheckContainerDestroy();
    // The completion ends here, as after a give-away: pack and scan, or a startable group waits
    // for the next shot.
    _GridManager->BoardReset_And_Check_For_Merge();
}

tf::Routine Container::waitTransferCoin(int q, tf::Ref<Container> TargetContainer)
{
    auto pair = std::make_shared<PossibleListData>();
    pair->P_Con_List = {tf::Ref<Container>(this), TargetContainer};
    Reset_AllCoin_Trails();
    const tf::Ref<Container> self(this);
    // The receiver is exchanging coins until the last one lands: a scan must not take it into a
    // merge with coins still on their way.
    if (TargetContainer) {
        TargetContainer->is_Sorting = true;
        ++TargetContainer->excessHandOnsInbound;
    }
    const std::function<void()> landed = [self, TargetContainer] {
        if (TargetContainer) {
            if (--TargetContainer->excessHandOnsInbound <= 0) {
                TargetContainer->excessHandOnsInbound = 0;
                TargetContainer->is_Sorting = false;
            }
            TargetContainer->SetCoinText();
        }
        if (Container* S = self.get()) {
            // Ten or more complete; fewer, still there, flew in meanwhile and are handed on too.
            if (S->CoinData.Coin_Amount > 0 && !S->isEmpty) {
                S->Merge_F(false);
            } else if (S->_GridManager) {
                S->_GridManager->merges().CompletionEnded(S);
                // The last coins of a completed stack have gone: its completion ends here.
                S->_GridManager->BoardReset_And_Check_For_Merge();
            }
        }
        if (TargetContainer && TargetContainer->CoinData.Coin_Amount >= kCompleteCount) TargetContainer->CheckMerge();
    };
    bool lastLaunched = false;
    for (int i = 0; i < q; ++i) {
        // A coin that flew in meanwhile is on top: it goes once it has landed, never in mid-flight.
        if (!TopCoinLanded()) co_await tf::Until([this] { return TopCoinLanded(); });
        Container* R = TargetContainer.get();
        if (!R || CoinsList.empty()) break;
        Coin* A = CoinsList.back().get();
        Coin* B = CoinsList.size() >= 2 ? CoinsList[CoinsList.size() - 2].get() : nullptr;
        if (!A) break;
        lastLaunched = i == q - 1;
        // The count now, not at the start: coins may have flown in since.
        A->SetText(CoinData.Coin_Amount);
        if (B) B->SetText(CoinData.Coin_Amount - 1);
        float delay = 0;
        if (i == 0)
            A->Spawn_Trail_Long();
        else
            delay = static_cast<float>(kExcessLaterDelay);
        A->TurnOffCoinText();
        haptic::Light();
        const bool last = i == q - 1;
        A->JumpCoin(R, Jump_height, tf::Ease::OutQuart, delay, Jump_duration, false, last, false, R, pair,
                    last ? landed : std::function<void()>());
        sound::Transfer(R->CoinData.Coin_Amount);
        co_await tf::Seconds(duration);
    }
    SetCoinText();
    // Cut short (the receiver went): what is left is handed on afresh.
    if (!lastLaunched) landed();
}

tf::Routine Container::CoinStackCompleteAnimation()
{
    sound::Complete();
    co_await tf::Seconds(kCompletionFirstPause);
    SetCoinText();
    GridManager* gm = _GridManager.get();
    if (gm) {
        gm->GiveawaySpecialCoins(this);
        co_await tf::Seconds(gm->GetNeighboursWithItems(this) >= 1 ? kGiveawayPause : kNoGiveawayPause);
    } else {
        co_await tf::Seconds(kNoGiveawayPause);
    }
    // The ten leaves from coins at rest: one still flying in is not yet on the stack to take.
    if (!checkCoinStatus()) co_await tf::Until([this] { return checkCoinStatus(); });
    gm = _GridManager.get();
    // The counter is reserved now, so that a second ten completed alongside goes elsewhere.
    const int t = gm ? gm->ReserveCounter(CoinData.Coin_Color_Id) : -1;
    std::vector<tf::Ref<Coin>> ten;
    GetLastSetOfCoins(ten);
    Coins.TakeAll(ten);
    if (gm) gm->coins().CountTenTaken(static_cast<int>(ten.size()));
    if (t < 0)
        CoinDelete(std::move(ten));
    else
        CreateSubTransferItem(t, std::move(ten));
}

void Container::GetLastSetOfCoins(std::vector<tf::Ref<Coin>>& tempList) const
{
    const std::vector<tf::Ref<Coin>> coins = CoinsList;
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(coins.size()) - 1;
    for (std::ptrdiff_t index = last; index >= last - (kCompleteCount - 1) && index >= 0; --index)
        if (coins[static_cast<size_t>(index)]) tempList.push_back(coins[static_cast<size_t>(index)]);
}

void Container::CoinDelete(std::vector<tf::Ref<Coin>> TempList)
{
    haptic::Medium();
    if (GridManager* gm = _GridManager.get()) gm->PlaySmoke(TempList, transform().position());
    sound::Smoke();
    for (const tf::Ref<Coin>& c : TempList) {
        Coins.Unlist(c.get());
        if (c) c->gameObject().SetActive(false);
    }
    SetCoinText();
    Merge_F(false);
    // A completion that ends in smoke gives no other cause to scan: a group passed over by the
    // last scan waits for the next shot, and when no shot is left to come it would wait for ever.
    if (_GridManager && CoinData.Coin_Amount == 0 && _GridManager->PiecesToShoot() == 0)
        _GridManager->RescanWhenSettled();
    CheckContainerDestroy();
}

void Container::CreateSubTransferItem(int t, std::vector<tf::Ref<Coin>> TempCoinsList)
{
    const tf::Ref<GridManager> gm = _GridManager;
    if (gm) gm->CarrierStarted();
    tf::GameObject* holder = engine().CreateObject("Transfer-Holder");
    tf::Transform& H = holder->transform();
    if (gm && gm->StarTrail) {
        tf::GameObject* star = tf::Instantiate(gm->StarTrail, H.position(), {}, &H);
        auto* effect = star->GetComponentInChildren<tf::ParticleEffect>();
        if (effect && !TempCoinsList.empty()) effect->SetStartColor(CoinColour(TempCoinsList.front().get()));
    }
    const tf::Vec3 from = transform().position();
    H.SetPosition(from);
    const float gap = gm ? gm->GameData.CoinHeightgap : ::tenfold::GameData{}.CoinHeightgap;
    for (size_t i = 0; i < TempCoinsList.size(); ++i) {
        Coin* coin = TempCoinsList[i].get();
        Coins.Unlist(coin);
        if (!coin) continue;
        // The former top coin rides at the bottom of the carrier.
        coin->transform().SetParent(&H, false);
        coin->transform().SetLocalPosition({0, gap * static_cast<float>(i), 0});
    }
    haptic::Medium();
    sound::Fly();

    tf::TweenEngine& tweens = engine().tweens();
    tweens.Scale(H, kCarrierScale, kCarrierRise).SetEase(tf::Ease::Linear);
    const tf::Ref<Container> self(this);
    const tf::Ref<Coin> top = TempCoinsList.empty() ? tf::Ref<Coin>() : TempCoinsList.back();
    const int target = t;
    const float column = gap * static_cast<float>(std::max<size_t>(1, TempCoinsList.size()) - 1);
    tf::Ref<tf::GameObject> carrier(holder);
    tweens.Move(H, from + kCarrierRiseOffset, kCarrierRise)
        .SetEase(tf::Ease::Linear)
        .OnStart([self, top] {
            if (Container* S = self.get()) {
                // A further ten starts now; otherwise the board is packed and scanned.
                S->Merge_F(true);
                S->SetCoinText();
                S->CheckContainerDestroy();
            }
            if (top) top->SetText(kCompleteCount);
        })
        .OnComplete([gm, target, carrier, column] {
            if (!carrier) return;
            tf::Transform& h = carrier->transform();
            const tf::Vec3 start = h.position();
            // The carrier is still shrinking as it lands.
            const float landing = kCarrierScale * std::max(0.0f, 1.0f - kCarrierPath / kCarrierShrink);
            tf::TweenEngine& service = tf::Engine::Current().tweens();
            service
                .Path(h, CarrierPath(start, gm ? gm->CounterPosition(target, start) : start, column * landing),
                      kCarrierPath)
                .SetDelay(kCarrierPathDelay)
                .SetEase(tf::Ease::Linear)
                .OnStart([carrier] {
                    if (!carrier) return;
                    tf::TweenEngine& shrink = tf::Engine::Current().tweens();
                    shrink.Scale(carrier->transform(), 0, kCarrierShrink).SetEase(tf::Ease::Linear);
                })
                .OnComplete([gm, target, carrier] {
                    haptic::Light();
                    if (carrier) tf::Destroy(carrier.get());
                    if (gm) gm->CarrierLanded(target);
                });
        });
}

tf::Vec3 Container::CarrierRise() { return kCarrierRiseOffset; }

float Container::CarrierScale() { return kCarrierScale; }

} // namespace tenfold
