// One stack of coins of a single colour: its record and coin bookkeeping, its travel along a
// column into its cell, and its role in merges and completion.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "config/ContainerCoinData.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Watched.h"
#include "platform/physics/Physics.h"
#include "platform/routines/Routine.h"
#include "rules/stacks/CoinStack.h"
#include "rules/stacks/Direction.h"

namespace tf {
class GameObject;
class Transform;
} // namespace tf

namespace tenfold {

class CellBase;
class Coin;
class ColumnData;
class GridManager;
class PieceController;
struct PossibleListData;

class Container : public tf::Component {
public:
    bool isDraggable = false;
    tf::Template Spark_Effect;
    // The coin anchor: coins are its children, at slot heights above it.
    tf::Transform* ItemHoldPos = nullptr;
    tf::Transform* Holder_Transform = nullptr;
    bool useForwardIndicators = false;
    tf::Watched<bool> isMerging{false, tf::Mark::Motion};
    tf::Ref<tf::GameObject> forwardIndicators;
    tf::Ref<tf::GameObject> visual;
    tf::Ref<tf::GameObject> TrailEffect;

private:
    [[maybe_unused]] tf::Ref<CellBase> oldCellbase;

public:
    tf::Ref<CellBase> TargetCellColumn;
    tf::Ref<GridManager> _GridManager;
    bool CanMoveRight = false;
    bool CanMoveLeft = false;
    bool canShowDebug = false;
    // The per-frame step that carries the stack sleeps while this is false; the moves that set it
    // (MoveToColumn, MoveToThisCellFromWaitList, Move_Up_In_Column) wake it.
    tf::Watched<bool> MovetowardsTargetCell{false, tf::Mark::Motion};
    tf::Ref<PieceController> _pc;
    tf::Ref<CellBase> FinalTargetPosCellbase;
    tf::WatchedRef<CellBase> CurrentCellbase;
    // The origin stands for no target.
    tf::Vec3 Target_Grid_MovePos{};
    tf::Vec3 RayOffset{};
    // The stack's coins; the three below are its parts under their established names, read-only.
    CoinStack Coins;
    // The next coin slot.
    const std::int32_t& counter = Coins.slotCounter();
    const ContainerCoinData& CoinData = Coins.data();
    // Bottom (index 0) to top.
    const std::vector<tf::Ref<Coin>>& CoinsList = Coins.list();
    std::vector<tf::Ref<Container>> Left_P_List;
    std::vector<tf::Ref<Container>> Right_P_List;
    std::vector<tf::Ref<Container>> Down_P_List;
    std::vector<tf::Ref<Container>> Up_P_List;
    tf::Ref<Container> Main_Parent_Container;
    std::int32_t Weight = 0;
    tf::Watched<bool> isEmpty = false;
    tf::Watched<bool> isOutofGrid = false;
    tf::Watched<bool> iscompleted_Container{false, tf::Mark::Motion};
    bool is_First_toColumn = false;
    tf::Watched<bool> is_Sorting{false, tf::Mark::Motion};
    tf::Watched<bool> is_InSorting{false, tf::Mark::Motion};
    tf::Watched<bool> is_Internal_Sorting{false, tf::Mark::Motion};
    std::int32_t column_id = 0;
    // Excess hand-ons whose coins are still flying here. The stack stays marked as exchanging
    // coins until the last has landed, whatever else (a gift coin) lands meanwhile.
    std::int32_t excessHandOnsInbound = 0;
    bool ReceivingExcess() const { return excessHandOnsInbound > 0; }

private:
    // Tuning of the hand-on of excess coins; fixed, not template settings.
    bool givenOutExcessCoins = false;
    float duration = 0.1f;
    float Jump_duration = 0.4f;
    float Jump_height = 7;

public:
    // Distance of the waiting spot in front of a full column's entry cell.
    static constexpr float kWaitingSpotDepth = 1.4f;
    static constexpr float kRayLength = 100;

    void OnCreate() override;
    void OnUpdate() override;
    // References to it read absent from now: the checkers' cue.
    void OnDestroyed() override { tf::ChangeMarks::Note(); }

    void EnableForwardIndicator();
    void DisableForwardIndicator();
    void ShootRay();
    void ShootSplRay();
    // The two halves of ShootSplRay: the aim (TargetCellColumn, as ShootRay) and the landing cell
    // lit in the column aimed at. The aim says whether the ray met anything.
    bool AimAtColumn();
    void LightLandingCell();
    // The casts the column ray has made: a drag over one column makes one.
    std::uint64_t columnRayCasts() const { return columnRay_.casts; }
    void InitCoinsData(const ContainerCoinData& c_data);
    void SetCoinText();
    bool checkCoinStatus() const;
    bool TopCoinLanded() const;
    // The next coin slot, local to ItemHoldPos; takes the slot.
    tf::Vec3 GetNewCoinPos();
    void CheckContainerDestroy();
    void DestroyByCommand();
    void DestroyOnWaitingList();
    // Leaves the stack's coins behind, shrinking away over `seconds`, for a stack about to be
    // destroyed by a command: the board is free at once and the player still sees it go.
    void FadeAway(float seconds);
    // How a completed ten leaves the board: it rises by this much from its cell, growing to this
    // scale, before it flies to its counter (the board's framing keeps that rise on screen).
    static tf::Vec3 CarrierRise();
    static float CarrierScale();
    void AddCoin(Coin* c);
    void RemoveCoin(Coin* c);

    void Move_IN_Column();
    void MoveToColumn();
    void MoveToThisCellFromWaitList(CellBase* cellBase);
    void Move_Up_In_Column();

    // Completion at ten coins or more.
    void CheckMerge();
    // The top ten fly to the HUD counter t on a carrier.
    void CreateSubTransferItem(int t, std::vector<tf::Ref<Coin>> TempCoinsList);

    // Neighbour scan and merge tree.
    std::vector<tf::Ref<Container>> CheckNeighbours();
    void CheckNeighbours(std::vector<tf::Ref<Container>>& PosibileList);
    void CheckPossibleMerge(Container* _container, int ColorId, std::vector<tf::Ref<Container>>& MergeList,
                            Direction direction);
    void checkOnlyUpperSide(std::vector<tf::Ref<Container>>& UpList);
    void checkOnlyDownSide(std::vector<tf::Ref<Container>>& UpList);
    // Fills Up_P_List with the same-colour run straight above; returns its length.
    int checkOnlyUpperSideWithoutList();
    int checkOnlyDownSideWithoutList();
    void LoadAllNeighbours(const std::vector<tf::Ref<Container>>& MainSortList);
    // True when the merge tree below this stack is empty.
    bool CheckNeighBourStatus() const;
    // True when every child left in the tree has been emptied out.
    bool checkNeighBours_V2() const;
    // On its way along a column to its cell or waiting place.
    bool Travelling() const { return MovetowardsTargetCell; }
    // Idle for merging: not emptied, in no merge tree, exchanging no coins, not completing.
    bool FreeForMerge() const { return !isEmpty && !is_InSorting && !is_Sorting && !isMerging; }
    // A parent that has given its coins away and been emptied no longer counts.
    bool HasLiveParent() const;
    // Leaves the merge it was taken into, keeping its coins: no tree mark, no parent, no children.
    void ReleaseFromMerge();

    // Sorting and transfer.
    void SortInternal(bool isFinal, Container* Final_C, std::shared_ptr<PossibleListData> P);
    bool GetAllCoinStatus(const std::vector<tf::Ref<Coin>>& cList) const;
    tf::Routine ActivateTransfer(tf::Ref<Container> targetContainer, bool islastContainer, tf::Ref<Container> Final_C,
                                 std::shared_ptr<PossibleListData> P);

    CellBase* GetCellbase_on_Direction(Direction dir) const;
    void Reset_AllCoin_Trails();

private:
    void SpawnSparkEffect();

    void Merge_F(bool check);
    tf::Routine CoinStackCompleteAnimation();
    tf::Routine WaitThenTransferExcess(int q);
    void TransferExcessCoins(int q);
    tf::Routine waitTransferCoin(int q, tf::Ref<Container> TargetContainer);
    void GetLastSetOfCoins(std::vector<tf::Ref<Coin>>& tempList) const;
    void CoinDelete(std::vector<tf::Ref<Coin>> TempList);

    void GetonlyUpperSideContainers(int colorid, Container* container, std::vector<tf::Ref<Container>>& clist);
    void GetOnlyDownSideContainers(int colorid, Container* container, std::vector<tf::Ref<Container>>& clist);
    void GetNeihboursInDirection(Direction direction, int color_Checking_For,
                                 std::vector<tf::Ref<Container>>& inputList,
                                 const std::vector<tf::Ref<Container>>& MainList);
    tf::Routine SortInternalRoutine(bool isFinal, tf::Ref<Container> Final_C, std::shared_ptr<PossibleListData> P);
    tf::Routine SortinternalFunction(std::vector<tf::Ref<Container>>& N_List, int id, bool isfinal,
                                     tf::Ref<Container> Final_C, std::shared_ptr<PossibleListData> P);

    // Places the stack on a cell it has been sent to: the cell now names it.
    void TakeCell(CellBase* cell);
    void LeaveCell();
    void LeaveQueue();
    void ForgetInController();
    ColumnData* ColumnOf(const CellBase* cell) const;
    CellBase* CastColumnRay(bool& hitSomething) const;
    // The column ray's last answer: its origin moves with the stack, its direction does not.
    mutable tf::KeptRay columnRay_;
    void Arrive();
};

} // namespace tenfold
