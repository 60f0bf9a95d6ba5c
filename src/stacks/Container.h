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
#include "platform/routines/Routine.h"
#include "stacks/Direction.h"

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
    bool isMerging = false;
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
    bool MovetowardsTargetCell = false;
    tf::Ref<PieceController> _pc;
    tf::Ref<CellBase> FinalTargetPosCellbase;
    tf::Ref<CellBase> CurrentCellbase;
    // The origin stands for no target.
    tf::Vec3 Target_Grid_MovePos{};
    tf::Vec3 RayOffset{};
    std::int32_t counter = 0;
    ContainerCoinData CoinData;
    // Bottom (index 0) to top.
    std::vector<tf::Ref<Coin>> CoinsList;
    std::vector<tf::Ref<Container>> Left_P_List;
    std::vector<tf::Ref<Container>> Right_P_List;
    std::vector<tf::Ref<Container>> Down_P_List;
    std::vector<tf::Ref<Container>> Up_P_List;
    tf::Ref<Container> Main_Parent_Container;
    std::int32_t Weight = 0;
    bool isEmpty = false;
    bool isOutofGrid = false;
    bool iscompleted_Container = false;
    bool is_First_toColumn = false;
    bool is_Sorting = false;
    bool is_InSorting = false;
    bool is_Internal_Sorting = false;
    std::int32_t column_id = 0;

private:
    // Read by the completion's hand-on of excess coins.
    [[maybe_unused]] bool givenOutExcessCoins = false;
    [[maybe_unused]] float duration = 0.1f;
    [[maybe_unused]] float Jump_duration = 0.4f;
    [[maybe_unused]] float Jump_height = 7;

public:
    // Distance of the waiting spot in front of a full column's entry cell.
    static constexpr float kWaitingSpotDepth = 1.4f;
    static constexpr float kRayLength = 100;

    void OnCreate() override;
    void OnUpdate() override;

    void EnableForwardIndicator();
    void DisableForwardIndicator();
    void ShootRay();
    void ShootSplRay();
    void InitCoinsData(const ContainerCoinData& c_data);
    void SetCoinText();
    bool checkCoinStatus() const;
    // The next coin slot, local to ItemHoldPos; takes the slot.
    tf::Vec3 GetNewCoinPos();
    void CheckContainerDestroy();
    void DestroyByCommand();
    void DestroyOnWaitingList();
    void AddCoin(Coin* c);
    void RemoveCoin(Coin* c);

    void Move_IN_Column();
    void MoveToColumn();
    void MoveToThisCellFromWaitList(CellBase* cellBase);
    void Move_Up_In_Column();

    // Completion at ten coins or more.
    void CheckMerge();

    // Neighbour scan and merge tree.
    std::vector<tf::Ref<Container>> CheckNeighbours();
    int checkOnlyUpperSideWithoutList();
    void checkOnlyUpperSide(std::vector<tf::Ref<Container>>& UpList);
    void LoadAllNeighbours(const std::vector<tf::Ref<Container>>& MainSortList);
    // True when the merge tree below this stack is empty.
    bool CheckNeighBourStatus() const;

    // Sorting and transfer.
    void SortInternal(bool isFinal, Container* Final_C, std::shared_ptr<PossibleListData> P);
    bool GetAllCoinStatus(const std::vector<tf::Ref<Coin>>& cList) const;
    tf::Routine ActivateTransfer(tf::Ref<Container> targetContainer, bool islastContainer, tf::Ref<Container> Final_C,
                                 std::shared_ptr<PossibleListData> P);

    CellBase* GetCellbase_on_Direction(Direction dir) const;
    void Reset_AllCoin_Trails();

private:
    void SpawnSparkEffect();
    // Places the stack on a cell it has been sent to: the cell now names it.
    void TakeCell(CellBase* cell);
    void LeaveCell();
    void LeaveQueue();
    void ForgetInController();
    ColumnData* ColumnOf(const CellBase* cell) const;
    CellBase* CastColumnRay(bool& hitSomething) const;
    void Arrive();
};

} // namespace tenfold
