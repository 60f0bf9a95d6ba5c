#include "rules/pieces/InputControl.h"

#include "rules/board/GridManager.h"
#include "rules/pieces/CoinSpawner.h"
#include "rules/pieces/PieceController.h"
#include "platform/assets/GameSignal.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/services/Log.h"
#include "rules/stacks/Container.h"
#include "feel/GameHaptics.h"
#include "feel/GameSounds.h"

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
                currentObjectInMovement->ShootSpecialRay();
                haptic::Light();
                sound::Pick();
            }
        } else if (isDragging) {
            // A drag whose release went unseen resumes from the new touch, without a jump.
            lastMousePosition = {pointer.x, pointer.y, 0};
        }
    }

    PieceController* piece = currentObjectInMovement.get();
    if (!piece || !canMoveShape || !isDragging) return;
    if (input.PointerHeld()) Drag(*piece, pointer);
    if (input.PointerUp()) Release(*piece);
}

void InputControl::Drag(PieceController& piece, tf::Vec2 pointer)
{
    const float dx = pointer.x - lastMousePosition.x;
    tf::Transform& t = piece.transform();
    const tf::Vec3 c = t.position();
    const float snapThreshold = _GridManager->GameData.SnapThreshold;
    const float snapSpeed = _GridManager->GameData.SnapSpeed;
    tf::Vec3 goal = c + tf::Vec3{1, 0, 0} * (dx * snapThreshold);
    goal.x = tf::Clamp(goal.x, piece.MinMaxValue.x, piece.MinMaxValue.y);
    const float step = tf::Clamp01(engine().deltaTime() * snapSpeed);
    t.SetPosition({c.x + (goal.x - c.x) * step, c.y, c.z});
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
    _GridManager->checkMerge = false;
    for (const tf::Ref<Container>& stack : piece.allContainers)
        if (stack) stack->DisableForwardIndicator();
    if (_GridManager->ShootShape) _GridManager->ShootShape->Raise();
    piece.ShootShape();
    StartRoutine(Settle());
}

bool InputControl::BoardAtRest() const
{
    const GridManager* gm = _GridManager.get();
    return gm && gm->CheckallContainerStatus() && !gm->CheckingMovement && gm->CurrentlyMerging.empty() &&
           gm->Currently_Merging_List.empty() && gm->CheckallContainerMoveStatus();
}

tf::Routine InputControl::Settle()
{
    co_await tf::Until([this] { return _GridManager && _GridManager->CheckallContainerMoveStatus(); });
    co_await tf::Seconds(kSettlePause);
    co_await tf::Until([this] { return BoardAtRest(); });
    CanMoveRelese = true;
    isDragging = false;
    // A won level deals no further piece: the pieces never shot are paid out with the reward.
    if (_GridManager->Puzzles_remaining < 0 || _GridManager->TargetsAllOnTheirWay()) co_return;
    CoinSpawner* dealer = _CoinSpawner ? _CoinSpawner.get() : CoinSpawner::Instance();
    dealer->GetNextToMove();
}

} // namespace tenfold
