// One cell of the board (or of the source line below it): its occupancy, its links to the eight
// neighbours, the queue of stacks waiting outside its full column, and its landing ring.
#pragma once

#include <vector>

#include "config/PreBoardData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Watched.h"

namespace tf {
class BoxCollider;
class GameObject;
class MeshRenderer;
class Transform;
} // namespace tf

namespace tenfold {

class Container;
class GridManager;

class CellBase : public tf::Component {
public:
    tf::Ref<tf::GameObject> RingEffect;
    tf::Watched<bool> isSourceCell = false;
    bool isActive = false;
    bool showIndicator = false;
    tf::WatchedRef<Container> ObjPlaced;
    tf::MeshRenderer* _sp = nullptr;
    tf::Ref<tf::GameObject> Indicator;
    tf::Ref<tf::GameObject> Visuals;
    bool isCellOccupied = false;
    tf::Ref<GridManager> _gridManager;
    int _cellIndex = 0;
    GridCoordinate _cellCoordinates;
    std::vector<tf::Ref<CellBase>>* _parentCellList = nullptr;
    tf::Transform* ItemHoldPos = nullptr;
    tf::Watched<bool> itemAdded = false;
    // Claimed: a stack stands here or has been sent here. Column searches skip claimed cells, and the
    // landing preview kept between frames looks again when a claim changes.
    tf::Watched<bool> isPosLocked = false;
    tf::Ref<tf::GameObject> LockedVisual;
    tf::Ref<tf::GameObject> TutIndicator;
    tf::BoxCollider* Collider = nullptr;
    // Orthogonal neighbours: left, right, up, down.
    std::vector<tf::Ref<CellBase>> NeighboursList;
    // All eight: left, right, up, down, up-left, up-right, down-left, down-right.
    std::vector<tf::Ref<CellBase>> GiveAwayNeighboursList;
    tf::Ref<CellBase> Left_Cell;
    tf::Ref<CellBase> Up_Left_Cell;
    tf::Ref<CellBase> Up_Right_Cell;
    tf::Ref<CellBase> Right_Cell;
    tf::Ref<CellBase> Down_Right_Cell;
    tf::Ref<CellBase> Down_Left_Cell;
    tf::Ref<CellBase> Up_Cell;
    tf::Ref<CellBase> Down_Cell;
    // First in, first out: stacks shot into this cell's column while it was full.
    std::vector<tf::Ref<Container>> NextInWaiting;

    // Physics layer of board cells, against which the stacks aim.
    static constexpr int kPlayCellLayer = 6;

    tf::Transform& ObjTransform() const { return transform(); }
    int CellIndex() const { return _cellIndex; }
    GridCoordinate CellCoordinates() const { return _cellCoordinates; }

    void InitializeCell(GridManager* gridManager, int cellIndex, GridCoordinate cellCoordinates,
                        std::vector<tf::Ref<CellBase>>* parentCellList);
    void AddItem(Container* container);
    void RemoveItem();
    void CleanUpCell();
    void GetNeighBours();
    CellBase* GetEmptyinNeighbours() const;
    void ActivateCell();

    void OnStart() override;
    // References to it read absent from now: the checkers' cue.
    void OnDestroyed() override { tf::ChangeMarks::Note(); }

    // Asks for the landing ring (or drops the request), drawn at once; the board watches a lit cell
    // once a frame until it is claimed, so a cell has no per-frame step of its own.
    void SetIndicator(bool on);
    // Shows the ring while it is asked for and the cell is free; false once it is off and no
    // longer asked for (the board then stops looking at it).
    bool RefreshRing();

private:
    void LinkNeighbour(int dx, int dy, tf::Ref<CellBase>& link, bool orthogonal);
};

} // namespace tenfold
