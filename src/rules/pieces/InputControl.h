// The drag gesture: a touch in the lower half of the screen picks up the waiting piece, sideways
// motion slides it along the board by a share of the finger's motion, and lifting the finger fires it; once the
// board has settled the dealer is asked for the next piece.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace tenfold {

class CoinSpawner;
class GridManager;
class PieceController;

class InputControl : public tf::Component {
public:
    tf::Ref<::tenfold::GridManager> _GridManager;
    tf::Ref<PieceController> ObjectToMove;
    tf::Ref<PieceController> currentObjectInMovement;
    tf::Vec3 lastMousePosition{};
    bool isDragging = false;
    // Wired by the scene under its established name; the dealer is used through its locator
    // (CoinSpawner::Instance), as everywhere else.
    tf::Ref<CoinSpawner> _CoinSpawner;
    bool canMoveShape = false;
    bool CanMoveRelese = false;

    void OnStart() override;
    void OnUpdate() override;

    // No piece is taken up or moved: the level is decided or about to be, the board is busy, the
    // tutorial holds the controls.
    bool InputLocked() const;

    // Where the drag has put the piece (its x).
    float dragGoalX = 0;

    // Screen pixels the finger travels for one world unit of the piece's travel on its row.
    float PixelsPerUnit(const PieceController& piece) const;

    // Fires the offered piece into `column` as a drag there and a release would, without the
    // finger's path: for the hint search, which only needs where the shot leads. False when no
    // piece is offered, the input is locked or the piece cannot enter that column.
    bool ShootAt(int column);

private:
    float DragFraction() const;
    void Grab(PieceController& piece);
    void Drag(PieceController& piece, tf::Vec2 pointer);
    void Release(PieceController& piece);
    bool BoardAtRest() const;
    tf::Routine Settle();
};

} // namespace tenfold
