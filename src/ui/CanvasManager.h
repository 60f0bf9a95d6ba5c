// The in-level HUD: the level number, the coin total and one target counter per level target. It
// starts play behind the goal panel, routes completed stacks to their counters, declares the win,
// opens the result panels, answers their buttons and plays the reward coins into the coin counter.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"
#include "rules/PlayView.h"

namespace tf {
class GameObject;
class SharedInt;
class Text;
class Transform;
} // namespace tf

namespace tenfold {

class ConfirmDialog;
class GoalIndicator;
class GridManager;
class PanelControl;
class TargetCoinStack;

class CanvasManager : public PlayView {
public:
    tf::SharedInt* LevelShowNo = nullptr;
    // The coin picture the reward animation spawns.
    tf::Template Coin_Prefab;
    tf::Ref<tf::GameObject> ingamepanel;
    tf::Ref<tf::GameObject> BasicItems_Container;
    tf::Ref<tf::GameObject> ItemHolder;
    // Where reward coins fly to: the coin counter's icon.
    tf::Transform* Coin_Target_Pos = nullptr;
    tf::Transform* Coin_Holder = nullptr;
    tf::Transform* CoinImage = nullptr;
    tf::Ref<tf::Text> levelNoText;
    tf::Ref<tf::Text> totalCoinsText;
    tf::Ref<tf::Text> DummyTotalCoins;
    // Parent and spawn point of the target counters.
    tf::Transform* Target_UI_HoldPos = nullptr;
    tf::Ref<GridManager> _GridManager;
    tf::Template DummyTarget_Prefab;
    std::vector<tf::Ref<TargetCoinStack>> allTargets;
    // Why the level was lost: 0 no room on the board, 1 no pieces left. The play state's FailId
    // is the rules' own; this is what the open fail panel shows.
    std::int32_t FailID = 0;
    std::int32_t CurentLevel_reward_Amount = 0;
    tf::Ref<PanelControl> Winpanel;
    tf::Ref<PanelControl> FailPanel;
    tf::Ref<GoalIndicator> GoalIndicatorPanel;
    // Asks before Play on spends coins; without one, Play on spends at once.
    tf::Ref<ConfirmDialog> confirm;
    bool nextused = false;
    std::int32_t LastRecorded_Value = 0;
    // The piece counter: the shown count and the one sliding in, with their two homes.
    tf::Ref<tf::Text> PuzzlePiece_Count_Text;
    tf::Ref<tf::Text> Dummy_Piece_Count_Text;
    tf::Transform* Text_Pos_1 = nullptr;
    tf::Transform* Text_Pos_2 = nullptr;

    void OnStart() override;
    void OnUpdate() override;

    // One counter per level target, in the level's order. The argument is not used.
    void SpawnTargetsStacks(int LevelNo);
    // Copies of the unmet counters, with what they still need, under UiPos.
    void SpawnTargetsStacksForFail(tf::Transform* UiPos);
    // The open counter of exactly that colour, else an open any-colour counter, else null.
    TargetCoinStack* GetTargetDatainUI(int c_Type) const;
    // Every target met (true when there are none), as the play state says.
    bool checkTargets() const;
    // The rules' win check.
    void checkLevelComplete();
    void Actiavate_WinPanel();
    void Activate_FailPanel(int id);

    // The rules' view of the screen.
    void OpenWinPanel() override { Actiavate_WinPanel(); }
    void OpenFailPanel(int failId) override { Activate_FailPanel(failId); }
    std::optional<tf::Vec3> CounterPosition(int index) const override;
    void CounterReached(int index) override;
    void ReactivatePanels() override;
    void LevelAdvanced() override;

    // The result panels' buttons.
    void NextButton();
    void RetryButton();
    void PlayOnButton();
    // What Play on does once the player has agreed to its price.
    void PlayOn();

    // The reward animation: MoneyAmount coins fly from the win panel into the coin counter, each
    // adding one to the shown total (the saved total already holds them all); the callback runs
    // when the last one lands.
    tf::Routine CashExplode(int MoneyAmount, std::function<void()> callback);
    // The coins a win pays: the level's reward plus one per piece never shot, never below 0.
    int RewardToPay() const;
    // A tap on the open win panel: presses Next, or, during the count-up, shows the whole
    // reward at once and goes on to the map.
    void SkipBreak();
    bool CountingUp() const { return countingUp_; }
    // The next game scene of this thread begins play without its goal panel: an undo goes on
    // with the same level.
    static void SkipGoalPanelOnce();
    // The level is won, or its last target's ten is on its way: a way out leads through the win.
    bool WinComing() const;
    // A way out of a won level: Next now if the win panel is open, else as soon as it opens.
    void LeaveThroughWin();

    void MoveIngameUiParts_Up(float dur);
    void MoveIngameUiParts_Down();

    // The total the coin counter shows: during the reward count-up, the coins landed so far.
    int ShownCoins() const;

private:
    // The piece counter: slides when the count falls by one, is set at once otherwise.
    void ShowPieceCount(int count, bool animate);
    // Once a frame: the counters and the piece count as the play state has them.
    void DrawPlayState(const GridManager& gm);
    tf::Routine ResetCounterLabels();
    // The goal panel's callback: the HUD shows, the pieces are dealt, the level's stacks placed.
    void BeginPlay();
    void SpawnRewardCoin(tf::Vec3 spawn, tf::Vec3 euler, tf::Transform* parent, int MoneyAmount,
                         const std::shared_ptr<int>& arrivals, const std::function<void()>& callback);
    void ScaleEffect();

    bool isOnPlay = false;
    bool countingUp_ = false;
    int countedUp_ = 0;
    int countUpAmount_ = 0;
    bool skipCountUp_ = false;
    bool leaveAfterWin_ = false;
    // The stored win's coins have been counted in on screen.
    bool rewardShown_ = false;
    std::function<void()> finishCountUp_;
    int shownPieceCount_ = 0;
    // What DrawPlayState last drew of the piece count; -1 before the first frame.
    int drawnPieceCount_ = -1;
    int shownCoins_ = 0;
    std::string shownTotal_;
};

} // namespace tenfold
