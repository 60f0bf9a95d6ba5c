#include "tools/Solver.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <map>
#include <optional>
#include <unordered_set>

#include <sys/wait.h>
#include <unistd.h>

#include "game/HintSearch.h"
#include "platform/core/Engine.h"
#include "rules/LevelState.h"
#include "rules/PlayState.h"
#include "rules/board/CellBase.h"
#include "rules/board/GridManager.h"
#include "rules/pieces/InputControl.h"
#include "rules/pieces/PieceController.h"
#include "rules/stacks/Container.h"
#include "tools/ChildRun.h"
#include "tools/Lookahead.h"
#include "tools/StateReport.h"

namespace tenfold {

namespace {

// Game time a shot may take to come to rest before the line counts as dead; far above any
// shot of the shipped levels, which settles in a few seconds.
constexpr double kSettleSeconds = 120;

struct Line {
    LevelState state;
    std::vector<int> moves;
    std::vector<int> columns; // where the piece offered at this rest can go
    int tens = 0;             // tens completed along the line
    double score = 0;
};

// Where one run came to: thrown from the frame hook the moment it gets there.
struct Reached {
    enum Kind { Rest, Won, Lost } kind = Rest;
    LevelState state;
    std::vector<int> columns;
    ScenarioRunner::Stats board; // the board as the lookahead player ranks it
};

// The board of a live game measured as the runner measures it at the end of a run.
ScenarioRunner::Stats Measure(const GridManager& grid)
{
    const BoardMeasure m = MeasureBoard(grid);
    ScenarioRunner::Stats s;
    s.targetsLeft = m.targetsLeft;
    s.tens = m.tens;
    s.emptyCells = m.emptyCells;
    s.sameColourPairs = m.sameColourPairs;
    return s;
}

// Plays `scenario` until the level is decided or, once the piece offered at the start has been
// shot (or at once, without `shot`), until the board is at rest: the level can be captured and
// the next piece is offered. The runner's own end of a run is not used: it stops as soon as a
// piece is offered, which may be before the last coins have reached their counters.
std::optional<Reached> PlayToRest(ScenarioRunner& runner, const Scenario& scenario, bool shot)
{
    tf::Ref<PieceController> first;
    bool found = false;
    runner.onFrame = [&](tf::Engine& engine) {
        const GridManager* grid = engine.FindObjectOfType<GridManager>();
        const InputControl* input = engine.FindObjectOfType<InputControl>();
        if (!grid || !input) return;
        if (grid->isGameWin) throw Reached{Reached::Won, {}, {}, {}};
        if (grid->isGameFail) throw Reached{Reached::Lost, {}, {}, {}};
        if (shot && !found) {
            if (!input->ObjectToMove) return;
            first = input->ObjectToMove;
            found = true;
        }
        if (shot && first && !first->isShot()) return;
        std::optional<LevelState> state = grid->Capture();
        if (!state) return;
        Reached r{Reached::Rest, std::move(*state),
                  StateReport::ReachableColumns(*input->ObjectToMove, static_cast<int>(grid->Allcolumns.size())),
                  Measure(*grid)};
        throw r;
    };
    try {
        runner.Run(scenario);
    } catch (Reached& r) {
        runner.onFrame = nullptr;
        return std::move(r);
    }
    runner.onFrame = nullptr;
    return std::nullopt;
}

int AllowanceOf(const GameContent& content, const Scenario& start)
{
    if (start.shippedLevel <= 0) return start.level.Total_No_Puzzles_Allowed;
    const auto& levels = content.Game.All_Level_Targets;
    return static_cast<size_t>(start.shippedLevel) <= levels.size()
               ? levels[static_cast<size_t>(start.shippedLevel - 1)].Total_No_Puzzles_Allowed
               : 0;
}

} // namespace

nlohmann::ordered_json SolveResult::ToJson() const
{
    nlohmann::ordered_json j;
    j["verdict"] = verdict;
    j["moves"] = moves;
    j["shots"] = moves.size();
    j["allowance"] = allowance;
    j["pieces_left"] = piecesLeft;
    j["shots_searched"] = shotsSearched;
    j["depth"] = depth;
    if (!error.empty()) j["error"] = error;
    return j;
}

SolveResult SolveResult::FromJson(const nlohmann::json& j)
{
    SolveResult r;
    r.verdict = j.value("verdict", std::string("not_found"));
    if (j.contains("moves") && j["moves"].is_array())
        for (const nlohmann::json& m : j["moves"])
            if (m.is_number_integer()) r.moves.push_back(m.get<int>());
    r.allowance = j.value("allowance", 0);
    r.piecesLeft = j.value("pieces_left", 0);
    r.shotsSearched = j.value("shots_searched", 0);
    r.depth = j.value("depth", 0);
    r.error = j.value("error", std::string());
    return r;
}

Scenario Solver::Replay(int level, unsigned long long seed, const std::vector<int>& moves)
{
    Scenario s;
    s.shippedLevel = level;
    s.tutorialDone = true;
    s.seed = seed;
    s.moves = moves;
    s.stopAtRest = true;
    return s;
}

SolveResult Solver::Solve(int level, unsigned long long seed, const SolverBudget& budget) const
{
    return Solve(Replay(level, seed, {}), budget);
}

SolveResult Solver::Solve(const Scenario& start, const SolverBudget& budget) const
{
    SolveResult result;
    result.allowance = AllowanceOf(content_, start);
    ScenarioRunner runner(content_);
    Scenario first = start;
    // The frame hook ends the run where it should; this only bounds a game that never settles.
    first.stopAtRest = false;
    first.runSeconds = kSettleSeconds;
    first.policy = Scenario::Policy::None;
    first.buttons.clear();
    first.moves.clear();
    std::optional<Reached> rest = PlayToRest(runner, first, false);
    if (!runner.error().empty() && !rest) {
        result.error = runner.error();
        return result;
    }
    if (rest && rest->kind == Reached::Won) {
        result.verdict = "won";
        result.piecesLeft = result.allowance;
        return result;
    }
    if (!rest || rest->kind != Reached::Rest || rest->columns.empty()) {
        result.verdict = "unwinnable";
        return result;
    }

    // Every shot restores a rest: the scripted deal and moves of the start are in it already.
    Scenario shot = first;
    shot.deal.clear();
    shot.moves = {0};

    // A narrow pass first: most deals fall to it at a fraction of the cost. A pass that dropped
    // no line and found no win has searched every line: the deal cannot be won.
    std::vector<int> widths;
    if (budget.firstBeam > 0 && budget.firstBeam < budget.beam) widths.push_back(budget.firstBeam);
    widths.push_back(std::max(1, budget.beam));
    const Line root{std::move(rest->state), {}, std::move(rest->columns), rest->board.tens, 0};
    bool spent = false; // the budget ran out
    for (const int width : widths) {
        std::vector<Line> beam{root};
        std::unordered_set<std::string> seen{root.state.ToJson().dump()};
        bool cut = false; // a line was dropped unfollowed: an empty search proves nothing
        while (!beam.empty()) {
            std::vector<Line> next;
            for (const Line& line : beam) {
                for (int column : line.columns) {
                    if (result.shotsSearched >= budget.shots) {
                        spent = true;
                        break;
                    }
                    ++result.shotsSearched;
                    shot.restore = line.state;
                    shot.moves[0] = column;
                    std::optional<Reached> reached = PlayToRest(runner, shot, true);
                    if (!reached || reached->kind == Reached::Lost) continue;
                    std::vector<int> moves = line.moves;
                    moves.push_back(column);
                    result.depth = std::max(result.depth, static_cast<int>(moves.size()));
                    // Every line at this depth has shot as many pieces: the first win leaves the most.
                    if (reached->kind == Reached::Won) {
                        result.verdict = "won";
                        result.piecesLeft = std::max(0, result.allowance - static_cast<int>(moves.size()));
                        result.moves = std::move(moves);
                        return result;
                    }
                    if (reached->columns.empty()) continue;
                    // Two lines that reach one level go on as one.
                    if (!seen.insert(reached->state.ToJson().dump()).second) continue;
                    ScenarioRunner::Stats board = reached->board;
                    board.tens += line.tens;
                    next.push_back({std::move(reached->state), std::move(moves), std::move(reached->columns),
                                    board.tens, Lookahead::Score(board)});
                }
                if (spent) break;
            }
            if (next.empty() || spent) break;
            // Stable: equal boards keep the order they were reached in, so the search repeats exactly.
            std::stable_sort(next.begin(), next.end(), [](const Line& a, const Line& b) { return a.score > b.score; });
            if (static_cast<int>(next.size()) > width) {
                cut = true;
                next.resize(static_cast<size_t>(width));
            }
            if (next.front().moves.size() >= result.moves.size()) result.moves = next.front().moves;
            beam = std::move(next);
        }
        if (spent) break;
        if (!cut) {
            result.verdict = "unwinnable";
            return result;
        }
    }
    result.verdict = "not_found";
    return result;
}

bool SolveDeals(const GameContent& content, int level, const std::vector<unsigned long long>& seeds,
                const SolverBudget& budget, int jobs, std::vector<SolveResult>& out, std::string& error)
{
    out.assign(seeds.size(), SolveResult{});
    std::map<pid_t, std::pair<size_t, int>> running; // pid -> deal, pipe
    size_t next = 0, done = 0;
    auto stopAll = [&running] {
        for (auto& [pid, r] : running) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            close(r.second);
        }
        running.clear();
    };
    while (done < seeds.size()) {
        while (next < seeds.size() && static_cast<int>(running.size()) < std::max(1, jobs)) {
            int readFd = -1;
            const size_t deal = next;
            const pid_t pid =
                RunInChild([&] { return Solver(content).Solve(level, seeds[deal], budget).ToJson().dump(); }, readFd);
            if (pid < 0) {
                error = "could not start a run";
                stopAll();
                return false;
            }
            running[pid] = {next++, readFd};
        }
        // An answer is far smaller than a pipe holds: the child never blocks on it, so the
        // first to finish is taken first and its core goes to the next deal.
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) continue;
            error = "lost track of the runs";
            stopAll();
            return false;
        }
        const auto first = running.find(pid);
        if (first == running.end()) continue;
        const std::string text = ReadAll(first->second.second);
        const size_t deal = first->second.first;
        running.erase(first);
        ++done;
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !j.is_object()) {
            error = "level " + std::to_string(level) + " deal " + std::to_string(seeds[deal]) +
                    ": the solver ended without an answer" +
                    (WIFSIGNALED(status) ? " (signal " + std::to_string(WTERMSIG(status)) + ")" : "");
            stopAll();
            return false;
        }
        out[deal] = SolveResult::FromJson(j);
    }
    return true;
}

double MedianPiecesLeft(const std::vector<SolveResult>& results)
{
    std::vector<int> left;
    for (const SolveResult& r : results)
        if (r.won()) left.push_back(r.piecesLeft);
    if (left.empty()) return 0;
    std::sort(left.begin(), left.end());
    const size_t n = left.size();
    return n % 2 ? left[n / 2] : (left[n / 2 - 1] + left[n / 2]) / 2.0;
}

} // namespace tenfold
