// The state of one level's play, owned by the rules: the targets still open, the pieces left, the
// outcome flags and the tens in flight. The HUD draws from it and never holds any of it; the win
// rule and both fail rules read only this.
#pragma once

#include <vector>

#include "config/TargetCoinData.h"

namespace tenfold {

class PlayState {
public:
    struct Target {
        // The colour number it takes; kAnyColor takes any colour.
        int color = 0;
        // Tens still to arrive.
        int remaining = 0;
        // Tens on their way to it: each will count it down when it lands.
        int inFlight = 0;
        bool met() const { return remaining <= 0; }
        // Open for one more ten: those in flight do not meet it already.
        bool wants() const { return remaining - inFlight > 0; }
    };

    // A new level: its targets in the level's order, nothing in flight, nothing decided.
    void Begin(const std::vector<TargetCoinData>& targets, int pieces);
    const std::vector<Target>& targets() const { return targets_; }

    // The counter a completed ten of this colour is sent to, reserved for it at once: the exact
    // colour first, else an any-colour counter; -1 when none still wants the colour.
    int ReserveCounter(int color);
    // Where excess coins of this colour fly, counting nothing down: an unmet counter of the
    // colour, else an unmet any-colour counter; -1 when none.
    int CounterFor(int color) const;
    // A ten reached the counter it was sent to; true when that met the counter.
    bool CounterReached(int index);

    void CarrierStarted() { ++CarriersInFlight; }
    void CarrierLanded()
    {
        if (CarriersInFlight > 0) --CarriersInFlight;
    }
    bool TensMoving() const { return CarriersInFlight > 0; }

    // ---- The outcome rules ----
    bool AllTargetsMet() const;
    // Every target will be met once the tens in flight land: no further piece is needed.
    bool AllTargetsOnTheirWay() const;
    // Won as soon as every target is met, also while a fail panel is open (its second chance is
    // then not needed).
    bool WinDue() const { return !isGameWin && AllTargetsMet(); }
    // A stack waits outside a full column and nothing that could free a cell is still going on
    // (the outcome itself is checked apart: several stacks wait on this side by side).
    bool BoardFailDue(bool stackOutside, bool boardQuiet) const { return !TensMoving() && stackOutside && boardQuiet; }
    // Targets open, no piece left to deal or to shoot, and nothing on the board still going on.
    bool PieceFailDue(bool boardQuiet, bool pieceInPlay) const
    {
        return Undecided() && !TensMoving() && !AllTargetsOnTheirWay() && Puzzles_remaining <= 0 && !pieceInPlay &&
               boardQuiet;
    }
    bool Undecided() const { return !isGameWin && !isGameFail; }

    // Pieces still to deal (the piece in play was counted off when it was dealt).
    int Puzzles_remaining = 0;
    bool isGameWin = false;
    bool isGameFail = false;
    // Completed tens flying to a counter or away.
    int CarriersInFlight = 0;
    // Why the level was lost: 0 no room on the board, 1 no pieces left; -1 while not lost.
    int FailId = -1;
    // Second chances taken in this level (Play on after either fail).
    int secondChancesUsed = 0;

    // A restored level: what each target still needs, in the level's order (sizes must match).
    void RestoreRemaining(const std::vector<int>& remaining);

private:
    std::vector<Target> targets_;
};

} // namespace tenfold
