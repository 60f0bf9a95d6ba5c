// Searches the shots of one deal for a win. Every rest is a captured level and every shot a
// restore of it played to the next rest, so a shot costs one short run whatever came before. The
// search is a beam: at each depth every kept line is tried in every column the piece can reach,
// the lines reached are ranked as the lookahead player ranks a board, and the best few go on (a
// narrow beam first, then a wide one if that found no win).
// It is deterministic: the same deal and budget give the same answer.
#pragma once

#include <string>
#include <vector>

#include "config/GameContent.h"
#include "nlohmann/json.hpp"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"

namespace tenfold {

struct SolverBudget {
    int firstBeam = 4; // lines kept at each depth by a first, narrow pass (0: none)
    int beam = 24;     // lines kept at each depth once the narrow pass has found no win
    int shots = 6000;  // shots played in all, over every pass
};

struct SolveResult {
    // "won": `moves` wins; "unwinnable": every line was followed to its end (nothing was cut by
    // the beam or the budget) and none wins; "not_found": none won within the budget.
    std::string verdict = "not_found";
    std::vector<int> moves; // the winning shots, or the deepest line when none won
    int allowance = 0;      // pieces the deal allows
    int piecesLeft = 0;     // allowance less the shots of `moves`, when won
    int shotsSearched = 0;  // shots played by the search
    int depth = 0;          // the deepest rest reached
    std::string error;      // the deal could not be played at all

    bool won() const { return verdict == "won"; }
    nlohmann::ordered_json ToJson() const;
    static SolveResult FromJson(const nlohmann::json& j);
};

class Solver {
public:
    explicit Solver(GameContent content) : content_(std::move(content)) {}

    // Deal `seed` of shipped level `level` (1-based).
    SolveResult Solve(int level, unsigned long long seed, const SolverBudget& budget) const;
    // A hand-built level (a scenario's board, targets and scripted pieces), searched from its
    // first rest; the scenario's own moves and buttons are not played.
    SolveResult Solve(const Scenario& start, const SolverBudget& budget) const;

    // The scenario that replays a winning line of shipped level `level`, deal `seed`.
    static Scenario Replay(int level, unsigned long long seed, const std::vector<int>& moves);

private:
    GameContent content_;
};

// Many deals of one level on `jobs` processes; results in the order of `seeds`. False with a
// message when a run crashed or could not report.
bool SolveDeals(const GameContent& content, int level, const std::vector<unsigned long long>& seeds,
                const SolverBudget& budget, int jobs, std::vector<SolveResult>& out, std::string& error);

// The median of the pieces left over the won deals (0 without a win).
double MedianPiecesLeft(const std::vector<SolveResult>& results);

} // namespace tenfold
