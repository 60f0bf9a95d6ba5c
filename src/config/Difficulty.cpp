/*
 * Maps difficulties to names and win-rate bands through one table, which all three functions
 * search in order.
 */
#include "config/Difficulty.h"

namespace tenfold {

namespace {

struct Entry {
    Difficulty d;
    const char* name;
    WinRateBand band;
};

// Neighbouring bands share their end value, so a rate of exactly 0.60 holds for both normal and
// hard.
constexpr Entry kEntries[] = {
    {Difficulty::Easy, "easy", {0.90, 1.00}},
    {Difficulty::Normal, "normal", {0.60, 0.90}},
    {Difficulty::Hard, "hard", {0.30, 0.60}},
    {Difficulty::VeryHard, "very hard", {0.15, 0.30}},
};

} // namespace

const char* DifficultyName(Difficulty d)
{
    for (const Entry& e : kEntries)
        if (e.d == d) return e.name;
    return "unset";
}

bool ParseDifficulty(const std::string& name, Difficulty& out)
{
    for (const Entry& e : kEntries)
        if (name == e.name) {
            out = e.d;
            return true;
        }
    return false;
}

WinRateBand GreedyBand(Difficulty d)
{
    for (const Entry& e : kEntries)
        if (e.d == d) return e.band;
    // The default band, 0 to 1, accepts every win rate.
    return {};
}

} // namespace tenfold
