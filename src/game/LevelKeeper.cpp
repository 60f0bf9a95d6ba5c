#include "game/LevelKeeper.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "config/AssetNames.h"
#include "config/GameContent.h"
#include "config/LevelGenerator.h"
#include "feel/GameHaptics.h"
#include "feel/GameSounds.h"
#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"
#include "platform/services/Today.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "rules/board/GridManager.h"
#include "save/BoardItemSaveData.h"
#include "save/DailyRecord.h"
#include "save/PlayerRecord.h"
#include "ui/ButtonAnimation.h"
#include "ui/CanvasManager.h"

namespace tenfold {

namespace {

// Tools play games side by side on threads; each thread keeps its own.
thread_local bool gEnabled = true;
// The rests of the level in play, oldest first; the last one is where the level stands.
thread_local std::vector<LevelState> gHistory;
// The scene is being reloaded for an undo: its first rest is the top of the history already.
thread_local bool gUndoing = false;

BoardItemSaveData Record() { return BoardItemSaveData(BoardItemSaveData::kDefaultSaveName); }

} // namespace

void LevelKeeper::SetEnabled(bool on) { gEnabled = on; }
bool LevelKeeper::Enabled() { return gEnabled; }
void LevelKeeper::ForgetHistory() { gHistory.clear(); }
int LevelKeeper::HistorySize() { return static_cast<int>(gHistory.size()); }

void LevelKeeper::PrepareDaily(GridManager& gm, const GameContent& content, const tf::SaveStore& store)
{
    const int key = gm.DailyDate ? gm.DailyDate->Get() : 0;
    tf::CalendarDay day;
    if (key == 0) return;
    if (!tf::DayFromKey(key, day)) {
        tf::GameLog().Error("LevelKeeper: " + std::to_string(key) + " is no date for a daily level");
        gm.DailyDate->Set(0);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    gm.DailyLevelData = DailyLevel(content, day.year, day.month, day.day);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    gm.DailyPractice = DailyRecord::Day(store, day).Counted();
    char took[32];
    std::snprintf(took, sizeof took, "%.1f", ms);
    tf::GameLog().Info("Daily level " + tf::FormatCalendarDay(day) + (gm.DailyPractice ? " (practice)" : "") +
                       ": made in " + took + " ms");
}

void LevelKeeper::OnStart()
{
    if (!gUndoing) {
        ForgetHistory();
        // A level started afresh (a retry, the next level) leaves nothing of the last to continue.
        if (gEnabled && grid && !grid->Restoring()) Record().ClearLevel();
    }
    ShowUndo();
}

void LevelKeeper::OnUpdate()
{
    GridManager* gm = grid.get();
    if (!gm || !gEnabled) return;
    NoteOutcome(*gm);
    if (!gm->play.Undecided() || (hud && hud->WinComing())) {
        // Won or lost: nothing to continue. A second chance brings the level back to a rest,
        // which is kept again.
        if (!decidedSeen_) {
            decidedSeen_ = true;
            Record().ClearLevel();
        }
        wasAtRest_ = false;
        ShowUndo();
        return;
    }
    decidedSeen_ = false;
    const bool rest = gm->AtRest();
    if (rest && !wasAtRest_)
        if (std::optional<LevelState> state = gm->Capture()) Keep(std::move(*state));
    wasAtRest_ = rest;
    ShowUndo();
}

void LevelKeeper::NoteOutcome(const GridManager& gm)
{
    const bool won = gm.outcome().WinStored();
    const bool lost = gm.isGameFail && !won;
    if ((won && winCounted_) || (lost && lossCounted_) || (!won && !lost)) return;
    // The tutorial is not a level of the record.
    if (gm.OnboardingStatus && !gm.OnboardingStatus->Get()) return;
    tf::SaveStore& store = engine().saveStore();
    PlayerRecord record = PlayerRecord::Load(store);
    const int tens = gm.coinTally.tens - tensCounted_;
    tensCounted_ = gm.coinTally.tens;
    if (gm.Daily() != 0) {
        tf::CalendarDay day;
        // A practice try of the day's level counts for nothing; the counted one for the day too.
        if (gm.DailyPractice || !tf::DayFromKey(gm.Daily(), day)) {
            (won ? winCounted_ : lossCounted_) = true;
            return;
        }
        DailyRecord::Count(store, day, won, gm.outcome().WinStars());
    }
    if (won) {
        // A second chance that then won is one level played, won, after a broken run.
        // The day's level is none of the map's: it has no best stars of its own.
        const int gained =
            gm.Daily() != 0 ? 0
                            : PlayerRecord::RaiseBestStars(store, gm.CurrentLevelDataNo + 1, gm.outcome().WinStars());
        record.Won(tens, gained, lossCounted_);
        winCounted_ = true;
    } else {
        record.Lost(tens);
        lossCounted_ = true;
    }
    record.Save(store);
}

void LevelKeeper::GiveUp()
{
    GridManager* gm = grid.get();
    if (!gm || !gEnabled || gm->Daily() == 0 || gm->DailyPractice || winCounted_ || lossCounted_) return;
    if (!gm->play.Undecided() || (hud && hud->WinComing())) return;
    // Shot at least once: a rest after a shot is kept, or the first shot is under way.
    const bool shot = gHistory.size() >= 2 || (gHistory.size() == 1 && !gm->AtRest());
    if (!shot) return;
    tf::CalendarDay day;
    if (!tf::DayFromKey(gm->Daily(), day)) return;
    tf::SaveStore& store = engine().saveStore();
    DailyRecord::Count(store, day, false, 0);
    PlayerRecord record = PlayerRecord::Load(store);
    record.Lost(gm->coinTally.tens - tensCounted_);
    tensCounted_ = gm->coinTally.tens;
    record.Save(store);
    lossCounted_ = true;
}

void LevelKeeper::Keep(LevelState state)
{
    // The tutorial is not continued: it starts over, as it always has.
    if (!state.tutorialDone) return;
    Record().SaveLevel(state);
    if (gUndoing) {
        gUndoing = false;
        return;
    }
    // A second chance is paid for: no undo reaches behind it.
    if (!gHistory.empty() && gHistory.back().secondChancesUsed != state.secondChancesUsed) gHistory.clear();
    gHistory.push_back(std::move(state));
}

int LevelKeeper::UndosLeft() const
{
    const GridManager* gm = grid.get();
    return gm ? std::max(0, gm->CurrentLevelTargetData.Undos - gm->UndosUsed) : 0;
}

bool LevelKeeper::CanUndo() const
{
    const GridManager* gm = grid.get();
    return gm && UndoPossible(gm->AtRest());
}

bool LevelKeeper::UndoPossible(bool atRest) const
{
    if (!atRest || !grid || !gEnabled || gHistory.size() < 2 || UndosLeft() <= 0) return false;
    return !(hud && hud->WinComing());
}

bool LevelKeeper::Undo()
{
    if (!CanUndo()) return false;
    GridManager* gm = grid.get();
    LevelState back = gHistory[gHistory.size() - 2];
    back.undosUsed = gm->UndosUsed + 1;
    // A hint once shown stays spent.
    back.hintsUsed = gm->HintsUsed;
    // Coins are the player's, not the level's: an undo neither refunds nor charges them.
    back.coins = gm->TotalCoins ? gm->TotalCoins->Get() : back.coins;
    std::string error;
    if (!GridManager::QueueRestore(back, error)) {
        tf::GameLog().Error("LevelKeeper: the rest before the last shot cannot be restored (" + error + ")");
        return false;
    }
    haptic::Light();
    sound::Button();
    gHistory.pop_back();
    gHistory.back() = back;
    gUndoing = true;
    // The same level goes on: its goal panel is not shown again.
    CanvasManager::SkipGoalPanelOnce();
    engine().LoadScene(kGameSceneIndex);
    return true;
}

void LevelKeeper::ShowUndo()
{
    // The rest this frame found (the board is not looked through again); touched on a change.
    const int can = UndoPossible(wasAtRest_) ? 1 : 0;
    if (undoButton && can != shownCan_) {
        shownCan_ = can;
        // Faded while there is nothing to take back.
        ShowAvailable(*undoButton, can != 0);
    }
    const int left = UndosLeft();
    if (undoCount && left != shownUndos_) {
        shownUndos_ = left;
        undoCount->SetText(std::to_string(left));
    }
}

} // namespace tenfold
