/*
 * Plays the same level over and over, one seed after another, and adds up how the games ended.
 * Each game runs either through the scenario runner or, for the lookahead policy, through the
 * lookahead player. Both call the same frame hook, which feeds a per-game watch and throws to
 * break off a game that is still open past the time bound. After each game the exception, the
 * watch, the error text and the final stats are sorted into the summary's counters, and the median
 * and means are worked out once all games are done.
 */
#include "tools/Simulator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "rules/board/GridManager.h"
#include "rules/pieces/InputControl.h"
#include "tools/Lookahead.h"
#include "tools/PlayWatch.h"
#include "tools/ScenarioRunner.h"

namespace tenfold {

nlohmann::ordered_json SimSummary::ToJson() const
{
    nlohmann::ordered_json j;
    j["games"] = games;
    j["won"] = won;
    j["failed_board"] = failed_board;
    j["failed_pieces"] = failed_pieces;
    // Rounds to two decimals: 17.456 becomes 1745.6, then 1746, then 17.46.
    j["mean_pieces_used"] = std::round(mean_pieces_used * 100.0) / 100.0;
    j["mean_sim_seconds"] = std::round(mean_sim_seconds * 100.0) / 100.0;
    j["median_pieces_left"] = median_pieces_left;
    j["invariant_violations"] = invariant_violations;
    j["stuck"] = stuck;
    j["dead_stacks"] = dead_stacks;
    // The error count and the texts and lists below appear only when there is something to tell,
    // so a reader must treat a missing key as none.
    if (errors > 0) j["errors"] = errors;
    if (!first_violation.empty()) j["first_violation"] = first_violation;
    if (!first_error.empty()) j["first_error"] = first_error;
    if (!stuck_games.empty()) j["stuck_games"] = stuck_games;
    if (!dead_stack_games.empty()) j["dead_stack_games"] = dead_stack_games;
    return j;
}

namespace {

// Thrown from the frame hook to end a game that has outlived the bound.
struct NeverEnded {
    double at;
};

} // namespace

SimSummary Simulator::Run(int level, int games, unsigned long long seed, Scenario::Policy policy) const
{
    SimSummary s;
    ScenarioRunner runner(content_);
    runner.report = false; // a game counts by its stats
    Lookahead lookahead(content_);
    const bool strong = policy == Scenario::Policy::Lookahead;
    const auto& levels = content_.Game.All_Level_Targets;
    // A level of 30 pieces gets 120 + 15 * 30 = 570 s. A level number outside the table counts as
    // 0 pieces and gets 120 s.
    const double bound = maxGameSeconds > 0
                             ? maxGameSeconds
                             : GameSecondsBound(level >= 1 && static_cast<size_t>(level) <= levels.size()
                                                    ? levels[static_cast<size_t>(level - 1)].Total_No_Puzzles_Allowed
                                                    : 0);
    double pieces = 0, seconds = 0;
    int counted = 0;
    const int allowance = level >= 1 && static_cast<size_t>(level) <= levels.size()
                              ? levels[static_cast<size_t>(level - 1)].Total_No_Puzzles_Allowed
                              : 0;
    std::vector<int> leftAtWins;
    for (int g = 0; g < games; ++g) {
        Scenario scenario;
        scenario.shippedLevel = level;
        scenario.tutorialDone = true;
        scenario.seed = seed + static_cast<unsigned long long>(g);
        scenario.policy = policy;
        scenario.runSeconds = 3; // let the last completions and the outcome settle
        PlayWatch watch;
        tf::Ref<GridManager> gm;
        tf::Ref<InputControl> input;
        // Set anew for every game because it captures this game's watch and references by address.
        runner.onFrame = [&](tf::Engine& engine) {
            if (!gm) {
                gm = engine.FindObjectOfType<GridManager>();
                input = engine.FindObjectOfType<InputControl>();
            }
            if (gm) watch.Frame(*gm, input.get(), engine.time());
            // A game already won or lost is left to run on, so its settling time cannot turn it
            // into one that never ended.
            if (engine.time() > bound && gm && !gm->isGameWin && !gm->isGameFail) throw NeverEnded{engine.time()};
        };
        // The lookahead player's trial replays are its own; the watch follows the game it played.
        lookahead.onFinalFrame = runner.onFrame;
        // Negative means the game ended by itself; otherwise the game time at which it was given
        // up.
        double neverEnded = -1;
        try {
            if (strong)
                lookahead.Play(level, scenario.seed);
            else
                runner.Run(scenario);
        } catch (const NeverEnded& e) {
            neverEnded = e.at;
        }
        const std::string& error = strong ? lookahead.error() : runner.error();
        ++s.games;
        const std::string where = "level " + std::to_string(level) + " seed " + std::to_string(scenario.seed);
        const ScenarioRunner::Stats& played = strong ? lookahead.last() : runner.last();
        // The run came back without an error or a freeze, yet the level is undecided. The order
        // matters: after a throw the first test fails and the stats are not consulted.
        if (neverEnded < 0 && error.empty() && !watch.stuck && played.outcome == "playing")
            neverEnded = played.simSeconds;
        if (neverEnded >= 0) {
            ++s.stuck;
            s.stuck_games.push_back(where + ": never ended, still open at " +
                                    std::to_string(static_cast<int>(neverEnded)) + " s (the bound is " +
                                    std::to_string(static_cast<int>(bound)) + " s)");
            // Leaves the game out of the means and the outcome counts, and keeps a frozen game
            // that also passed the bound from being counted as stuck twice.
            continue;
        }
        if (watch.stuck) {
            ++s.stuck;
            s.stuck_games.push_back(where + " at " + std::to_string(static_cast<int>(watch.stuckAt)) + " s");
        }
        if (watch.deadStacks > 0) {
            s.dead_stacks += watch.deadStacks;
            s.dead_stack_games.push_back(where + ": " + watch.deadReport);
        }
        // Comes after the watch's findings, so a game that failed with an error still reports its
        // freeze or dead stacks.
        if (!error.empty()) {
            if (s.errors == 0) s.first_error = "seed " + std::to_string(scenario.seed) + ": " + error;
            ++s.errors;
            continue;
        }
        const ScenarioRunner::Stats& r = strong ? lookahead.last() : runner.last();
        if (r.outcome == "won") {
            ++s.won;
            leftAtWins.push_back(std::max(0, allowance - r.movesPlayed));
        }
        if (r.outcome == "failed_board") ++s.failed_board;
        if (r.outcome == "failed_pieces") ++s.failed_pieces;
        if (!r.invariantViolation.empty()) {
            ++s.invariant_violations;
            if (s.first_violation.empty())
                s.first_violation = "seed " + std::to_string(scenario.seed) + ": " + r.invariantViolation;
        }
        pieces += r.movesPlayed;
        seconds += r.simSeconds;
        ++counted;
    }
    if (!leftAtWins.empty()) {
        std::sort(leftAtWins.begin(), leftAtWins.end());
        const size_t n = leftAtWins.size();
        // With 2, 5, 8, 9 left the median is (5 + 8) / 2.0 = 6.5; dividing by 2.0 keeps the half.
        s.median_pieces_left = n % 2 ? leftAtWins[n / 2] : (leftAtWins[n / 2 - 1] + leftAtWins[n / 2]) / 2.0;
    }
    // With no game counted the means stay 0 instead of dividing by zero.
    if (counted > 0) {
        s.mean_pieces_used = pieces / counted;
        s.mean_sim_seconds = seconds / counted;
    }
    return s;
}

} // namespace tenfold
