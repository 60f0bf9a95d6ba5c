#include "rules/pieces/InputControl.h"

#include "rules/board/CellBase.h"
#include "rules/board/GridManager.h"
#include "rules/pieces/CoinSpawner.h"
#include "rules/pieces/PieceController.h"
#include <algorithm>
#include <cmath>

#include "feel/GameHaptics.h"
#include "feel/GameSounds.h"
#include "platform/assets/GameSignal.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/services/Log.h"
#include "platform/ui/UIEventSystem.h"
#include "rules/stacks/Container.h"

namespace tenfold {

namespace {
constexpr double kSettlePause = 0.25;
constexpr float kDragFrameTime = 1.0f / 120;
// A frame of a quarter second or more (a stall) is taken as that long.
constexpr int kMaxDragSteps = 30;
} // namespace

void InputControl::OnStart()
{
    canMoveShape = true;
    CanMoveRelese = true;
}

bool InputControl::InputLocked() const
{
    const GridManager* gm = _GridManager.get();
    if (!gm) return true;
    // Once the last target's ten is on its way the level is won: no further piece is taken up.
    return gm->isGameWin || gm->isGameFail || !gm->CheckallContainerStatus() || !CanMoveRelese ||
           gm->LockControlsFor_Tutorial || gm->TargetsAllOnTheirWay();
}

void InputControl::OnUpdate()
{
    if (InputLocked()) return;
    if (ObjectToMove) ObjectToMove->ShootSpecialRay();

    const tf::Input& input = engine().input();
    const tf::Vec2 pointer = input.PointerPosition();
    if (input.PointerDown()) {
        if (!isDragging && canMoveShape && ObjectToMove) {
            lastMousePosition = {pointer.x, pointer.y, 0};
            // A press on a button of the HUD (the undo or hint beside a short landscape board)
            // is the button's, not a grab of the piece.
            const tf::UIEventSystem* ui = tf::UIEventSystem::current();
            if (pointer.y <= static_cast<float>(input.screenHeight() / 2) && !(ui && ui->Raycast(pointer).button)) {
                currentObjectInMovement = ObjectToMove;
                isDragging = true;
                ObjectToMove = nullptr;
                Grab(*currentObjectInMovement);
                currentObjectInMovement->ShootSpecialRay();
                haptic::Light();
                sound::Pick();
            }
        } else if (isDragging) {
            // A drag whose release went unseen resumes from the new touch, without a jump.
            lastMousePosition = {pointer.x, pointer.y, 0};
            if (currentObjectInMovement) Grab(*currentObjectInMovement);
        }
    }

    PieceController* piece = currentObjectInMovement.get();
    if (!piece || !canMoveShape || !isDragging) return;
    if (input.PointerHeld()) Drag(*piece, pointer);
    if (input.PointerUp()) Release(*piece);
}

float InputControl::DragFraction() const
{
    // Frame time x SnapSpeed at the game's 120 frames a second.
    return tf::Clamp01(kDragFrameTime * _GridManager->GameData.SnapSpeed);
}

float InputControl::PixelsPerUnit(const PieceController& piece) const
{
    (void)piece; // the same at every depth: the drag is scaled per pixel, not through the camera
    const float perPixel = _GridManager->GameData.SnapThreshold * DragFraction();
    return perPixel > 0 ? 1 / perPixel : 1;
}

void InputControl::Grab(PieceController& piece) { dragGoalX = piece.transform().position().x; }

void InputControl::Drag(PieceController& piece, tf::Vec2 pointer)
{
    // Each step moves the piece toward its goal, the finger's motion since the last step scaled
    // by SnapThreshold and kept within the range, by the fraction frame time x SnapSpeed. The
    // steps are those of 120 frames a second, as many as the frame time holds, each with its
    // share of the frame's motion: the same finger path then moves the piece as far at any
    // frame rate. What the range cuts off is dropped, so turning back moves the piece at once.
    tf::Transform& t = piece.transform();
    const tf::Vec3 c = t.position();
    const float dx = pointer.x - lastMousePosition.x;
    const float frame = std::max(0.0f, engine().deltaTime());
    const int steps = std::clamp(static_cast<int>(std::lround(frame / kDragFrameTime)), 1, kMaxDragSteps);
    const float fraction = tf::Clamp01(frame / static_cast<float>(steps) * _GridManager->GameData.SnapSpeed);
    const float perStep = dx / static_cast<float>(steps) * _GridManager->GameData.SnapThreshold;
    float x = c.x;
    for (int i = 0; i < steps; ++i) {
        const float goal = tf::Clamp(x + perStep, piece.MinMaxValue.x, piece.MinMaxValue.y);
        x += (goal - x) * fraction;
    }
    dragGoalX = x;
    t.SetPosition({x, c.y, c.z});
    piece.ShootSpecialRay();
    lastMousePosition = {pointer.x, pointer.y, 0};
}

void InputControl::Release(PieceController& piece)
{
    piece.ShoorNormalRay();
    if (!piece.CanShoot()) {
        // Refused: the piece stays picked up, and the next touch carries on with the same drag.
        tf::GameLog().Error("Piece has no column to enter; the release is refused");
        return;
    }
    isDragging = false;
    _GridManager->merges().ClearMergeFlag();
    for (const tf::Ref<Container>& stack : piece.allContainers)
        if (stack) stack->DisableForwardIndicator();
    if (_GridManager->ShootShape) _GridManager->ShootShape->Raise();
    piece.ShootShape();
    StartRoutine(Settle());
}

bool InputControl::ShootAt(int column)
{
    PieceController* piece = ObjectToMove.get();
    GridManager* gm = _GridManager.get();
    if (!piece || !gm || !canMoveShape || isDragging || InputLocked()) return false;
    if (column < 0 || column >= static_cast<int>(gm->Allcolumns.size())) return false;
    const std::vector<tf::Ref<CellBase>>& cells = gm->Allcolumns[static_cast<size_t>(column)].allCellsinColumn;
    const Container* centre = piece->CenterObject.get();
    if (cells.empty() || !cells[0] || !centre) return false;
    // The centre stack's ray goes up the column's first cell.
    tf::Transform& t = piece->transform();
    const tf::Vec3 at = t.position();
    const float dx = cells[0]->transform().position().x - (centre->transform().position().x + centre->RayOffset.x);
    t.SetPosition({at.x + dx, at.y, at.z});
    currentObjectInMovement = ObjectToMove;
    ObjectToMove = nullptr;
    isDragging = true;
    Grab(*piece);
    Release(*piece);
    if (piece->isShot()) return true;
    // Refused: the piece is offered again where it was.
    t.SetPosition(at);
    ObjectToMove = currentObjectInMovement;
    currentObjectInMovement = nullptr;
    isDragging = false;
    return false;
}

bool InputControl::BoardAtRest() const
{
    const GridManager* gm = _GridManager.get();
    return gm && gm->BoardAtRest();
}

tf::Routine InputControl::Settle()
{
    co_await tf::Until([this] { return _GridManager && _GridManager->CheckallContainerMoveStatus(); });
    co_await tf::Seconds(kSettlePause);
    co_await tf::Until([this] { return BoardAtRest(); });
    CanMoveRelese = true;
    isDragging = false;
    if (_GridManager->Puzzles_remaining < 0) co_return;
    CoinSpawner* dealer = CoinSpawner::Instance();
    // A won level deals no further piece: the pieces never shot are paid out with the reward.
    // With none left to deal the dealer is asked all the same; its piece-fail check stands down.
    if (_GridManager->TargetsAllOnTheirWay() && dealer->ShapeinHold) co_return;
    dealer->GetNextToMove();
}

} // namespace tenfold
