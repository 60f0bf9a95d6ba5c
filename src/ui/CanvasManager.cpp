#include "ui/CanvasManager.h"

#include <string>

#include "board/GridManager.h"
#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/Haptics.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"
#include "ui/TargetCoinStack.h"

namespace tenfold {

void CanvasManager::OnStart()
{
    GridManager* gm = _GridManager.get();
    if (gm) CurentLevel_reward_Amount = gm->CurrentLevelTargetData.Reward_Amound;
    if (levelNoText) levelNoText->SetText("Level " + std::to_string(LevelShowNo ? LevelShowNo->Get() : 1));
    SpawnTargetsStacks(0);
    MoveIngameUiParts_Up(0);
    // The goal panel, which shows the HUD and starts the deal once it has shrunk away, arrives
    // with the result panels; until then the level start does both.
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
    engine().haptics().Play(tf::HapticKind::HeavyImpact);
    if (GridManager* gm = _GridManager.get()) gm->isGameWin = true;
    ++winPanelRequests_;
    tf::GameLog().Info("CanvasManager: every target met; the win panel opens here once it exists");
}

void CanvasManager::Activate_FailPanel(int id)
{
    engine().haptics().Play(tf::HapticKind::Failure);
    FailID = id;
    tf::GameLog().Info("CanvasManager: level failed (" + std::to_string(id) +
                       "); the fail panel opens here once it exists");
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
