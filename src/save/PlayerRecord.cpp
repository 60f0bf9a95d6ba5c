/*
 * Holds the player's totals in memory between Load and Save. Won and Lost change only the struct,
 * so their effect is stored when Save is called. The best stars of each level work differently:
 * BestStars and RaiseBestStars go straight to the store under one key per level.
 */
#include "save/PlayerRecord.h"

#include <algorithm>
#include <limits>

#include "platform/services/SaveStore.h"

namespace tenfold {

namespace {

// Counts only grow and stop at the largest int rather than wrap.
int Add(int a, int b)
{
    // The sum is made in a wider type so it can pass the int limit before being cut back. A
    // negative `b` adds nothing.
    const long long sum = static_cast<long long>(a) + std::max(0, b);
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

int Read(const tf::SaveStore& store, const char* key) { return std::max(0, store.GetInt(key, 0)); }

} // namespace

PlayerRecord PlayerRecord::Load(const tf::SaveStore& store)
{
    PlayerRecord r;
    r.played = Read(store, kPlayedKey);
    // Loading restores two rules the stored numbers might break: wins never exceed levels played,
    // and the best streak is never below the current one.
    r.won = std::min(Read(store, kWonKey), r.played);
    r.tens = Read(store, kTensKey);
    r.streak = Read(store, kStreakKey);
    r.bestStreak = std::max(Read(store, kBestStreakKey), r.streak);
    r.stars = Read(store, kStarsKey);
    return r;
}

void PlayerRecord::Save(tf::SaveStore& store) const
{
    // Two games on one save keep the larger of each count: a record never runs backwards.
    for (const char* key : {kPlayedKey, kWonKey, kTensKey, kStreakKey, kBestStreakKey, kStarsKey})
        store.SetMergeRule(key, tf::SaveMerge::Highest);
    store.SetInt(kPlayedKey, played);
    store.SetInt(kWonKey, won);
    store.SetInt(kTensKey, tens);
    store.SetInt(kStreakKey, streak);
    store.SetInt(kBestStreakKey, bestStreak);
    store.SetInt(kStarsKey, stars);
}

void PlayerRecord::Won(int tensCompleted, int starsGained, bool alreadyCounted)
{
    if (!alreadyCounted) played = Add(played, 1);
    // A second-chance win leaves `played` alone because Lost already raised it: 10 played becomes
    // 11 on the loss and stays 11 here. The cap keeps WinRate at 1 or below.
    won = std::min(Add(won, 1), played);
    tens = Add(tens, tensCompleted);
    stars = Add(stars, starsGained);
    streak = Add(streak, 1);
    bestStreak = std::max(bestStreak, streak);
}

std::string PlayerRecord::StarsKey(int level) { return "StarsLevel" + std::to_string(level); }

int PlayerRecord::BestStars(const tf::SaveStore& store, int level)
{
    return std::clamp(store.GetInt(StarsKey(level), 0), 0, 3);
}

int PlayerRecord::RaiseBestStars(tf::SaveStore& store, int level, int stars)
{
    const int best = BestStars(store, level);
    stars = std::clamp(stars, 0, 3);
    // Equalling the best writes nothing and gains nothing. With a best of 1, a 3-star replay
    // stores 3 and returns 2.
    if (stars <= best) return 0;
    store.SetMergeRule(StarsKey(level), tf::SaveMerge::Highest);
    store.SetInt(StarsKey(level), stars);
    return stars - best;
}

void PlayerRecord::Lost(int tensCompleted)
{
    played = Add(played, 1);
    tens = Add(tens, tensCompleted);
    streak = 0;
}

} // namespace tenfold
