#include "ui/CanvasManager.h"

#include <algorithm>
#include <string>

#include "rules/board/GridManager.h"
#include "rules/pieces/CoinSpawner.h"
#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/tween/TweenEngine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "feel/GameHaptics.h"
#include "ui/GoalIndicator.h"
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
constexpr double kCoinGap = 0.025;
constexpr float kPulse = 0.2f;
constexpr float kPulseSeconds = 0.05f;

} // namespace

void CanvasManager::OnStart()
{
    GridManager* gm = _GridManager.get();
    if (gm) CurentLevel_reward_Amount = gm->CurrentLevelTargetData.Reward_Amound;
    if (levelNoText) levelNoText->SetText("Level " + std::to_string(LevelShowNo ? LevelShowNo->Get() : 1));
    SpawnTargetsStacks(0);
    MoveIngameUiParts_Up(0);
    // With the tutorial still to do, the tutorial overlay starts the scripted deal instead.
    if (!gm || !gm->OnboardingStatus || !gm->OnboardingStatus->Get()) return;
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
    CoinSpawner::Instance()->Starting_Coins_Spawn();
    if (GridManager* gm = _GridManager.get()) gm->SpawnLevelDefinedCoins();
}

void CanvasManager::OnUpdate()
{
    const GridManager* gm = _GridManager.get();
    if (!gm || !gm->TotalCoins) return;
    // Formatted only when the total changes: the labels are refreshed every frame.
    const int coins = gm->TotalCoins->Get();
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
        allTargets.emplace_back(counter);
    }
}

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

TargetCoinStack* CanvasManager::GetTargetDatainUI(int c_Type) const
{
    for (const tf::Ref<TargetCoinStack>& t : allTargets)
        if (t && t->ColorTypeNeeded == c_Type && !t->isCompleted) return t.get();
    for (const tf::Ref<TargetCoinStack>& t : allTargets)
        if (t && t->ColorTypeNeeded == -1 && !t->isCompleted) return t.get();
    return nullptr;
}

bool CanvasManager::checkTargets() const
{
    for (const tf::Ref<TargetCoinStack>& t : allTargets)
        if (t && !t->isCompleted) return false;
    return true;
}

void CanvasManager::checkLevelComplete()
{
    GridManager* gm = _GridManager.get();
    if (!gm || !checkTargets()) return;
    if (gm->isGameWin || gm->isGameFail) return;
    gm->isGameWin = true;
    StartRoutine(waitCall());
}

tf::Routine CanvasManager::waitCall()
{
    // The panel waits until the board is at rest and no completed stack is still flying.
    co_await tf::Until([this] {
        const GridManager* gm = _GridManager.get();
        return gm && gm->CheckallContainerStatus() && !gm->TargetsMoving;
    });
    Actiavate_WinPanel();
}

void CanvasManager::Actiavate_WinPanel()
{
    haptic::Heavy();
    if (GridManager* gm = _GridManager.get()) gm->isGameWin = true;
    if (Winpanel) Winpanel->OpenPanel();
    if (FailPanel) FailPanel->gameObject().SetActive(false);
}

void CanvasManager::Activate_FailPanel(int id)
{
    haptic::Failure();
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
    const int pieces = gm ? gm->Puzzles_remaining : 0;
    // A won level never costs coins, whatever the counter or the content say.
    return std::max(0, pieces + CurentLevel_reward_Amount);
}

void CanvasManager::NextButton()
{
    GridManager* gm = _GridManager.get();
    if (nextused || !gm) return;
    haptic::Light();
    nextused = true;
    LastRecorded_Value = gm->TotalCoins ? gm->TotalCoins->Get() : 0;
    const int amount = RewardToPay();
    const tf::Ref<CanvasManager> self(this);
    const auto finish = [self, amount] {
        if (!self || !self->_GridManager) return;
        GridManager& grid = *self->_GridManager;
        // The coins counted in one by one are replaced by the one sum they add up to.
        if (grid.TotalCoins) grid.TotalCoins->Set(self->LastRecorded_Value);
        grid.AddCoins(amount);
        grid.LevelCompleted();
    };
    // Nothing to fly in: the level still completes.
    if (amount <= 0) {
        finish();
        return;
    }
    StartRoutine(CashExplode(amount, finish));
}

void CanvasManager::RetryButton()
{
    haptic::Light();
    if (GridManager* gm = _GridManager.get()) gm->RetryLevel();
}

void CanvasManager::PlayOnButton()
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
    for (int i = 0; i < MoneyAmount; ++i) {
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
        if (_GridManager && _GridManager->TotalCoins)
            _GridManager->TotalCoins->Set(_GridManager->TotalCoins->Get() + 1);
        if (*arrivals == MoneyAmount && callback) callback();
        return;
    }
    tf::GameObject* coin = tf::Instantiate(Coin_Prefab, spawn, euler, parent);
    const tf::Canvas* canvas = tf::Canvas::RootOf(gameObject());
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
                if (coinRef)
                    tf::Engine::Current().tweens().Scale(coinRef->transform(), 0.0f, kShrink).SetEase(tf::Ease::Linear);
            })
            .OnComplete([self, coinRef, arrivals, MoneyAmount, callback] {
                ++*arrivals;
                if (self) self->ScaleEffect();
                if (coinRef) tf::Destroy(coinRef.get());
                GridManager* gm = self ? self->_GridManager.get() : nullptr;
                if (gm && gm->TotalCoins) gm->TotalCoins->Set(gm->TotalCoins->Get() + 1);
                if (*arrivals == MoneyAmount && callback) callback();
            });
    tweens.Sequence().Append(burst).AppendInterval(kBurstPause).Append(fly);
}

void CanvasManager::ScaleEffect()
{
    if (isOnPlay || !CoinImage) return;
    isOnPlay = true;
    const tf::Ref<CanvasManager> self(this);
    engine().tweens().PunchScale(*CoinImage, {kPulse, kPulse, kPulse}, kPulseSeconds, 0, 1).OnComplete([self] {
        if (self) self->isOnPlay = false;
    });
}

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
