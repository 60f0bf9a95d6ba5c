// The outcome of a level: the win, both fails and their second chances, the completed tens that
// count the targets down, the reward coins and the level's end. It alone decides the level; the
// play state holds what it decided.
#pragma once

#include "platform/core/Math.h"
#include "platform/routines/Routine.h"

namespace tenfold {

class GridManager;

class Outcome {
public:
    explicit Outcome(GridManager& board) : gm_(board) {}

    // ---- Completed tens ----
    // A ten reserves its counter when it is sent (-1: no counter wants the colour and it goes up
    // in smoke); CounterPosition is where it flies.
    int ReserveCounter(int color);
    tf::Vec3 CounterPosition(int index, tf::Vec3 fallback) const;
    // A carrier reached its counter (index -1: it went away without one).
    void CarrierLanded(int index);

    // ---- Win and fail ----
    // The win rule, after every ten that lands and after a second chance.
    void CheckWin();
    void OpenWinPanel();
    // A stack waits outside a full column.
    bool checkgridFail() const;
    // Targets still open and no piece left to deal.
    bool CheckTargetAndremainigItems() const;
    // The board-fail watch: one for the whole level, started with the scene and tested once a
    // frame; a won level is never lost.
    tf::Routine CheckGameFail();
    // The piece-fail check, run by the dealer when it has no next piece.
    tf::Routine FailDueToNo_pieces();

    // ---- Second chances and the level's end ----
    // After a board fail: the twelve cells nearest the shooter are cleared.
    void CleanUp2Rows();
    // After a piece fail: five more pieces, one of them dealt into play at once.
    void Add5ExtraPieces();
    void AddCoins(int Amount);
    // Coins stop at the ends of an int rather than wrap to a negative total that would be saved.
    static int SaturatingAdd(int a, int b);
    // Advances the level numbers (looping past the last level), once per won level.
    void AdvanceLevel();
    // Advances the level numbers, if the win has not already, and returns to the map.
    void LevelCompleted();
    // The win is kept the moment it is decided: the whole reward is paid and the level advanced
    // in that frame, so no way out of the scene and no end of the game can lose it. Once per level.
    void StoreWin();
    bool WinStored() const { return winStored_; }
    // What the stored win paid; 0 before it is stored.
    int WinReward() const { return winReward_; }
    // The coin total just before the stored win paid its reward.
    int CoinsBeforeWin() const { return coinsBeforeWin_; }
    // The stars the stored win earned (1 to 3, by the pieces left); 0 before it is stored.
    int WinStars() const { return winStars_; }
    void RetryLevel();

private:
    tf::Routine OpenWinPanelWhenSettled();
    bool ReadyForBoardFail() const;
    bool SettledForPieceFail() const;
    // The result panels and the in-game HUD come back for a second chance.
    void ReactivatePanels();

    GridManager& gm_;
    bool levelAdvanced_ = false;
    bool winStored_ = false;
    int winReward_ = 0;
    int coinsBeforeWin_ = 0;
    int winStars_ = 0;
};

} // namespace tenfold
