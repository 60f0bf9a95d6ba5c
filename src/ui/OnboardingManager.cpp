/*
 * Drives the tutorial by switching prepared objects on and off in answer to two game signals and
 * one button press. Creation shows the first hint, subscribes and starts the scripted deal; the
 * shot signal then hides that hint, and the merge signal locks the controls and dims the backdrop,
 * whose finished fade brings up the second hint. The continue press unlocks the controls, sets the
 * shared flag, clears the screen and unsubscribes. Until then the marker is repositioned every
 * frame while it is visible.
 */
#include "ui/OnboardingManager.h"

#include "platform/core/Camera.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"

#include "feel/GameSounds.h"
#include "platform/assets/GameSignal.h"
#include "platform/assets/SharedBool.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "rules/board/GridManager.h"
#include "ui/CanvasManager.h"

namespace tenfold {

namespace {
void Show(const tf::Ref<tf::GameObject>& obj, bool on)
{
    if (obj) obj->SetActive(on);
}
} // namespace

void OnboardingManager::OnCreate()
{
    // With the flag already set, nothing is subscribed or dealt and the hints are left as they
    // were built.
    if (Done()) return;
    Show(Info_1, true);
    Show(Hand_Animation, true);
    // Subscribed before the deal starts, so a signal raised from inside StartTutorial is heard
    // too.
    Listen();
    if (GridManager* gm = Grid()) gm->StartTutorial();
}

void OnboardingManager::OnDestroyed() { StopListening(); }

void OnboardingManager::OnUpdate()
{
    GridManager* gm = Grid();
    tf::GameObject* marker = DropMarker.get();
    if (!gm || !marker || !marker->activeInHierarchy()) return;
    const tf::Camera* camera = tf::Camera::main();
    const std::optional<tf::Vec3> cell = gm->LandingCellPosition(dropColumn);
    // Without a camera or a landing cell the marker keeps its last position for this frame.
    if (!camera || !cell) return;
    // The canvas's world is the screen in pixels: the arrow stands just above the cell.
    const tf::Vec3 at = camera->WorldToScreenPoint(*cell);
    const tf::Canvas* canvas = tf::Canvas::RootOf(*marker);
    // The lift is in canvas units and the position in pixels, hence the scale: at a factor of 0.5
    // the arrow stands 31 pixels up.
    const float lift = 62 * (canvas ? canvas->scaleFactor() : 1.0f);
    marker->transform().SetPosition({at.x, at.y + lift, 0});
}

void OnboardingManager::TurnOffSet_1()
{
    if (Done()) return;
    if (GridManager* gm = Grid()) gm->TutorialStep = 1;
    Show(Info_1, false);
    Show(Hand_Animation, false);
    if (CanvasManager) CanvasManager->MoveIngameUiParts_Down();
}

void OnboardingManager::TurnOnSet_2()
{
    if (Done()) return;
    if (GridManager* gm = Grid()) {
        // Locked at once rather than when the hint appears, so no shot can be made during the
        // fade.
        gm->LockControlsFor_Tutorial = true;
        gm->TutorialStep = 2;
    }
    FadeBackdrop(kDimAlpha, kDimSeconds, true);
}

void OnboardingManager::TapTo_Continue_Button()
{
    sound::Button();
    if (GridManager* gm = Grid()) gm->LockControlsFor_Tutorial = false;
    if (onboardingStatus) onboardingStatus->Set(true);
    Show(text, false);
    Show(Button, false);
    Show(Info_2, false);
    FadeBackdrop(0, kClearSeconds, false);
    // Nothing moves the tutorial on any more.
    StopListening();
}

// A missing flag counts as not done, so the tutorial still runs.
bool OnboardingManager::Done() const { return onboardingStatus && onboardingStatus->Get(); }

GridManager* OnboardingManager::Grid() const { return CanvasManager ? CanvasManager->_GridManager.get() : nullptr; }

void OnboardingManager::FadeBackdrop(float to, float seconds, bool showSet2)
{
    // A fade still running would otherwise finish after this one, and a dimming cut short by the
    // continue button must not bring the second hint back.
    fade_.Kill();
    // With no backdrop there is no fade to wait for, so the second hint appears immediately.
    if (!Target_black_BG) {
        if (showSet2) {
            Show(Info_2, true);
            Show(text, true);
            Show(Button, true);
        }
        return;
    }
    tf::Tween& fade = engine().tweens().Fade(*Target_black_BG, to, seconds);
    if (showSet2) {
        // The fade may outlast this component, so the callback holds a Ref and tests it instead of
        // capturing this.
        const tf::Ref<OnboardingManager> self(this);
        fade.OnComplete([self] {
            if (!self) return;
            Show(self->Info_2, true);
            Show(self->text, true);
            Show(self->Button, true);
        });
    }
    fade_ = fade;
}

void OnboardingManager::Listen()
{
    GridManager* gm = Grid();
    if (!gm) return;
    const tf::Ref<OnboardingManager> self(this);
    if (gm->ShootShape) {
        // The signal itself is kept, so unsubscribing does not depend on the grid still being
        // reachable.
        shootShape_ = gm->ShootShape;
        shootListener_ = shootShape_->AddListener([self] {
            if (self) self->TurnOffSet_1();
        });
    }
    if (gm->MergeComplete) {
        mergeComplete_ = gm->MergeComplete;
        mergeListener_ = mergeComplete_->AddListener([self] {
            if (self) self->TurnOnSet_2();
        });
    }
}

void OnboardingManager::StopListening()
{
    if (shootShape_) shootShape_->RemoveListener(shootListener_);
    if (mergeComplete_) mergeComplete_->RemoveListener(mergeListener_);
    // Cleared so that a second call does nothing: the continue press and destruction both come
    // here.
    shootShape_ = nullptr;
    mergeComplete_ = nullptr;
}

} // namespace tenfold
