// The level designer's measuring tool: plays every chosen level many times with each policy (on
// every core, one process per run) and says whether each level's greedy win rate sits in the band
// of its declared difficulty.
#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "config/Difficulty.h"
#include "config/GameContent.h"
#include "tools/Simulator.h"

namespace tenfold {

struct BalanceOptions {
    int games = 500;         // greedy and random games per level
    int lookaheadGames = 50; // the strong player costs a replay per column and shot
    int firstLevel = 1;      // 1-based, both ends included
    int lastLevel = 0;       // 0: the last shipped level
    int jobs = 1;
};

// Game g of level n is seeded with BalanceSeed(n) + g under every policy, so any game can be
// replayed with `tenfold-cli sim`, and a fixed set of seeds is the first k games.
unsigned long long BalanceSeed(int level);

struct RateInterval {
    double rate = 0, lo = 0, hi = 0; // the share and its 95% Wilson interval
};
RateInterval WinRate(int won, int games);

struct LevelBalance {
    int level = 0;
    Difficulty declared = Difficulty::Unset;
    SimSummary greedy, random, lookahead;
    // Games the watch saw freeze, or that neither won nor failed.
    static int Stuck(const SimSummary& s)
    {
        return std::max(s.stuck, s.games - s.errors - s.won - s.failed_board - s.failed_pieces);
    }
    bool InBand() const;
};

class Balance {
public:
    // On a fault (a run that crashed or could not report) returns false with a message.
    static bool Run(const GameContent& content, const BalanceOptions& options, std::vector<LevelBalance>& out,
                    std::string& error, std::ostream* progress = nullptr);
    static void PrintTable(const std::vector<LevelBalance>& levels, std::ostream& out);
    // Draws the curve with gnuplot into a PNG; false with a message when that fails.
    static bool Plot(const std::vector<LevelBalance>& levels, const std::string& png, std::string& error);
};

} // namespace tenfold
