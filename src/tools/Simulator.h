// Plays one shipped level many times through the scenario runner with a column-choosing policy:
// the soak test of a level and the tool its designers balance it with.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "config/GameContent.h"
#include "nlohmann/json.hpp"
#include "tools/Scenario.h"

namespace tenfold {

struct SimSummary {
    int games = 0;
    int won = 0;
    int failed_board = 0;
    int failed_pieces = 0;
    double mean_pieces_used = 0;
    double mean_sim_seconds = 0;
    double median_pieces_left = 0; // over the won games
    int invariant_violations = 0;
    // Games that froze with the outcome open (nothing moved and no piece could be shot), and games
    // that never ended: still open after their moves, or past the bound on game time.
    int stuck = 0;
    // Stacks left marked sorting, in a merge or completing with nothing in flight, over all games.
    int dead_stacks = 0;
    int errors = 0; // games the runner could not play
    std::string first_violation;
    std::string first_error;
    // "level L seed S at T s" of every stuck game and of every game that left a dead stack.
    std::vector<std::string> stuck_games;
    std::vector<std::string> dead_stack_games;

    nlohmann::ordered_json ToJson() const;
};

class Simulator {
public:
    // A game still open after this much game time never ends (a piece or a stack that crawls, a
    // level that waits on what never comes): it counts as stuck. Far above any game of the
    // shipped levels, which take about a second a piece.
    static constexpr double kBaseSeconds = 120;
    static constexpr double kSecondsPerPiece = 15;
    static double GameSecondsBound(int pieces) { return kBaseSeconds + kSecondsPerPiece * std::max(0, pieces); }

    explicit Simulator(GameContent content) : content_(std::move(content)) {}
    // Game g is seeded with seed + g, so any single game can be replayed.
    SimSummary Run(int level, int games, unsigned long long seed, Scenario::Policy policy) const;

    // The bound on game time per game; 0 takes GameSecondsBound of the level's pieces.
    double maxGameSeconds = 0;

private:
    GameContent content_;
};

} // namespace tenfold
