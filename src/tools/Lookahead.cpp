#include "tools/Lookahead.h"

#include <cmath>

namespace tenfold {

namespace {

// Past the allowance the deal has ended; this only guards against a game that never does.
constexpr size_t kMaxShots = 400;

} // namespace

double Lookahead::Score(const ScenarioRunner::Stats& s)
{
    if (s.outcome == "won") return 1e9;
    if (s.outcome == "failed_board" || s.outcome == "failed_pieces" || s.waitingOutside > 0) return -1e9;
    return -1000.0 * s.targetsLeft + 100.0 * s.tens + 10.0 * s.emptyCells + s.sameColourPairs;
}

const ScenarioRunner::Stats& Lookahead::Play(int level, unsigned long long seed)
{
    moves_.clear();
    error_.clear();
    Scenario scenario;
    scenario.shippedLevel = level;
    scenario.tutorialDone = true;
    scenario.seed = seed;
    scenario.stopAtRest = true;

    // The board as the first piece is offered.
    runner_.Run(scenario);
    result_ = runner_.last();
    if (!runner_.error().empty()) {
        error_ = runner_.error();
        return result_;
    }
    while (result_.outcome == "playing" && !result_.offeredColumns.empty() && moves_.size() < kMaxShots) {
        const std::vector<int> options = result_.offeredColumns;
        int best = -1;
        double bestScore = 0;
        ScenarioRunner::Stats bestStats;
        scenario.moves = moves_;
        scenario.moves.push_back(0);
        for (int column : options) {
            scenario.moves.back() = column;
            runner_.Run(scenario);
            if (!runner_.error().empty()) continue;
            const double score = Score(runner_.last());
            // Ties go to the column nearest the middle, as the greedy player's do.
            if (best < 0 || score > bestScore ||
                (score == bestScore && std::fabs(column - middle_) < std::fabs(best - middle_))) {
                best = column;
                bestScore = score;
                bestStats = runner_.last();
            }
        }
        if (best < 0) {
            error_ = "shot " + std::to_string(moves_.size() + 1) + ": no column could be played";
            break;
        }
        moves_.push_back(best);
        result_ = bestStats;
    }
    if (error_.empty()) {
        // The game as played: every chosen shot again, on to the rest or the decision its last
        // shot leads to (a long cascade may outlast any fixed time), then the usual settle, with
        // the watch looking on.
        scenario.moves = moves_;
        scenario.stopAtRest = true;
        scenario.settleAfterRest = finalRunSeconds;
        runner_.onFrame = onFinalFrame;
        try {
            runner_.Run(scenario);
        } catch (...) {
            runner_.onFrame = nullptr;
            throw;
        }
        runner_.onFrame = nullptr;
        result_ = runner_.last();
        if (!runner_.error().empty()) error_ = runner_.error();
    }
    result_.movesPlayed = static_cast<int>(moves_.size());
    return result_;
}

} // namespace tenfold
