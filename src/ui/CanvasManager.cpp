#include "ui/CanvasManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "feel/GameHaptics.h"
#include "feel/GameSounds.h"
#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventSystem.h"
#include "rules/board/GridManager.h"
#include "ui/ConfirmDialog.h"
#include "ui/GoalIndicator.h"
#include "ui/LocalizedText.h"
#include "ui/PanelControl.h"
#include "ui/TargetCoinStack.h"

namespace tenfold {

namespace {

// The reward coins burst from the reward line into a tall, narrow cloud: 2 units either side and
// from 15 below to 10 above, in units of this many canvas units.
constexpr float kSpreadUnit = 14.0f;
constexpr float kBurst = 0.5f;
constexpr float kBurstPause = 0.15f;
constexpr float kFlyMin = 0.45f;
constexpr float kFlyMax = 0.55f;
constexpr float kShrink = 1.0f;
// Seconds between two coins setting off. Flights differ by up to 0.1 second, four of these gaps,
// so a later coin can land before an earlier one.
constexpr double kCoinGap = 0.025;
constexpr float kPulse = 0.2f;
constexpr float kPulseSeconds = 0.05f;

thread_local bool gSkipGoalPanel = false;

} // namespace

void CanvasManager::SkipGoalPanelOnce() { gSkipGoalPanel = true; }

void CanvasManager::OnStart()
{
    GridManager* gm = _GridManager.get();
    if (gm) CurentLevel_reward_Amount = gm->CurrentLevelTargetData.Reward_Amound;
    if (levelNoText && gm && gm->Daily() != 0)
        LocalizedText::Set(*levelNoText, "map.daily");
    else if (levelNoText)
        LocalizedText::Set(*levelNoText, "hud.level", {{"n", std::to_string(LevelShowNo ? LevelShowNo->Get() : 1)}});
    SpawnTargetsStacks(0);
    MoveIngameUiParts_Up(0);
    // With the tutorial still to do, the tutorial overlay starts the scripted deal instead.
    if (!gm || !gm->OnboardingStatus || !gm->OnboardingStatus->Get()) return;
    if (gSkipGoalPanel) {
        gSkipGoalPanel = false;
        BeginPlay();
        return;
    }
    if (!GoalIndicatorPanel) {
        tf::GameLog().Error("CanvasManager: no goal panel set; play does not begin");
        return;
    }
    const tf::Ref<CanvasManager> self(this);
    GoalIndicatorPanel->EnablePanel([self] {
        if (self) self->BeginPlay();
    });
}

void CanvasManager::BeginPlay()
{
    MoveIngameUiParts_Down();
    if (GridManager* gm = _GridManager.get()) gm->StartLevel();
}

void CanvasManager::DrawPlayState(const GridManager& gm)
{
    const std::vector<PlayState::Target>& targets = gm.play.targets();
    for (size_t i = 0; i < allTargets.size() && i < targets.size(); ++i)
        if (TargetCoinStack* counter = allTargets[i].get()) counter->Show(targets[i].remaining);
    const int pieces = gm.PiecesToShoot();
    if (pieces != drawnPieceCount_) {
        // Only a shot moves the count down by one; a deal, a second chance or a restore set it.
        ShowPieceCount(pieces, drawnPieceCount_ >= 0 && pieces == drawnPieceCount_ - 1);
        drawnPieceCount_ = pieces;
    }
}

void CanvasManager::OnUpdate()
{
    const GridManager* gm = _GridManager.get();
    if (!gm) return;
    if (leaveAfterWin_ && Winpanel && Winpanel->is_PanelActive) {
        leaveAfterWin_ = false;
        SkipBreak();
    }
    // A tap anywhere on the open win panel goes on at once: it presses Next, then skips the
    // count-up. A tap on a button is that button's.
    if (Winpanel && Winpanel->is_PanelActive && engine().input().PointerUp()) {
        const tf::UIEventSystem* events = tf::UIEventSystem::current();
        const bool onButton = events && events->Raycast(engine().input().PointerPosition()).button;
        if (!onButton) SkipBreak();
    }
    DrawPlayState(*gm);
    if (!gm->TotalCoins) return;
    // Formatted only when the total changes: the labels are refreshed every frame.
    const int coins = ShownCoins();
    if (coins != shownCoins_ || shownTotal_.empty()) {
        shownCoins_ = coins;
        shownTotal_ = std::to_string(coins);
    }
    if (totalCoinsText && totalCoinsText->text != shownTotal_) totalCoinsText->SetText(shownTotal_);
    if (nextused && DummyTotalCoins && DummyTotalCoins->text != shownTotal_) DummyTotalCoins->SetText(shownTotal_);
}

void CanvasManager::SpawnTargetsStacks(int LevelNo)
{
    (void)LevelNo;
    GridManager* gm = _GridManager.get();
    if (!gm) return;
    if (!DummyTarget_Prefab) {
        if (!gm->CurrentLevelTargetData.TargetCoins.empty())
            tf::GameLog().Error("CanvasManager: no target counter template set");
        return;
    }
    const tf::Vec3 at = Target_UI_HoldPos ? Target_UI_HoldPos->position() : tf::Vec3{};
    const tf::Vec3 euler = Target_UI_HoldPos ? Target_UI_HoldPos->eulerAngles() : tf::Vec3{};
    for (const TargetCoinData& target : gm->CurrentLevelTargetData.TargetCoins) {
        tf::GameObject* obj = tf::Instantiate(DummyTarget_Prefab, at, euler, Target_UI_HoldPos);
        TargetCoinStack* counter = obj->GetComponent<TargetCoinStack>();
        if (!counter) {
            tf::GameLog().Error("CanvasManager: the target counter template makes no TargetCoinStack");
            tf::Destroy(obj);
            continue;
        }
        counter->InitTarget(target, gm);
        counter->TargetIndex = static_cast<int>(allTargets.size());
        allTargets.emplace_back(counter);
    }
}

// Repeats the unfinished targets under UiPos. The copies are not added to allTargets, so lookups
// and arriving coins still go to the original counters.
void CanvasManager::SpawnTargetsStacksForFail(tf::Transform* UiPos)
{
    GridManager* gm = _GridManager.get();
    if (!gm || !DummyTarget_Prefab) return;
    const tf::Vec3 at = UiPos ? UiPos->position() : tf::Vec3{};
    const tf::Vec3 euler = UiPos ? UiPos->eulerAngles() : tf::Vec3{};
    for (const tf::Ref<TargetCoinStack>& t : allTargets) {
        if (!t || t->isCompleted) continue;
        tf::GameObject* obj = tf::Instantiate(DummyTarget_Prefab, at, euler, UiPos);
        // The counter's own copy carries the count still missing.
        if (TargetCoinStack* copy = obj->GetComponent<TargetCoinStack>()) copy->InitTarget(t->T, gm);
    }
}

// Null when there is no grid manager, when the index is negative or past the end, or when the
// counter itself is gone.
TargetCoinStack* CanvasManager::GetTargetDatainUI(int c_Type) const
{
    const GridManager* gm = _GridManager.get();
    const int index = gm ? gm->play.CounterFor(c_Type) : -1;
    return index >= 0 && static_cast<size_t>(index) < allTargets.size() ? allTargets[static_cast<size_t>(index)].get()
                                                                        : nullptr;
}

// Without a grid manager there is nothing left to meet, so the answer is true.
bool CanvasManager::checkTargets() const
{
    const GridManager* gm = _GridManager.get();
    return !gm || gm->play.AllTargetsMet();
}

void CanvasManager::checkLevelComplete()
{
    if (GridManager* gm = _GridManager.get()) gm->CheckWin();
}

// An empty result says that there is no counter to fly to; a zero vector could not, since it is a
// valid position.
std::optional<tf::Vec3> CanvasManager::CounterPosition(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= allTargets.size() || !allTargets[static_cast<size_t>(index)])
        return std::nullopt;
    return allTargets[static_cast<size_t>(index)]->FlyToPosition();
}

void CanvasManager::CounterReached(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= allTargets.size()) return;
    if (TargetCoinStack* counter = allTargets[static_cast<size_t>(index)].get()) counter->ReduceCount();
}

// For a count of 7 the main label reads 8 and slides out while the second label brings in the 7.
// ResetCounterLabels then writes 7 into the main label and puts both back. The old number is taken
// to be count + 1, so the slide suits a drop by one. Without animation the 8 is overwritten within
// the same call and is never drawn.
void CanvasManager::ShowPieceCount(int count, bool animate)
{
    shownPieceCount_ = count;
    // The old count is shown until the new one has slid into its place.
    if (PuzzlePiece_Count_Text) PuzzlePiece_Count_Text->SetText(std::to_string(count + 1));
    if (!animate || !PuzzlePiece_Count_Text || !Dummy_Piece_Count_Text) {
        if (PuzzlePiece_Count_Text) PuzzlePiece_Count_Text->SetText(std::to_string(count));
        return;
    }
    Dummy_Piece_Count_Text->SetText(std::to_string(count));
    // The old count leaves by the width between the two homes while the new one takes its place:
    // world x 2 and 0 for homes at -2 and 0.
    const float home = Text_Pos_2 ? Text_Pos_2->position().x : 0.0f;
    const float out = Text_Pos_1 && Text_Pos_2 ? home + (home - Text_Pos_1->position().x) : 2.0f;
    tf::TweenEngine& tweens = engine().tweens();
    tweens.MoveX(PuzzlePiece_Count_Text->transform(), out, 0.35f).SetEase(tf::Ease::Linear);
    const tf::Ref<CanvasManager> self(this);
    tweens.MoveX(Dummy_Piece_Count_Text->transform(), home, 0.35f).SetEase(tf::Ease::Linear).OnComplete([self] {
        if (self) self->StartRoutine(self->ResetCounterLabels());
    });
}

tf::Routine CanvasManager::ResetCounterLabels()
{
    co_await tf::Seconds(0.05);
    tf::TweenEngine& tweens = engine().tweens();
    if (PuzzlePiece_Count_Text) {
        // Read when the wait is over, not captured when the slide began, so a newer count given
        // meanwhile is the one that stays. The text changes before the label goes home, so the old
        // number does not reappear there.
        PuzzlePiece_Count_Text->SetText(std::to_string(shownPieceCount_));
        if (Text_Pos_2) tweens.Move(PuzzlePiece_Count_Text->transform(), Text_Pos_2->position(), 0);
    }
    if (Dummy_Piece_Count_Text && Text_Pos_1)
        tweens.Move(Dummy_Piece_Count_Text->transform(), Text_Pos_1->position(), 0);
}

// Undoes the switching off by the two methods that open a result panel, each of which deactivates
// the other panel's object.
void CanvasManager::ReactivatePanels()
{
    if (Winpanel) Winpanel->gameObject().SetActive(true);
    if (FailPanel) FailPanel->gameObject().SetActive(true);
    if (ingamepanel) ingamepanel->SetActive(true);
}

void CanvasManager::LevelAdvanced()
{
    if (LevelShowNo) LevelShowNo->Set(LevelShowNo->Get() + 1);
}

int CanvasManager::ShownCoins() const
{
    // Counted up in a wider type: near the largest total the shown count stops there, as the
    // stored total does.
    if (countingUp_)
        return static_cast<int>(
            std::min<long long>(static_cast<long long>(LastRecorded_Value) + std::min(countedUp_, countUpAmount_),
                                std::numeric_limits<int>::max()));
    const GridManager* gm = _GridManager.get();
    // A stored win's coins are counted in on screen by the count-up, not shown before it.
    if (gm && gm->outcome().WinStored() && !rewardShown_) return gm->outcome().CoinsBeforeWin();
    return gm && gm->TotalCoins ? gm->TotalCoins->Get() : 0;
}

void CanvasManager::Actiavate_WinPanel()
{
    haptic::Heavy();
    sound::Win();
    if (Winpanel) Winpanel->OpenPanel();
    if (FailPanel) FailPanel->gameObject().SetActive(false);
}

void CanvasManager::Activate_FailPanel(int id)
{
    haptic::Failure();
    sound::Fail(id);
    // Kept for PlayOnButton, which chooses the price and the help from it: 0 is a full board, and
    // other values are treated as running out of pieces.
    FailID = id;
    if (FailPanel) {
        FailPanel->FailID = id;
        FailPanel->OpenPanel();
    }
    if (Winpanel) Winpanel->gameObject().SetActive(false);
}

int CanvasManager::RewardToPay() const
{
    const GridManager* gm = _GridManager.get();
    if (gm && gm->outcome().WinStored()) return gm->outcome().WinReward();
    const int pieces = gm ? gm->PiecesNotShot() : 0;
    // A won level never costs coins, whatever the counter or the content say.
    return std::max(0, pieces + CurentLevel_reward_Amount);
}

void CanvasManager::NextButton()
{
    GridManager* gm = _GridManager.get();
    if (nextused || !gm) return;
    haptic::Light();
    sound::Button();
    nextused = true;
    // The win was stored whole when it was decided (the reward paid, the level advanced); this
    // only makes sure of it, for a win panel opened some other way. The count-up only shows it.
    gm->outcome().StoreWin();
    const int amount = RewardToPay();
    LastRecorded_Value = gm->outcome().CoinsBeforeWin();
    countingUp_ = true;
    countedUp_ = 0;
    countUpAmount_ = amount;
    const tf::Ref<CanvasManager> self(this);
    // Once only: a skipped count-up finishes at the tap, and its coins still in the air must not
    // finish it again when they land.
    finishCountUp_ = [self, done = false]() mutable {
        if (done || !self || !self->_GridManager) return;
        done = true;
        self->countingUp_ = false;
        self->rewardShown_ = true;
        self->_GridManager->LevelCompleted();
    };
    // Nothing to fly in: the level still completes.
    if (amount <= 0) {
        finishCountUp_();
        return;
    }
    StartRoutine(CashExplode(amount, [self] {
        if (self && self->finishCountUp_) self->finishCountUp_();
    }));
}

bool CanvasManager::WinComing() const
{
    const GridManager* gm = _GridManager.get();
    return gm && (gm->isGameWin || gm->outcome().WinStored() || (!gm->isGameFail && gm->TargetsAllOnTheirWay()));
}

void CanvasManager::LeaveThroughWin()
{
    if (Winpanel && Winpanel->is_PanelActive)
        SkipBreak();
    else
        leaveAfterWin_ = true;
}

void CanvasManager::SkipBreak()
{
    GridManager* gm = _GridManager.get();
    if (!gm || !Winpanel || !Winpanel->is_PanelActive) return;
    if (!nextused) {
        NextButton();
        return;
    }
    if (!countingUp_ || skipCountUp_) return;
    // The whole reward shows at once; it was stored when the level was won.
    skipCountUp_ = true;
    countedUp_ = countUpAmount_;
    if (finishCountUp_) finishCountUp_();
}

void CanvasManager::RetryButton()
{
    haptic::Light();
    sound::Button();
    if (GridManager* gm = _GridManager.get()) gm->RetryLevel();
}

void CanvasManager::PlayOnButton()
{
    sound::Button();
    GridManager* gm = _GridManager.get();
    if (!gm || !gm->isGameFail) return;
    if (!confirm) {
        PlayOn();
        return;
    }
    const int price = FailID == 0 ? gm->GameData.PlayOnCostForGridFail : gm->GameData.PlayOnCostForPieceFail;
    const tf::Ref<CanvasManager> self(this);
    confirm->Ask("confirm.play_on", {{"price", std::to_string(price)}}, "fail.play_on", [self] {
        if (self) self->PlayOn();
    });
}

void CanvasManager::PlayOn()
{
    GridManager* gm = _GridManager.get();
    // Only a lost level can be played on, and only once per loss.
    if (!gm || !gm->isGameFail) return;
    const bool boardFull = FailID == 0;
    const int price = boardFull ? gm->GameData.PlayOnCostForGridFail : gm->GameData.PlayOnCostForPieceFail;
    const int coins = gm->TotalCoins ? gm->TotalCoins->Get() : 0;
    if (coins < price) {
        tf::GameLog().Error("CanvasManager: Play on costs " + std::to_string(price) + " coins; the total is " +
                            std::to_string(coins));
        return;
    }
    if (gm->TotalCoins) gm->TotalCoins->Set(coins - price);
    if (boardFull)
        gm->CleanUp2Rows();
    else
        gm->Add5ExtraPieces();
    if (FailPanel) FailPanel->DisableAll();
}

tf::Routine CanvasManager::CashExplode(int MoneyAmount, std::function<void()> callback)
{
    // Locals live at function scope: this compiler's coroutines mishandle ones scoped to a loop
    // body that spans a wait.
    PanelControl* win = Winpanel.get();
    tf::Transform* info = win && win->Info ? &win->Info->transform() : nullptr;
    const tf::Vec3 spawn = info ? info->position() : transform().position();
    const tf::Vec3 euler = info ? info->eulerAngles() : tf::Vec3{};
    tf::Transform* parent = win ? &win->transform() : &transform();
    const std::shared_ptr<int> arrivals = std::make_shared<int>(0);
    for (int i = 0; i < MoneyAmount && !skipCountUp_; ++i) {
        SpawnRewardCoin(spawn, euler, parent, MoneyAmount, arrivals, callback);
        co_await tf::Seconds(kCoinGap);
    }
}

void CanvasManager::SpawnRewardCoin(tf::Vec3 spawn, tf::Vec3 euler, tf::Transform* parent, int MoneyAmount,
                                    const std::shared_ptr<int>& arrivals, const std::function<void()>& callback)
{
    if (!Coin_Prefab) {
        // No picture to fly: the coin lands at once.
        ++*arrivals;
        ++countedUp_;
        // Landings are counted, not coin numbers, because coins can overtake each other. The count
        // equals the amount just once, so the callback runs once.
        if (*arrivals == MoneyAmount && callback) callback();
        return;
    }
    tf::GameObject* coin = tf::Instantiate(Coin_Prefab, spawn, euler, parent);
    const tf::Canvas* canvas = tf::Canvas::RootOf(gameObject());
    // The cloud grows with the interface: at a canvas scale of 2 a unit is 28, which gives 56 to
    // either side, 420 below and 280 above.
    const float unit = kSpreadUnit * (canvas ? canvas->scaleFactor() : 1.0f);
    tf::Random& random = tf::GameRandom();
    const float rx = random.Range(spawn.x - 2 * unit, spawn.x + 2 * unit);
    const float ry = random.Range(spawn.y - 15 * unit, spawn.y + 10 * unit);
    const tf::Vec3 target = Coin_Target_Pos ? Coin_Target_Pos->position() : spawn;
    const float flight = random.Range(kFlyMin, kFlyMax);

    tf::TweenEngine& tweens = engine().tweens();
    tf::Transform& t = coin->transform();
    const tf::Ref<tf::GameObject> coinRef(coin);
    const tf::Ref<CanvasManager> self(this);
    tf::Tween& burst = tweens.Move(t, {rx, ry, 0}, kBurst).SetEase(tf::Ease::OutBack);
    tf::Tween& fly =
        tweens.Move(t, target, flight)
            .SetEase(tf::Ease::InBack)
            .OnStart([coinRef] {
                // Started with the flight, so the coin keeps its size during the burst and the
                // pause. It is a tween of its own outside the sequence, which therefore does not
                // wait for the full shrink time.
                if (coinRef)
                    tf::Engine::Current().tweens().Scale(coinRef->transform(), 0.0f, kShrink).SetEase(tf::Ease::Linear);
            })
            .OnComplete([self, coinRef, arrivals, MoneyAmount, callback] {
                ++*arrivals;
                sound::Reward(*arrivals);
                if (self) self->ScaleEffect();
                if (coinRef) tf::Destroy(coinRef.get());
                // Raised before the callback, so the shown total includes the last coin when the
                // count-up ends.
                if (self) ++self->countedUp_;
                if (*arrivals == MoneyAmount && callback) callback();
            });
    // One coin takes 0.5 + 0.15 + 0.45 to 0.55 seconds, so it lands 1.1 to 1.2 seconds after it
    // appears.
    tweens.Sequence().Append(burst).AppendInterval(kBurstPause).Append(fly);
}

void CanvasManager::ScaleEffect()
{
    // Coins land about 0.025 seconds apart and a punch lasts 0.05, so landings during a punch are
    // skipped; otherwise punches would overlap on an icon already scaled.
    if (isOnPlay || !CoinImage) return;
    isOnPlay = true;
    const tf::Ref<CanvasManager> self(this);
    engine().tweens().PunchScale(*CoinImage, {kPulse, kPulse, kPulse}, kPulseSeconds, 0, 1).OnComplete([self] {
        if (self) self->isOnPlay = false;
    });
}

// The items are switched off at once, with no slide, and dur has no effect.
void CanvasManager::MoveIngameUiParts_Up(float dur)
{
    (void)dur;
    if (BasicItems_Container) BasicItems_Container->SetActive(false);
}

void CanvasManager::MoveIngameUiParts_Down()
{
    if (BasicItems_Container) BasicItems_Container->SetActive(true);
}

} // namespace tenfold
