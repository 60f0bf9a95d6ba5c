#include "rules/board/Outcome.h"

#include <algorithm>
#include <limits>
#include <string>

#include "config/AssetNames.h"
#include "config/LevelLoop.h"
#include "config/Stars.h"
#include "feel/GameHaptics.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "rules/board/CellBase.h"
#include "rules/board/GridManager.h"
#include "rules/pieces/CoinSpawner.h"
#include "rules/pieces/InputControl.h"
#include "rules/stacks/Container.h"

namespace tenfold {

namespace {

// How long the stacks cleared for a second chance take to shrink away.
constexpr float kClearedFade = 0.35f;

} // namespace

void Outcome::RetryLevel()
{
    if (gm_.Flow && gm_.Flow->Reload()) return;
    // A game scene started on its own (a test, a tool) reloads itself without the transition.
    gm_.engine().LoadScene(gm_.engine().activeSceneIndex());
}

void Outcome::OpenWinPanel()
{
    if (!gm_.CanvasManager) {
        tf::GameLog().Error("GridManager: the win panel needs the CanvasManager, which this scene does not have");
        return;
    }
    gm_.isGameWin = true;
    gm_.CanvasManager->OpenWinPanel();
}

int Outcome::ReserveCounter(int color)
{
    gm_.TenColours.push_back(color);
    return gm_.play.ReserveCounter(color);
}

tf::Vec3 Outcome::CounterPosition(int index, tf::Vec3 fallback) const
{
    if (index < 0 || !gm_.CanvasManager) return fallback;
    return gm_.CanvasManager->CounterPosition(index).value_or(fallback);
}

void Outcome::CarrierLanded(int index)
{
    gm_.play.CarrierLanded();
    if (index < 0) return;
    gm_.play.CounterReached(index);
    if (gm_.CanvasManager) gm_.CanvasManager->CounterReached(index);
    CheckWin();
}

void Outcome::CheckWin()
{
    if (!gm_.play.WinDue()) return;
    StoreWin();
    // A ten that lands while a fail panel is open still counts: its second chance is not needed.
    const bool failPanelOpen = gm_.isGameFail;
    gm_.isGameFail = false;
    gm_.isGameWin = true;
    if (failPanelOpen) {
        OpenWinPanel();
        return;
    }
    gm_.StartRoutine(OpenWinPanelWhenSettled());
}

tf::Routine Outcome::OpenWinPanelWhenSettled()
{
    // The panel waits until the board is at rest and no completed stack is still flying.
    co_await tf::Until([this] { return gm_.CheckallContainerStatus() && !gm_.TargetsMoving(); });
    OpenWinPanel();
}

bool Outcome::checkgridFail() const { return gm_.AnyStackOutOfGrid(); }

bool Outcome::CheckTargetAndremainigItems() const { return !gm_.play.AllTargetsMet() && gm_.Puzzles_remaining <= 0; }

bool Outcome::ReadyForBoardFail() const
{
    // The cheap flags first: every waiting routine asks this once a frame.
    return gm_.play.BoardFailDue(!gm_.CheckingMovement && gm_.CurrentlyMerging.empty() && checkgridFail(),
                                 gm_.CheckallContainerStatus());
}

bool Outcome::SettledForPieceFail() const
{
    return !gm_.TargetsMoving() && gm_.CheckallContainerStatus() && gm_.CheckallContainerMoveStatus();
}

tf::Routine Outcome::CheckGameFail()
{
    for (;;) {
        // An episode begins when a stack waits outside a full column and nothing can free a cell.
        co_await tf::Until([this] { return ReadyForBoardFail(); });
        // Four pauses, each followed by a wait until the board is ready again: a merge that frees
        // a cell of the full column lets the waiting stack in, and the episode is then over. The
        // count never carries over into a later episode, so every fail gets its whole grace and
        // the level at rest holds no hidden part of one.
        int pauses = 0;
        while (pauses < 4) {
            co_await tf::Seconds(0.2);
            co_await tf::Until([this] { return ReadyForBoardFail() || !checkgridFail(); });
            if (!checkgridFail()) break;
            ++pauses;
        }
        if (pauses < 4) continue;
        // A level already won is never lost.
        if (gm_.play.Undecided() && ReadyForBoardFail()) {
            tf::GameLog().Error("fail Condition Met");
            gm_.isGameFail = true;
            gm_.play.FailId = 0;
            if (gm_.CanvasManager) gm_.CanvasManager->OpenFailPanel(0);
        }
        // Watching again once a second chance has put the level back in play.
        co_await tf::Until([this] { return gm_.play.Undecided(); });
    }
}

tf::Routine Outcome::FailDueToNo_pieces()
{
    co_await tf::Until([this] { return SettledForPieceFail(); });
    for (int pause = 0; pause < 3; ++pause) {
        co_await tf::Seconds(0.5);
        co_await tf::Until([this] { return SettledForPieceFail(); });
    }
    // A last piece that met the last target has won instead; a won level is never lost.
    if (!gm_.play.PieceFailDue(SettledForPieceFail(), gm_.PieceInPlay())) co_return;
    gm_.isGameFail = true;
    gm_.play.FailId = 1;
    if (gm_.CanvasManager) gm_.CanvasManager->OpenFailPanel(1);
}

// Coins stop at the ends of an int rather than wrap to a negative total that would then be saved.
int Outcome::SaturatingAdd(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void Outcome::AddCoins(int Amount)
{
    if (gm_.TotalCoins) gm_.TotalCoins->Set(SaturatingAdd(gm_.TotalCoins->Get(), Amount));
}

void Outcome::StoreWin()
{
    if (winStored_) return;
    winStored_ = true;
    // A replay pays only for the pieces it saved: the level's reward was paid by its first win.
    const int pieces = gm_.PiecesNotShot();
    winStars_ = StarsEarned(gm_.CurrentLevelTargetData.stars, true, pieces);
    // The day's level pays as a replay does; its practice tries pay nothing.
    const bool pieceOnly = gm_.Replaying() || gm_.Daily() != 0;
    winReward_ = gm_.DailyPractice && gm_.Daily() != 0
                     ? 0
                     : std::max(0, pieceOnly ? pieces : pieces + gm_.CurrentLevelTargetData.Reward_Amound);
    coinsBeforeWin_ = gm_.TotalCoins ? gm_.TotalCoins->Get() : 0;
    AddCoins(winReward_);
    AdvanceLevel();
}

void Outcome::AdvanceLevel()
{
    if (levelAdvanced_) return;
    levelAdvanced_ = true;
    if (gm_.Replaying() || gm_.Daily() != 0) {
        // A replay or the day's level never moves progress: the map comes back settled where the
        // player stands.
        if (gm_.ReplayLevel) gm_.ReplayLevel->Set(0);
        if (gm_.DailyDate) gm_.DailyDate->Set(0);
        tf::AssetRegistry::Int(kHomeStatusAsset, kDefaultHomeStatus).Set(1);
        return;
    }
    // Past the last level play loops back; the map reads the same order.
    if (gm_.LevelNo) gm_.LevelNo->Set(LevelAfter(gm_.GameData, gm_.LevelNo->Get()));
    if (gm_.CanvasManager) gm_.CanvasManager->LevelAdvanced();
    tf::AssetRegistry::Int(kHomeStatusAsset, kDefaultHomeStatus).Set(0);
}

void Outcome::LevelCompleted()
{
    AdvanceLevel();
    if (!gm_.Flow || !gm_.Flow->ReturnToMap()) gm_.engine().LoadScene(kMapSceneIndex);
}

void Outcome::ReactivatePanels()
{
    if (gm_.CanvasManager) gm_.CanvasManager->ReactivatePanels();
}

void Outcome::CleanUp2Rows()
{
    haptic::Light();
    ++gm_.play.secondChancesUsed;
    gm_.play.FailId = -1;
    ReactivatePanels();
    // Twelve cells whatever the board's width: rows 0 and 1 of a six-column board, with the
    // stacks queued outside row 0.
    const std::vector<tf::Ref<CellBase>> cells = gm_.All_Tiles;
    for (size_t i = 0; i < cells.size() && i < 12; ++i) {
        CellBase* cell = cells[i].get();
        if (!cell) continue;
        // The cleared stacks shrink away where they stood; the cells are free at once.
        for (const tf::Ref<Container>& queued : cell->NextInWaiting)
            if (queued) queued->FadeAway(kClearedFade);
        if (cell->itemAdded && cell->ObjPlaced) cell->ObjPlaced->FadeAway(kClearedFade);
        cell->CleanUpCell();
    }
    gm_.checkingFailGrid = false;
    gm_.isGameWin = false;
    gm_.isGameFail = false;
    // Tens that landed while the panel was open may have met every target.
    CheckWin();
    // The last piece was the one that filled the board: once the cleared board is quiet, the
    // level is lost on pieces (with its own second chance), never left without a way on.
    const CoinSpawner* dealer = CoinSpawner::Instance();
    if (gm_.play.Undecided() && gm_.Puzzles_remaining <= 0 && !gm_.PieceInPlay() && !(dealer && dealer->ShapeinHold))
        gm_.StartRoutine(FailDueToNo_pieces());
}

void Outcome::Add5ExtraPieces()
{
    haptic::Light();
    ++gm_.play.secondChancesUsed;
    gm_.play.FailId = -1;
    ReactivatePanels();
    // A piece whose release went unseen at the loss is given up with the drag.
    if (gm_._inputControl) {
        gm_._inputControl->currentObjectInMovement = nullptr;
        gm_._inputControl->isDragging = false;
    }
    gm_.Puzzles_remaining += 5;
    CoinSpawner* dealer = CoinSpawner::Instance();
    dealer->SpawnShape();
    dealer->SpawnNextAtStart();
    if (gm_._inputControl) gm_._inputControl->canMoveShape = true;
    gm_.checkingFailGrid = false;
    gm_.isGameWin = false;
    gm_.isGameFail = false;
    CheckWin();
}

} // namespace tenfold
