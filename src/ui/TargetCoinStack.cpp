#include "ui/TargetCoinStack.h"

#include "config/GameContent.h"

#include <string>

#include "feel/GameSounds.h"
#include "platform/assets/GameSignal.h"
#include "platform/core/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIWorldPosition.h"
#include "rules/board/GridManager.h"

namespace tenfold {

namespace {

constexpr float kPunch = 0.25f;
constexpr float kPunchSeconds = 0.15f;
// Where a completed stack meets the counter, as a share of the way from the camera to the board's
// floor: nearer than the board, so the carrier rises toward the player as it flies up the screen,
// and far enough from the camera that its path bends across the screen no more than the board.
constexpr float kFlyShare = 0.62f;
// Without a floor in view (a camera looking level or up), this far in front of the camera.
constexpr float kFlyDistance = 10.0f;

} // namespace

void TargetCoinStack::OnCreate()
{
    isCompleted = false;
    if (TickMark) TickMark->SetActive(false);
}

void TargetCoinStack::InitTarget(const TargetCoinData& t, GridManager* _grid)
{
    T = TargetCoinData{};
    T.CoinTypeNeeded = t.CoinTypeNeeded;
    T.Count = t.Count;
    _gridManager = _grid;
    if (StackImage) StackImage->SetSprite(t.CoinTypeNeeded.UiStackImage);
    if (SymbolImage)
        SymbolImage->SetSprite(t.CoinTypeNeeded.ColorNo == kAnyColor ? "any" : t.CoinTypeNeeded.col_material.symbol);
    ColorTypeNeeded = t.CoinTypeNeeded.ColorNo;
    CountRemaining = t.Count;
    if (countText) countText->SetText(std::to_string(CountRemaining));
}

void TargetCoinStack::Show(int remaining)
{
    remaining = remaining < 0 ? 0 : remaining;
    if (remaining == CountRemaining && (remaining > 0 || isCompleted)) return;
    CountRemaining = remaining;
    T.Count = remaining;
    if (countText) countText->SetText(std::to_string(CountRemaining));
    if (CountRemaining <= 0) {
        if (TickMark) TickMark->SetActive(true);
        if (countText) countText->gameObject().SetActive(false);
        // Heard when a ten meets it in play; a restored level's met counter shows its tick quietly.
        if (!isCompleted && arrived_) sound::TargetMet();
        isCompleted = true;
    }
}

void TargetCoinStack::ReduceCount()
{
    arrived_ = true;
    if (_gridManager) {
        const std::vector<PlayState::Target>& targets = _gridManager->play.targets();
        if (TargetIndex >= 0 && static_cast<size_t>(TargetIndex) < targets.size())
            Show(targets[static_cast<size_t>(TargetIndex)].remaining);
    }

    if (anim) return;
    // Taken at once, not when the punch starts: a second arrival in the same frame must not punch
    // again.
    anim = true;
    const tf::Ref<TargetCoinStack> self(this);
    engine()
        .tweens()
        .PunchScale(transform(), {kPunch, kPunch, kPunch}, kPunchSeconds, 0, 1)
        .SetEase(tf::Ease::Linear)
        .OnComplete([self] {
            TargetCoinStack* counter = self.get();
            if (!counter) return;
            counter->anim = false;
            counter->transform().SetLocalScale(tf::Vec3::One());
            if (counter->_gridManager && counter->_gridManager->MergeComplete)
                counter->_gridManager->MergeComplete->Raise();
        });
}

void TargetCoinStack::CountReduce() {}

tf::Vec3 TargetCoinStack::FlyToPosition() const
{
    const tf::RectTransform* rect = gameObject().GetComponent<tf::RectTransform>();
    const tf::Camera* camera = tf::Camera::main();
    if (!rect || !camera || !rect->canvas()) return transform().position();
    const tf::Vec3 eye = camera->transform().position(), ahead = camera->transform().forward();
    const float toFloor = ahead.y < -1e-3f ? -eye.y / ahead.y : kFlyDistance / kFlyShare;
    return tf::UIWorldPosition(*rect, *camera, kFlyShare * toFloor);
}

} // namespace tenfold
