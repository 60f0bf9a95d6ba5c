#include "rules/pieces/InputControl.h"

#include "rules/board/GridManager.h"
#include "rules/pieces/CoinSpawner.h"
#include "rules/pieces/PieceController.h"
#include <algorithm>
#include <cmath>

#include "feel/GameHaptics.h"
#include "feel/GameSounds.h"
#include "platform/assets/GameSignal.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/services/Log.h"
#include "rules/stacks/Container.h"

namespace tenfold {

namespace {
constexpr double kSettlePause = 0.25;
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
            if (pointer.y <= static_cast<float>(input.screenHeight() / 2)) {
                currentObjectInMovement = ObjectToMove;
                isDragging = true;
                ObjectToMove = nullptr;
                Grab(*currentObjectInMovement, pointer);
                currentObjectInMovement->ShootSpecialRay();
                haptic::Light();
                sound::Pick();
            }
        } else if (isDragging) {
            // A drag whose release went unseen resumes from the new touch, without a jump.
            lastMousePosition = {pointer.x, pointer.y, 0};
            if (currentObjectInMovement) Grab(*currentObjectInMovement, pointer);
        }
    }

    PieceController* piece = currentObjectInMovement.get();
    if (!piece || !canMoveShape || !isDragging) return;
    if (input.PointerHeld()) Drag(*piece, pointer);
    if (input.PointerUp()) {
        FollowFinger(*piece, pointer);
        Release(*piece);
    }
}

float InputControl::FingerWorldX(const PieceController& piece, float screenX) const
{
    const tf::Vec3 at = piece.transform().position();
    const tf::Camera* camera = tf::Camera::main();
    if (!camera) return screenX * _GridManager->GameData.SnapThreshold;
    // The camera does not turn about its vertical axis, so a sideways step on the screen at the
    // piece's depth is a step along world x: the point under the finger on the piece's row.
    const tf::Vec3 screen = camera->WorldToScreenPoint(at);
    return camera->ScreenToWorldPoint({screenX, screen.y, screen.z}).x;
}

float InputControl::PixelsPerUnit(const PieceController& piece) const
{
    const float a = FingerWorldX(piece, 0);
    const float b = FingerWorldX(piece, 100);
    return b != a ? 100 / (b - a) : 1;
}

void InputControl::Grab(PieceController& piece, tf::Vec2 pointer)
{
    const float x = piece.transform().position().x;
    grabOffset_ = x - FingerWorldX(piece, pointer.x);
    dragGoalX = x;
}

void InputControl::FollowFinger(PieceController& piece, tf::Vec2 pointer)
{
    // The goal is a function of where the finger is, not of how it got there frame by frame, so
    // no motion is lost and the same path ends at the same place at any frame rate. Pushing past
    // the range drags the grab point along, so that turning back moves the piece at once.
    const float finger = FingerWorldX(piece, pointer.x);
    const float wanted = finger + grabOffset_;
    dragGoalX = tf::Clamp(wanted, piece.MinMaxValue.x, piece.MinMaxValue.y);
    if (dragGoalX != wanted) grabOffset_ = dragGoalX - finger;
}

void InputControl::Drag(PieceController& piece, tf::Vec2 pointer)
{
    FollowFinger(piece, pointer);

    // Exponential easing toward the goal: after any time t the piece has covered 1 - e^(-k t) of
    // the way, however that time was cut into frames.
    tf::Transform& t = piece.transform();
    const tf::Vec3 c = t.position();
    const float snapSpeed = _GridManager->GameData.SnapSpeed;
    const float step = 1.0f - std::exp(-std::max(0.0f, engine().deltaTime() * snapSpeed));
    float x = c.x + (dragGoalX - c.x) * step;
    if (std::fabs(dragGoalX - x) < 1e-4f) x = dragGoalX;
    t.SetPosition({x, c.y, c.z});
    piece.ShootSpecialRay();
    lastMousePosition = {pointer.x, pointer.y, 0};
}

void InputControl::Release(PieceController& piece)
{
    // The piece goes where the finger left it, whatever part of the easing was still to run.
    tf::Transform& t = piece.transform();
    const tf::Vec3 c = t.position();
    t.SetPosition({dragGoalX, c.y, c.z});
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
