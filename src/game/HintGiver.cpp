#include "game/HintGiver.h"

#include <algorithm>

#include "feel/GameHaptics.h"
#include "feel/GameSounds.h"
#include "game/LevelKeeper.h"
#include "platform/assets/SharedBool.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "rules/board/GridManager.h"
#include "rules/pieces/InputControl.h"
#include "rules/pieces/PieceController.h"
#include "ui/ButtonAnimation.h"
#include "ui/CanvasManager.h"

namespace tenfold {

namespace {

// Canvas units the arrow stands above the landing cell, and how far it bobs.
constexpr float kLift = 70;
constexpr float kBob = 22;
constexpr float kBobSeconds = 0.45f;

tf::Transform* Arrow(const tf::Ref<tf::GameObject>& marker)
{
    if (!marker) return nullptr;
    const std::vector<tf::Transform*>& children = marker->transform().children();
    return children.empty() ? nullptr : children.front();
}

} // namespace

int HintGiver::HintsLeft() const
{
    const GridManager* gm = grid.get();
    return gm ? std::max(0, gm->CurrentLevelTargetData.Hints - gm->HintsUsed) : 0;
}

bool HintGiver::CanAsk() const
{
    const GridManager* gm = grid.get();
    return gm && AskPossible(gm->AtRest());
}

bool HintGiver::AskPossible(bool atRest) const
{
    const GridManager* gm = grid.get();
    if (!atRest || !gm || !input || !content || search_ || column_ >= 0 || HintsLeft() <= 0) return false;
    // Not in the tutorial, which shows the way itself, nor once the win is on its way.
    if (gm->OnboardingStatus && !gm->OnboardingStatus->Get()) return false;
    return !(hud && hud->WinComing());
}

bool HintGiver::Ask()
{
    if (!CanAsk()) return false;
    GridManager* gm = grid.get();
    std::optional<LevelState> rest = gm->Capture();
    PieceController* piece = input->ObjectToMove.get();
    if (!rest || !piece) return false;
    haptic::Light();
    sound::Button();
    forPiece_ = piece;
    search_ = std::make_unique<HintSearch>(content, std::move(*rest),
                                           piece->ReachableColumns(static_cast<int>(gm->Allcolumns.size())));
    ShowButton();
    return true;
}

void HintGiver::OnUpdate()
{
    workLastFrame_ = 0;
    GridManager* gm = grid.get();
    if (search_) {
        // The player moved on (picked the piece up, or a scene change is coming): no hint, none spent.
        if (!gm || !input || input->ObjectToMove != forPiece_ || engine().sceneLoadPending()) {
            search_.reset();
            forPiece_ = nullptr;
        } else {
            const bool done = search_->Step(kUnitsPerFrame);
            workLastFrame_ = search_->UnitsLastStep();
            if (done) {
                const int column = search_->Column();
                search_.reset();
                if (column >= 0) Show(column);
            }
        }
    }
    if (column_ >= 0) {
        if (!forPiece_ || forPiece_->isShot() || !gm || !gm->play.Undecided())
            Hide();
        else
            PlaceMarker();
    }
    ShowButton();
}

void HintGiver::Show(int column)
{
    column_ = column;
    ++grid->HintsUsed;
    haptic::Light();
    if (!marker) return;
    marker->SetActive(true);
    PlaceMarker();
    if (tf::Transform* arrow = Arrow(marker)) {
        arrow->SetLocalPosition({0, 0, 0});
        engine()
            .tweens()
            .LocalMoveY(*arrow, kBob, kBobSeconds)
            .SetEase(tf::Ease::InOutSine)
            .SetLoops(-1, tf::LoopType::Yoyo);
    }
}

void HintGiver::Hide()
{
    column_ = -1;
    forPiece_ = nullptr;
    if (!marker) return;
    if (tf::Transform* arrow = Arrow(marker)) engine().tweens().KillTweensOf(arrow->gameObject());
    marker->SetActive(false);
}

void HintGiver::PlaceMarker()
{
    const tf::Camera* camera = tf::Camera::main();
    const std::optional<tf::Vec3> cell = grid->LandingCellPosition(column_);
    if (!marker || !camera || !cell) return;
    // The canvas's world is the screen in pixels: the arrow stands just above the landing cell.
    const tf::Vec3 at = camera->WorldToScreenPoint(*cell);
    const tf::Canvas* canvas = tf::Canvas::RootOf(*marker);
    const float lift = kLift * (canvas ? canvas->scaleFactor() : 1.0f);
    marker->transform().SetPosition({at.x, at.y + lift, 0});
}

void HintGiver::ShowButton()
{
    // The rest the level keeper found this frame; with keeping off (the tools that play many
    // games) no rest is looked for, and no hint is offered, as no undo is.
    const LevelKeeper* k = keeper.get();
    if (button) {
        const bool keeping = k && LevelKeeper::Enabled();
        const int can = keeping && (AskPossible(k->AtRestThisFrame()) || search_) ? 1 : 0;
        if (can != shownCan_) {
            shownCan_ = can;
            ShowAvailable(*button, can != 0);
        }
    }
    const int left = HintsLeft();
    if (count && left != shownLeft_) {
        shownLeft_ = left;
        count->SetText(std::to_string(left));
    }
}

} // namespace tenfold
