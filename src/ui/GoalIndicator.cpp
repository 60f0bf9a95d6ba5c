/*
 * Plays the goal panel as a chain: backdrop fade, container pop, items pop, a hold, then shrink
 * and flight together. EnablePanel parks the caller's callback in pending_, and both the chain's
 * end and a tap reach it through Begin, which empties pending_ so that it runs once. Later steps
 * hold a Ref to the component and test it before use. A missing backdrop, container or item holder
 * drops its own step and the chain goes on.
 */
#include "ui/GoalIndicator.h"

#include <string>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/services/Log.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Text.h"
#include "rules/board/GridManager.h"
#include "ui/TargetCoinStack.h"

namespace tenfold {

namespace {

// In seconds, except kShrinkTo. Play begins after 0.4 + 0.65 + 0.5 + 0.35 + 0.85 = 2.75; kFlyUp
// runs alongside kShrink and kBackdropOut follows the start of play, so neither adds to the sum.
constexpr float kBackdropIn = 0.4f;
constexpr float kContainerPop = 0.65f;
constexpr float kItemsPop = 0.5f;
constexpr float kHold = 0.35f;
constexpr float kShrinkTo = 0.4f;
constexpr float kShrink = 0.85f;
constexpr float kFlyUp = 0.65f;
constexpr float kBackdropOut = 0.5f;

} // namespace

void GoalIndicator::OnUpdate()
{
    if (engine().playPaused()) {
        // Settings opened while the backdrop still fades out after play began: the fade would
        // wait with them and darken the whole screen, so it ends now.
        if (!pending_ && Bg && Bg->alpha() > 0) {
            // Killed before the alpha is set, or the fade would write over the zero when it ran
            // on.
            engine().tweens().KillTweensOf(Bg->gameObject());
            Bg->SetAlpha(0);
        }
        // Leaving here also keeps a tap made in the settings from skipping the panel.
        return;
    }
    if (pending_ && engine().input().PointerUp()) Skip();
}

void GoalIndicator::Begin()
{
    // Emptied before the call, so a callback that opens the panel again keeps its new pending_.
    std::function<void()> callback = std::move(pending_);
    pending_ = nullptr;
    if (callback) callback();
}

void GoalIndicator::Skip()
{
    if (!pending_) return;
    // A tap can land during any step, so the hold is stopped here and the tweens below; a hold
    // left running would start the shrink after play began.
    StopAllRoutines();
    tf::TweenEngine& tweens = engine().tweens();
    if (Container) {
        tweens.KillTweensOf(*Container);
        Container->transform().SetLocalScale({0, 0, 0});
    }
    if (ItemHolder_2) tweens.KillTweensOf(*ItemHolder_2);
    if (Bg) {
        tweens.KillTweensOf(Bg->gameObject());
        Bg->blocksRaycasts = false;
        tweens.Fade(*Bg, 0.0f, kBackdropOut).SetEase(tf::Ease::Linear);
    }
    Begin();
}

void GoalIndicator::EnablePanel(std::function<void()> onBegin)
{
    pending_ = std::move(onBegin);
    const tf::Ref<GoalIndicator> self(this);
    // Goes through Begin rather than holding onBegin, so it does nothing if a tap has already run
    // it.
    const std::function<void()> callback = [self] {
        if (self) self->Begin();
    };
    if (Bg) Bg->blocksRaycasts = true;
    GridManager* gm = _gridManager.get();
    if (gm && P_ItemIndicator) {
        const tf::Vec3 at = ItemIndi_Holder ? ItemIndi_Holder->position() : tf::Vec3{};
        const tf::Vec3 euler = ItemIndi_Holder ? ItemIndi_Holder->eulerAngles() : tf::Vec3{};
        const std::vector<PlayState::Target>& state = gm->play.targets();
        for (size_t i = 0; i < gm->CurrentLevelTargetData.TargetCoins.size(); ++i) {
            // What the level still asks: all of it, or what a restored level has left.
            TargetCoinData target = gm->CurrentLevelTargetData.TargetCoins[i];
            // Matched by index on a copy, leaving the level's data as it is: a target of 5 with 2
            // remaining shows 2.
            if (i < state.size()) target.Count = state[i].remaining;
            tf::GameObject* obj = tf::Instantiate(P_ItemIndicator, at, euler, ItemIndi_Holder);
            if (TargetCoinStack* indicator = obj->GetComponent<TargetCoinStack>())
                indicator->InitTarget(target, gm);
            else
                tf::GameLog().Error("GoalIndicator: the indicator template makes no TargetCoinStack");
        }
    }
    // A restored level's piece in play is not among the pieces still to deal.
    if (MOves_Left && gm) MOves_Left->SetText(std::to_string(gm->Puzzles_remaining + (gm->Restoring() ? 1 : 0)));

    tf::TweenEngine& tweens = engine().tweens();
    // The steps are defined last first, since each captures the one after it.
    const auto leave = [self, callback] {
        if (self) self->StartRoutine(self->Disablepanel(kHold, callback));
    };
    const auto popItems = [self, leave] {
        if (!self) return;
        if (self->ItemHolder_2)
            self->engine()
                .tweens()
                .Scale(self->ItemHolder_2->transform(), 1.0f, kItemsPop)
                .SetEase(tf::Ease::OutBack)
                .OnComplete(leave);
        else
            leave();
    };
    const auto popContainer = [self, popItems] {
        if (!self) return;
        if (self->Container)
            self->engine()
                .tweens()
                .Scale(self->Container->transform(), 1.0f, kContainerPop)
                .SetEase(tf::Ease::OutBack)
                .OnComplete(popItems);
        else
            popItems();
    };
    if (Bg) {
        Bg->SetAlpha(0);
        tweens.Fade(*Bg, 1.0f, kBackdropIn).SetEase(tf::Ease::Linear).OnComplete(popContainer);
    } else {
        popContainer();
    }
}

tf::Routine GoalIndicator::Disablepanel(float dur, std::function<void()> callback)
{
    co_await tf::Seconds(dur);
    if (!Container) {
        if (callback) callback();
        co_return;
    }
    tf::TweenEngine& tweens = engine().tweens();
    tf::Transform& body = Container->transform();
    const tf::Ref<GoalIndicator> self(this);
    // The panel shrinks while it flies up and out; play begins once it has shrunk.
    tweens.Scale(body, kShrinkTo, kShrink).SetEase(tf::Ease::InBack).OnComplete([self, callback] {
        if (callback) callback();
        // Tested after the callback, which may have destroyed the component.
        if (!self) return;
        tf::TweenEngine& t = self->engine().tweens();
        // Play has begun: the fading backdrop no longer takes the touches meant for the HUD.
        if (self->Bg) {
            self->Bg->blocksRaycasts = false;
            t.Fade(*self->Bg, 0.0f, kBackdropOut).SetEase(tf::Ease::Linear);
        }
        if (self->Container) t.Scale(self->Container->transform(), 0.0f, 0);
    });
    // Ends 0.2 s before the shrink, so the body has arrived when play begins.
    tweens.LocalMoveY(body, leaveLocalY, kFlyUp).SetEase(tf::Ease::InOutBack);
}

} // namespace tenfold
