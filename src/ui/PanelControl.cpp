/*
 * Opens and closes a result panel as one chain of tweens. DisableAll is the resting state, with
 * parts at scale 0 and buttons not pressable, and OpenPanel starts from it: the backdrop fades in,
 * then WinChain or FailChain pops the parts one after another, each pop starting the next when it
 * completes. The buttons take presses only at the end of that chain. is_PanelActive guards against
 * a second opening until DisableAll clears it. On the day's level a Share button is added to the
 * panel's body, and its presses run outside the chain.
 */
#include "ui/PanelControl.h"

#include "platform/ui/Image.h"

#include <string>
#include <utility>
#include <vector>

#include "config/DailyShare.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/Share.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "rules/board/GridManager.h"
#include "ui/CanvasManager.h"
#include "ui/LocalizedText.h"

namespace tenfold {

namespace {

// With every part in the scene, the win chain takes about 0.4 + 5 × 0.55 = 3.15 seconds before
// Next can be pressed. The fail chain has four pops in a row and takes about 2.6.
constexpr float kBackdropFade = 0.4f;
constexpr float kPop = 0.55f;
// The glow turns by this much every tenth of a second, without end.
constexpr float kGlowStepDegrees = 1.0f;
// One degree per step makes ten degrees a second, so a full turn takes 36 seconds.
constexpr float kGlowStepSeconds = 0.1f;

// Sets the scale to 0 through a tween of no length. As a free function it has no component to ask
// for the engine, so it takes the current one.
void ScaleNow(const tf::Ref<tf::GameObject>& obj)
{
    if (obj) tf::Engine::Current().tweens().Scale(obj->transform(), 0.0f, 0);
}

const tf::Color kShareColour = tf::Color::Rgba8(46, 84, 170);
constexpr tf::Vec2 kShareSize{360, 90};
// How long the caption says the text was copied.
constexpr float kCopiedSeconds = 1.6f;

// Parts are optional in the scene, so an empty reference is passed over here instead of at each
// call.
void Activate(const tf::Ref<tf::GameObject>& obj, bool on)
{
    if (obj) obj->SetActive(on);
}

} // namespace

// The pops grow parts from scale 0, so the panel closes itself first, whatever scale the scene
// laid the parts out with.
void PanelControl::OnStart() { DisableAll(); }

// Null when either the canvas manager or its grid is absent. Callers test for it and fall back to
// no stars, no coins or no Share button.
GridManager* PanelControl::Grid() const { return CanvasManager ? CanvasManager->_GridManager.get() : nullptr; }

// Static, so that the last callback of a chain can call it holding just the buttons. An object
// without a Button is left as it is.
void PanelControl::SetPressable(const tf::Ref<tf::GameObject>& obj, bool on)
{
    if (!obj) return;
    if (tf::Button* button = obj->GetComponent<tf::Button>()) button->interactable = on;
}

void PanelControl::Pop(const tf::Ref<tf::GameObject>& obj, float seconds, std::function<void()> then)
{
    if (!obj) {
        // A part the scene leaves out does not hold the chain up.
        if (then) then();
        return;
    }
    // OutBack carries the scale a little past 1 before it settles there, which gives the pop its
    // bounce. The callback waits for the settled end.
    tf::Tween& pop = engine().tweens().Scale(obj->transform(), 1.0f, seconds).SetEase(tf::Ease::OutBack);
    if (then) pop.OnComplete(std::move(then));
}

void PanelControl::DisableAll()
{
    tf::TweenEngine& tweens = engine().tweens();
    // Closing wins over whatever of the opening chain still plays.
    const std::vector<tf::Ref<tf::GameObject>> parts =
        _PanelType == PanelType::FailPanel
            ? std::vector<tf::Ref<tf::GameObject>>{Container2, Ribbon2,      FailedInfo_Common, Grid_Info,
                                                   Piece_info, playOnButton, retryButton}
            : std::vector<tf::Ref<tf::GameObject>>{Glow, Container, Ribbon, Info, NextButton};
    // Tweens are killed before the scales are reset below; a pop still running would otherwise
    // grow its part back towards 1. This also ends the glow's endless turning.
    for (const tf::Ref<tf::GameObject>& part : parts)
        if (part) tweens.KillTweensOf(*part);
    // The Share button is not among the parts: ShowShare makes it a child of the container, so it
    // shrinks and grows with that, and only its presses need switching off.
    SetPressable(ShareButton, false);
    if (Bg) {
        tweens.KillTweensOf(Bg->gameObject());
        Bg->SetAlpha(0);
    }

    if (_PanelType == PanelType::FailPanel) {
        for (const tf::Ref<tf::GameObject>& part : parts) ScaleNow(part);
        // The two dummies are shown and hidden by activation, not by scale, which is why they are
        // missing from the parts list.
        Activate(playOnButtonDummy, false);
        Activate(RetryButtonDummy, false);
        SetPressable(playOnButton, false);
        SetPressable(retryButton, false);
        is_PanelActive = false;
    } else {
        Activate(Coin_Container, false);
        gameObject().SetActive(true);
        for (const tf::Ref<tf::GameObject>& part : parts) ScaleNow(part);
        SetPressable(NextButton, false);
        // From here OpenPanel works again; while the flag is set it returns at once.
        is_PanelActive = false;
    }
}

void PanelControl::OpenPanel()
{
    if (is_PanelActive) return;
    // Set before the fade begins, so a second call during the animation cannot start another chain
    // beside the first.
    is_PanelActive = true;
    // Done while the container is still at scale 0, so the button is not seen appearing and then
    // pops in with its parent.
    ShowShare();
    // The callbacks run frames later, when the panel may be gone, so each tests this reference
    // before touching a member.
    const tf::Ref<PanelControl> self(this);
    const auto chain = [self] {
        if (!self) return;
        if (self->_PanelType == PanelType::FailPanel)
            self->FailChain();
        else
            self->WinChain();
    };
    if (!Bg) {
        chain();
        return;
    }
    Bg->SetAlpha(0);
    engine().tweens().Fade(*Bg, 1.0f, kBackdropFade).SetEase(tf::Ease::Linear).OnComplete(chain);
}

// Pops Container, Ribbon, Info, Glow and NextButton in that order. The amount and the stars are
// set between Ribbon and Info.
void PanelControl::WinChain()
{
    ::tenfold::CanvasManager* hud = CanvasManager.get();
    // The coin counter joins the panel so that it is drawn above the backdrop, where the reward
    // coins fly to.
    if (hud && hud->Coin_Holder) hud->Coin_Holder->SetParent(&transform(), true);
    if (hud && hud->ingamepanel) hud->ingamepanel->SetActive(false);

    const tf::Ref<PanelControl> self(this);
    Pop(Container, kPop, [self] {
        if (!self) return;
        self->Pop(self->Ribbon, kPop, [self] {
            if (!self) return;
            if (self->rewardAmountText && self->CanvasManager)
                self->rewardAmountText->SetText(std::to_string(self->CanvasManager->RewardToPay()));
            self->LightStars();
            self->Pop(self->Info, kPop, [self] {
                if (!self) return;
                self->Pop(self->Glow, kPop, [self] {
                    if (!self) return;
                    // Incremental loops each start from the angle the last one ended at, so the
                    // single-degree steps add up to a steady turn instead of snapping back.
                    if (self->Glow)
                        self->engine()
                            .tweens()
                            .LocalRotateBy(self->Glow->transform(), {0, 0, kGlowStepDegrees}, kGlowStepSeconds)
                            .SetEase(tf::Ease::Linear)
                            .SetLoops(-1, tf::LoopType::Incremental);
                    // The last callback captures the two buttons rather than the panel, as it
                    // needs nothing else.
                    const tf::Ref<tf::GameObject> next = self->NextButton;
                    const tf::Ref<tf::GameObject> share = self->ShareButton;
                    self->Pop(next, kPop, [next, share] {
                        SetPressable(next, true);
                        SetPressable(share, true);
                    });
                });
            });
        });
    });
}

void PanelControl::LightStars()
{
    // With 2 stars earned out of 3, indices 0 and 1 are lit and index 2 is unlit. Both colours are
    // written, so a reopened panel keeps nothing of an earlier result.
    const GridManager* gm = Grid();
    const int earned = gm ? gm->outcome().WinStars() : 0;
    for (size_t i = 0; i < Stars.size(); ++i)
        if (tf::Image* star = Stars[i].get()) star->color = static_cast<int>(i) < earned ? kStarLit : kStarUnlit;
}

void PanelControl::FailChain()
{
    ::tenfold::CanvasManager* hud = CanvasManager.get();
    if (hud && hud->ingamepanel) hud->ingamepanel->SetActive(false);

    const tf::Ref<PanelControl> self(this);
    Pop(Container2, kPop, [self] {
        if (!self) return;
        self->Pop(self->Ribbon2, kPop, [self] {
            if (!self) return;
            const GridManager* gm = self->Grid();
            const int coins = gm && gm->TotalCoins ? gm->TotalCoins->Get() : 0;
            // FailID chooses both the text and the price; any value other than 0 counts as having
            // run out of pieces.
            const bool boardFull = self->FailID == 0;
            const int price =
                gm ? (boardFull ? gm->GameData.PlayOnCostForGridFail : gm->GameData.PlayOnCostForPieceFail) : 0;
            // The total is read once, here: the Play on button exists only if it covered the price now.
            const bool canPay = gm && coins >= price;
            // Coins equal to the price are enough: 50 coins pay for 50, 49 do not. Without a grid
            // the player cannot pay, although price and coins are then both 0.
            tf::Ref<tf::GameObject> text = self->FailedInfo_Common;
            if (canPay) {
                text = boardFull ? self->Grid_Info : self->Piece_info;
            } else {
                if (self->failReasonText)
                    LocalizedText::Set(*self->failReasonText, boardFull ? "fail.board_full" : "fail.no_pieces");
                if (self->secondChanceText)
                    LocalizedText::Set(*self->secondChanceText, "fail.price",
                                       {{"price", std::to_string(price)}, {"coins", std::to_string(coins)}});
                self->SpawnAndDummyTargets();
            }
            self->Pop(text, kPop, [self, canPay, price] {
                if (!self) return;
                const tf::Ref<tf::GameObject> retry = self->retryButton;
                if (canPay) {
                    if (self->playOnCostText) self->playOnCostText->SetText(std::to_string(price));
                    Activate(self->playOnButtonDummy, true);
                    Activate(self->RetryButtonDummy, true);
                    const tf::Ref<tf::GameObject> playOn = self->playOnButton;
                    // This pop and the retry pop below are started side by side, not chained, so
                    // both buttons grow together.
                    self->Pop(playOn, kPop, [playOn] { SetPressable(playOn, true); });
                } else {
                    // playOnButton itself is not popped here, so it stays at scale 0 and
                    // unpressable as DisableAll left it.
                    Activate(self->playOnButtonDummy, false);
                    Activate(self->RetryButtonDummy, true);
                }
                const tf::Ref<tf::GameObject> share = self->ShareButton;
                self->Pop(retry, kPop, [retry, share] {
                    SetPressable(retry, true);
                    SetPressable(share, true);
                });
            });
        });
    });
}

void PanelControl::ShowShare()
{
    const GridManager* gm = Grid();
    const bool daily = gm && gm->Daily() != 0;
    // The button is built once and afterwards only switched on or off, so a reused panel hides it
    // when the level is not the day's.
    if (!daily || ShareButton) {
        Activate(ShareButton, daily);
        return;
    }
    tf::GameObject* body = (_PanelType == PanelType::FailPanel ? Container2 : Container).get();
    if (!body) return;
    const float y = _PanelType == PanelType::FailPanel ? kShareFailY : kShareWinY;
    tf::RectTransform* button =
        tf::CreateUIElement(engine(), "ShareButton", &body->transform(), {.position = {0, y}, .size = kShareSize});
    button->gameObject().AddComponent<tf::Image>("button")->color = kShareColour;
    // Anchored to all four corners with no extra size, the caption takes the size of the button.
    tf::RectTransform* caption =
        tf::CreateUIElement(engine(), "Label", &button->transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}});
    tf::Text* label = caption->gameObject().AddComponent<tf::Text>();
    label->fontSize = 50;
    label->alignment = tf::Alignment::MiddleCenter;
    LocalizedText::Set(*label, "share.button");
    ShareCaption = tf::Ref<tf::Text>(label);
    const tf::Ref<PanelControl> self(this);
    tf::Button* press = button->gameObject().AddComponent<tf::Button>();
    // Pressable once the panel has popped in, with its other buttons.
    press->interactable = false;
    press->onClick.AddListener([self] {
        if (self) self->Share();
    });
    ShareButton = tf::Ref<tf::GameObject>(&button->gameObject());
}

tf::Routine PanelControl::SayCopied()
{
    // The caption is tested again after the wait because it may have been destroyed meanwhile.
    if (!ShareCaption) co_return;
    LocalizedText::Set(*ShareCaption, "share.copied");
    co_await tf::Seconds(kCopiedSeconds);
    if (ShareCaption) LocalizedText::Set(*ShareCaption, "share.button");
}

void PanelControl::Share()
{
    const GridManager* gm = Grid();
    if (!gm || gm->Daily() == 0) return;
    DailyShareFacts facts;
    tf::DayFromKey(gm->Daily(), facts.day);
    facts.won = gm->outcome().WinStored();
    facts.stars = gm->outcome().WinStars();
    facts.piecesLeft = gm->PiecesNotShot();
    facts.tenColours = gm->TenColours;
    const tf::ShareResult result = tf::ShareText(DailyShareText(facts, gm->GameData.AllColorData));
    // Only a copy to the clipboard changes the caption; any other result leaves it alone.
    if (result != tf::ShareResult::Copied) return;
    // Restarts the caption's time on a repeated press. With presses at 0 and 1.0 seconds, the
    // first routine would restore the caption at 1.6 instead of 2.6. It stops every routine of
    // this component, so one added later would be cut off too.
    StopAllRoutines();
    StartRoutine(SayCopied());
}

void PanelControl::SpawnAndDummyTargets()
{
    if (!CanvasManager || !TargetFailHolder) return;
    // Copies from an earlier opening would stand beside the new ones.
    for (tf::Transform* child : std::vector<tf::Transform*>(TargetFailHolder->children()))
        tf::Destroy(&child->gameObject());
    CanvasManager->SpawnTargetsStacksForFail(TargetFailHolder);
}

} // namespace tenfold
