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
#include "config/Stars.h"
#include "tools/Simulator.h"
#include "tools/Solver.h"

namespace tenfold {

struct BalanceOptions {
    int games = 500;         // greedy and random games per level
    int lookaheadGames = 50; // the strong player costs a replay per column and shot
    int solverDeals = 100;   // deals the solver searches per level: the fairness set
    SolverBudget solverBudget;
    int firstLevel = 1; // 1-based, both ends included
    int lastLevel = 0;  // 0: the last shipped level
    int jobs = 1;
};

// Game g of level n is seeded with BalanceSeed(n) + g under every policy, so any game can be
// replayed with `tenfold-cli sim`, and a fixed set of seeds is the first k games.
unsigned long long BalanceSeed(int level);

struct RateInterval {
    double rate = 0, lo = 0, hi = 0; // the share and its 95% Wilson interval
};
RateInterval WinRate(int won, int games);

// A level counts as fair when the solver wins at least this share of its deals.
constexpr double kFairShare = 0.9;

// The solver over a level's fixed deals.
struct SolverSummary {
    int deals = 0;
    int won = 0;
    int unwinnable = 0;          // deals searched to the end without a win
    int errors = 0;              // deals that could not be played
    double medianPiecesLeft = 0; // over the won deals
    double meanShotsSearched = 0;
    double secondsPerDeal = 0; // on one core
    std::string firstError;

    bool Fair() const { return deals > 0 && won >= kFairShare * deals; }
    nlohmann::ordered_json ToJson() const;
    static SolverSummary FromJson(const nlohmann::json& j);
};

struct LevelBalance {
    int level = 0;
    Difficulty declared = Difficulty::Unset;
    SimSummary greedy, random, lookahead;
    SolverSummary solver;
    int allowance = 0; // pieces the level deals
    // The star thresholds the measured play sets: two at greedy's median pieces left over its
    // wins, three at the solver's. Unset until both were measured.
    StarThresholds Stars() const;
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
