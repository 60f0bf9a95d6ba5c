// The level generator's measuring half: a generated level ships only once the greedy player's
// win rate lies in its band and the solver wins nine deals in ten, both on the seeds the level
// will be played on as level N (those of the balance tool and, the first of them, the curve
// test).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "config/GameContent.h"
#include "config/LevelGenerator.h"

namespace tenfold {

struct LevelVerdict {
    std::string fault; // the content checker's first, or a run that failed
    int games = 0, won = 0;
    int deals = 0, solved = 0;
    bool inBand = false, fair = false;
    double Rate() const { return games > 0 ? static_cast<double>(won) / games : 0; }
    bool Ok() const { return fault.empty() && inBand && fair; }
};

struct GeneratorOptions {
    Difficulty band = Difficulty::Normal;
    std::uint64_t seed = 0;
    std::vector<LevelIdea> ideas;
    int number = 0;    // the level number it is measured as; 0: the one after the last shipped
    int games = 500;   // greedy games, as many as the balance tool plays
    int deals = 10;    // solver deals, as many as the fairness test searches
    int attempts = 40; // candidates tried before giving up
    int jobs = 1;      // processes the solver runs on
};

// Greedy games a level's curve test plays: the first of the balance tool's.
inline constexpr int kCurveGames = 100;

// Plays `level` as level `number` of `content` (standing in for the level of that number).
LevelVerdict MeasureLevel(const GameContent& content, const LevelData& level, int number, int games, int deals,
                          int jobs);

// The first candidate of seed, seed+1, ... that passes every check. False with a message when
// none of `attempts` does.
bool GenerateMeasured(const GameContent& content, const GeneratorOptions& options, LevelData& out,
                      LevelVerdict& verdict, int& attempt, std::string& error, std::ostream* progress = nullptr);

// The daily levels of `days` days from the date: how many pass the checker, lie in the normal
// band and are solver-fair.
struct DailyShare {
    int days = 0, checked = 0, inBand = 0, fair = 0, both = 0;
    std::vector<std::string> misses; // "2027-01-05: greedy 0.55, solver 10/10"
};
DailyShare MeasureDailyLevels(const GameContent& content, int year, int month, int day, int days, int games, int deals,
                              int jobs, std::ostream* progress = nullptr);

} // namespace tenfold
