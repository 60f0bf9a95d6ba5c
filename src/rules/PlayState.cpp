/*
 * Keeps, per target, the tens still needed and the tens already flying to it. ReserveCounter picks
 * a counter and raises inFlight; CounterReached later lowers inFlight and remaining for that same
 * index, so each reservation needs one arrival. Begin builds the list and has to run before the
 * rest means anything.
 */
#include "rules/PlayState.h"

#include "config/GameContent.h"

namespace tenfold {

void PlayState::Begin(const std::vector<TargetCoinData>& targets, int pieces)
{
    targets_.clear();
    for (const TargetCoinData& t : targets) targets_.push_back({t.CoinTypeNeeded.ColorNo, t.Count, 0});
    Puzzles_remaining = pieces;
    isGameWin = false;
    isGameFail = false;
    CarriersInFlight = 0;
    FailId = -1;
    secondChancesUsed = 0;
}

int PlayState::ReserveCounter(int color)
{
    int pick = -1;
    for (size_t i = 0; i < targets_.size() && pick < 0; ++i)
        if (targets_[i].color == color && targets_[i].wants()) pick = static_cast<int>(i);
    for (size_t i = 0; i < targets_.size() && pick < 0; ++i)
        if (targets_[i].color == kAnyColor && targets_[i].wants()) pick = static_cast<int>(i);
    // Counting the ten now keeps the next one from being sent to the same need: with remaining 1
    // and inFlight 1, wants() is false and a second ten goes to an any-colour counter or gets -1.
    if (pick >= 0) ++targets_[static_cast<size_t>(pick)].inFlight;
    return pick;
}

int PlayState::CounterFor(int color) const
{
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].color == color && !targets_[i].met()) return static_cast<int>(i);
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].color == kAnyColor && !targets_[i].met()) return static_cast<int>(i);
    return -1;
}

bool PlayState::CounterReached(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= targets_.size()) return false;
    Target& t = targets_[static_cast<size_t>(index)];
    if (t.inFlight > 0) --t.inFlight;
    if (t.remaining > 0) --t.remaining;
    return t.met();
}

bool PlayState::AllTargetsMet() const
{
    for (const Target& t : targets_)
        if (!t.met()) return false;
    return true;
}

bool PlayState::AllTargetsOnTheirWay() const
{
    for (const Target& t : targets_)
        if (t.wants()) return false;
    return true;
}

void PlayState::RestoreRemaining(const std::vector<int>& remaining)
{
    // Overwrites entries that Begin has made; it adds none.
    for (size_t i = 0; i < targets_.size() && i < remaining.size(); ++i) targets_[i].remaining = remaining[i];
}

} // namespace tenfold
