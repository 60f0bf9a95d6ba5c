/*
 * Measures how hard each level is by playing it many times, with simulated policies and with a
 * solver, and compares greedy's win rate with the band for the level's declared difficulty.
 * Balance::Run splits the work into units, each run in a child process that sends its summary back
 * through a pipe as JSON. The parent parses each summary into the LevelBalance of its level.
 * PrintTable and Plot then only read those results, so they need a finished Run first.
 */
#include "tools/Balance.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "tools/ChildRun.h"

namespace tenfold {

namespace {

struct Unit {
    int level;
    Scenario::Policy policy;
    int games;
    bool solver = false; // the solver over `games` deals instead of a policy's games
};

// Deal g is solved with seed BalanceSeed(level) + g, so deal 2 of level 3 always uses 300002 and a
// single deal can be repeated on its own. Deals that end in an error still count in deals and in
// both means.
SolverSummary SolveLevel(const GameContent& content, int level, int deals, const SolverBudget& budget)
{
    SolverSummary s;
    const auto began = std::chrono::steady_clock::now();
    const Solver solver(content);
    std::vector<SolveResult> results;
    long long shots = 0;
    for (int g = 0; g < deals; ++g) {
        results.push_back(solver.Solve(level, BalanceSeed(level) + static_cast<unsigned long long>(g), budget));
        const SolveResult& r = results.back();
        ++s.deals;
        s.won += r.won();
        s.unwinnable += r.verdict == "unwinnable";
        shots += r.shotsSearched;
        // The count goes up on every error, but its old value is 0 only the first time, so
        // firstError keeps the earliest one.
        if (!r.error.empty() && s.errors++ == 0) s.firstError = "deal " + std::to_string(g) + ": " + r.error;
    }
    s.medianPiecesLeft = MedianPiecesLeft(results);
    // With no deals both means keep their initial values, which avoids a division by zero.
    if (deals > 0) {
        s.meanShotsSearched = static_cast<double>(shots) / deals;
        s.secondsPerDeal = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() / deals;
    }
    return s;
}

// A missing key takes the default given here, so a renamed key in the summary would read as zero
// without any error. The argument must be a JSON object, as value() throws on anything else; Run
// checks that first.
SimSummary FromJson(const nlohmann::json& j)
{
    SimSummary s;
    s.games = j.value("games", 0);
    s.won = j.value("won", 0);
    s.failed_board = j.value("failed_board", 0);
    s.failed_pieces = j.value("failed_pieces", 0);
    s.mean_pieces_used = j.value("mean_pieces_used", 0.0);
    s.mean_sim_seconds = j.value("mean_sim_seconds", 0.0);
    s.median_pieces_left = j.value("median_pieces_left", 0.0);
    s.invariant_violations = j.value("invariant_violations", 0);
    s.errors = j.value("errors", 0);
    s.stuck = j.value("stuck", 0);
    s.first_violation = j.value("first_violation", std::string());
    s.first_error = j.value("first_error", std::string());
    return s;
}

// Runs one unit in a child process and hands back the read end of its pipe.
pid_t Launch(const GameContent& content, const Unit& u, const SolverBudget& budget, int& readFd)
{
    // Only this text comes back from the child. Anything the parent is to know about a run has to
    // be written by ToJson and read again by the matching FromJson.
    return RunInChild(
        [&] {
            return u.solver ? SolveLevel(content, u.level, u.games, budget).ToJson().dump()
                            : Simulator(content).Run(u.level, u.games, BalanceSeed(u.level), u.policy).ToJson().dump();
        },
        readFd);
}

// Takes a share from 0 to 1: 0.4567 gives "45.7%".
std::string Percent(double share)
{
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << share * 100 << "%";
    return s.str();
}

std::string RateCell(int won, int games);
// Games that ended in an error leave the base, so 200 games with 3 errors are rated over 197.
std::string RateCell(const SimSummary& s) { return RateCell(s.won, s.games - s.errors); }

// 50 wins in 100 games print as "50.0% [40-60]". With no games to rate the cell is a dash, not 0%.
std::string RateCell(int won, int games)
{
    if (games <= 0) return "-";
    const RateInterval r = WinRate(won, games);
    std::ostringstream o;
    o << Percent(r.rate) << " [" << std::lround(r.lo * 100) << "-" << std::lround(r.hi * 100) << "]";
    return o.str();
}

const char* PolicyName(Scenario::Policy p)
{
    switch (p) {
    case Scenario::Policy::Greedy:
        return "greedy";
    case Scenario::Policy::Lookahead:
        return "lookahead";
    // Catches None as well as Random. Run names solver units itself, so None does not get here
    // from there.
    default:
        return "random";
    }
}

} // namespace

// The parent gets these rounded figures, not the exact ones: a mean of 12.34 shots arrives as
// 12.3, and a deal quicker than half a millisecond as 0. The error keys are left out when there is
// nothing to report, and FromJson fills in their defaults.
nlohmann::ordered_json SolverSummary::ToJson() const
{
    nlohmann::ordered_json j;
    j["deals"] = deals;
    j["won"] = won;
    j["unwinnable"] = unwinnable;
    j["median_pieces_left"] = medianPiecesLeft;
    j["mean_shots_searched"] = std::round(meanShotsSearched * 10.0) / 10.0;
    j["seconds_per_deal"] = std::round(secondsPerDeal * 1000.0) / 1000.0;
    if (errors > 0) j["errors"] = errors;
    if (!firstError.empty()) j["first_error"] = firstError;
    return j;
}

SolverSummary SolverSummary::FromJson(const nlohmann::json& j)
{
    SolverSummary s;
    s.deals = j.value("deals", 0);
    s.won = j.value("won", 0);
    s.unwinnable = j.value("unwinnable", 0);
    s.medianPiecesLeft = j.value("median_pieces_left", 0.0);
    s.meanShotsSearched = j.value("mean_shots_searched", 0.0);
    s.secondsPerDeal = j.value("seconds_per_deal", 0.0);
    s.errors = j.value("errors", 0);
    s.firstError = j.value("first_error", std::string());
    return s;
}

// Spaces the levels 100000 seeds apart: level 7 starts at 700000 and level 8 at 800000. Up to
// 100000 consecutive seeds per level, no two levels share one.
unsigned long long BalanceSeed(int level) { return static_cast<unsigned long long>(level) * 100000ULL; }

// The Wilson score interval at 95%, which stays useful near 0 and 1. For 0 wins in 100 games it
// gives 0 to about 3.7%, where the plain normal interval would have no width at all. The rate
// itself is the plain share, not the interval's centre.
RateInterval WinRate(int won, int games)
{
    RateInterval r;
    if (games <= 0) return r;
    const double n = games, p = won / n, z = 1.96, z2 = z * z;
    const double centre = (p + z2 / (2 * n)) / (1 + z2 / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n)) / (1 + z2 / n);
    r.rate = p;
    // Rounding can carry the ends slightly outside 0 to 1, so they are clamped.
    r.lo = std::max(0.0, centre - half);
    r.hi = std::min(1.0, centre + half);
    return r;
}

// Needs both greedy and solver results; without either, the thresholds stay unset and the table
// shows a dash. A side that played but won nothing passes 0, since a median over no wins means
// nothing.
StarThresholds LevelBalance::Stars() const
{
    if (greedy.games == 0 || solver.deals == 0) return {};
    return ThresholdsFromPlay(greedy.won > 0 ? greedy.median_pieces_left : 0,
                              solver.won > 0 ? solver.medianPiecesLeft : 0, allowance);
}

// Tests the measured share itself, not its interval, so a level near a band's edge can change
// sides with another number of games. A level whose games all failed, or that has none, is not in
// its band.
bool LevelBalance::InBand() const
{
    const int played = greedy.games - greedy.errors;
    return played > 0 && GreedyBand(declared).Holds(static_cast<double>(greedy.won) / played);
}

// Returns false with a message in error when the range is empty, no run can be started or a run
// yields no summary. After a failure part way, out holds the levels finished so far beside
// unfilled ones, so callers should use it only on true.
bool Balance::Run(const GameContent& content, const BalanceOptions& o, std::vector<LevelBalance>& out,
                  std::string& error, std::ostream* progress)
{
    const int levels = static_cast<int>(content.Game.All_Level_Targets.size());
    const int first = std::max(1, o.firstLevel);
    // A lastLevel of 0 or less means up to the final level, and a larger one than exists is cut
    // back. With 40 levels, 0 and 99 both give 40.
    const int last = o.lastLevel > 0 ? std::min(o.lastLevel, levels) : levels;
    if (first > last) {
        error = "no level in " + std::to_string(o.firstLevel) + "-" + std::to_string(o.lastLevel) + " (there are " +
                std::to_string(levels) + ")";
        return false;
    }
    // The long solver and lookahead runs go first so that the short ones fill the cores at the end.
    std::vector<Unit> units;
    for (int l = first; l <= last && o.solverDeals > 0; ++l)
        units.push_back({l, Scenario::Policy::None, o.solverDeals, true});
    for (int l = first; l <= last && o.lookaheadGames > 0; ++l)
        units.push_back({l, Scenario::Policy::Lookahead, o.lookaheadGames});
    for (int l = first; l <= last; ++l) {
        units.push_back({l, Scenario::Policy::Greedy, o.games});
        units.push_back({l, Scenario::Policy::Random, o.games});
    }
    // One entry per level in ascending order, so level l is at index l - first. Results are stored
    // by that rule further down, and Plot takes its axis range from the first and last entries.
    out.clear();
    for (int l = first; l <= last; ++l) {
        LevelBalance b;
        b.level = l;
        b.declared = content.Game.All_Level_Targets[static_cast<size_t>(l - 1)].difficulty;
        b.allowance = content.Game.All_Level_Targets[static_cast<size_t>(l - 1)].Total_No_Puzzles_Allowed;
        out.push_back(b);
    }

    std::map<pid_t, std::pair<size_t, int>> running; // pid -> unit, pipe
    size_t next = 0, done = 0;
    const int jobs = std::max(1, o.jobs);
    while (done < units.size()) {
        // Tops up to the allowed number of children. A failed start leaves next where it was, so
        // the same unit is tried again after another child has ended.
        while (next < units.size() && static_cast<int>(running.size()) < jobs) {
            int fd = -1;
            const pid_t pid = Launch(content, units[next], o.solverBudget, fd);
            if (pid < 0) {
                error = "could not start a run";
                break;
            }
            running[pid] = {next++, fd};
        }
        // Nothing is running and nothing could be started, so waiting would never end. The error
        // was set in the loop above.
        if (running.empty()) return false;
        int status = 0;
        // Takes whichever child ends first, so units finish in no fixed order and the pid is what
        // leads back to the unit.
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            // A signal interrupted the wait, but no child was lost, so the loop just waits again.
            if (errno == EINTR) continue;
            error = "lost track of the runs";
            return false;
        }
        auto it = running.find(pid);
        // The wait covers every child of this process, so one that was not started here is passed
        // over.
        if (it == running.end()) continue;
        // Refers into units, not into the map, so it stays valid after the entry is erased below.
        const Unit& u = units[it->second.first];
        const std::string text = ReadAll(it->second.second);
        running.erase(it);
        ++done;
        const std::string what =
            "level " + std::to_string(u.level) + " (" + (u.solver ? "solver" : PolicyName(u.policy)) + ")";
        // The last argument turns exceptions off: broken or empty text gives a discarded value,
        // which the next test catches.
        const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        // A run counts only if the child exited normally with status 0 and sent a JSON object. A
        // crash therefore ends one child and is reported here with its signal number.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || j.is_discarded() || !j.is_object()) {
            error = what + ": the run ended without a summary" +
                    (WIFSIGNALED(status) ? " (signal " + std::to_string(WTERMSIG(status)) + ")" : "");
            // One lost run fails the whole job, so the other children are stopped, waited for so
            // that none stays a zombie, and their pipes closed.
            for (auto& [p, r] : running) {
                kill(p, SIGTERM);
                waitpid(p, nullptr, 0);
                close(r.second);
            }
            return false;
        }
        LevelBalance& b = out[static_cast<size_t>(u.level - first)];
        if (u.solver) {
            b.solver = SolverSummary::FromJson(j);
        } else {
            (u.policy == Scenario::Policy::Greedy      ? b.greedy
             : u.policy == Scenario::Policy::Lookahead ? b.lookahead
                                                       : b.random) = FromJson(j);
        }
        // The carriage return makes each count overwrite the last on the same line; the newline
        // comes only after the loop.
        if (progress) *progress << "\rbalance: " << done << "/" << units.size() << " runs" << std::flush;
    }
    if (progress) *progress << "\n";
    return true;
}

void Balance::PrintTable(const std::vector<LevelBalance>& levels, std::ostream& out)
{
    // Pads text to the column's width. Text that fills or exceeds it gets a single space, so a
    // long cell shifts its row but does not run into the next one.
    auto col = [&](const std::string& text, int width) {
        out << text << std::string(text.size() < static_cast<size_t>(width) ? width - text.size() : 1, ' ');
    };
    col("level", 7);
    col("declared", 11);
    col("band", 10);
    col("greedy win [95%]", 19);
    col("random win", 19);
    col("lookahead win", 19);
    col("solver win", 19);
    col("solver left", 13);
    col("stars 2/3", 11);
    col("pieces", 8);
    col("fails board/pieces", 20);
    col("stuck", 7);
    out << "verdict\n";
    int inBand = 0, checked = 0;
    for (const LevelBalance& b : levels) {
        const WinRateBand band = GreedyBand(b.declared);
        col(std::to_string(b.level), 7);
        col(DifficultyName(b.declared), 11);
        // A band from 0.6 to 0.9 prints as "60-90%".
        col(std::to_string(std::lround(band.lo * 100)) + "-" + std::to_string(std::lround(band.hi * 100)) + "%", 10);
        col(RateCell(b.greedy), 19);
        col(RateCell(b.random), 19);
        col(RateCell(b.lookahead), 19);
        col(RateCell(b.solver.won, b.solver.deals - b.solver.errors), 19);
        std::ostringstream left;
        // The median covers won deals only, so without a win a dash is shown in place of a
        // misleading 0.
        if (b.solver.won > 0) left << std::fixed << std::setprecision(1) << b.solver.medianPiecesLeft;
        col(b.solver.won > 0 ? left.str() : "-", 13);
        const StarThresholds stars = b.Stars();
        col(stars.Set() ? std::to_string(stars.two) + "/" + std::to_string(stars.three) : "-", 11);
        std::ostringstream pieces;
        pieces << std::fixed << std::setprecision(1) << b.greedy.mean_pieces_used;
        col(pieces.str(), 8);
        col(std::to_string(b.greedy.failed_board) + "/" + std::to_string(b.greedy.failed_pieces), 20);
        col(std::to_string(LevelBalance::Stuck(b.greedy) + LevelBalance::Stuck(b.random) +
                           LevelBalance::Stuck(b.lookahead)),
            7);
        // A level without a declared difficulty is never in band, yet it still counts in checked
        // and so in the total of the closing line.
        const bool ok = b.declared != Difficulty::Unset && b.InBand();
        inBand += ok;
        ++checked;
        out << (b.declared == Difficulty::Unset ? "no difficulty declared" : ok ? "in band" : "OUT OF BAND") << "\n";
    }
    out << inBand << " of " << checked << " levels in their band (greedy policy; pieces and fails are greedy's, "
        << "stuck counts every policy)\n";
    int solved = 0, fair = 0, deals = 0;
    double seconds = 0, shots = 0;
    for (const LevelBalance& b : levels) {
        if (b.solver.deals == 0) continue;
        ++solved;
        fair += b.solver.Fair();
        deals += b.solver.deals;
        // Turns each mean back into a total, so the average below weighs levels by their deals: 10
        // deals at 2 s and 30 at 4 s give 140 / 40 = 3.5 s, not 3.
        seconds += b.solver.secondsPerDeal * b.solver.deals;
        shots += b.solver.meanShotsSearched * b.solver.deals;
    }
    // Skipped when no level had solver deals, which also keeps deals from being zero in the
    // divisions.
    if (solved > 0) {
        std::ostringstream per;
        per << std::fixed << std::setprecision(2) << seconds / deals << " s and " << std::setprecision(0)
            << shots / deals << " shots";
        out << fair << " of " << solved << " levels won by the solver on at least " << std::lround(kFairShare * 100)
            << "% of their deals (solver left: median pieces left over the won deals; " << per.str()
            << " searched a deal on one core on average; stars 2/3: pieces left for two stars, at greedy's "
            << "median over its wins, and for three, at the solver's)\n";
        // Names each level below the fair share. The count of deals searched to the end without a
        // win separates deals proven lost from those where the search gave up or failed.
        for (const LevelBalance& b : levels)
            if (b.solver.deals > 0 && !b.solver.Fair())
                out << "level " << b.level << ": NOT SHOWN FAIR, the solver won " << b.solver.won << " of "
                    << b.solver.deals << " deals (" << b.solver.unwinnable << " searched to the end without a win)\n";
    }
}

// Writes a data file and a gnuplot script to a temporary directory, runs gnuplot on them and
// removes the directory again. The picture itself goes to png.
bool Balance::Plot(const std::vector<LevelBalance>& levels, const std::string& png, std::string& error)
{
    namespace fs = std::filesystem;
    // The process id in the name keeps two processes plotting at once out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("tenfold-balance-" + std::to_string(getpid()));
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path data = dir / "curve.dat", script = dir / "curve.gp";
    {
        // The enclosing block closes the stream, and so flushes it, before gnuplot opens the file.
        // The script below is written the same way.
        std::ofstream d(data);
        d << "# level greedy lo hi random lookahead band_lo band_hi solver\n";
        for (const LevelBalance& b : levels) {
            const RateInterval g = WinRate(b.greedy.won, b.greedy.games - b.greedy.errors);
            const RateInterval r = WinRate(b.random.won, b.random.games - b.random.errors);
            const RateInterval a = WinRate(b.lookahead.won, b.lookahead.games - b.lookahead.errors);
            const WinRateBand band = GreedyBand(b.declared);
            // The script picks columns by number: 2 to 4 greedy with its interval, 5 random, 6
            // lookahead, 7 and 8 the band, 9 solver. A new column belongs at the end, or those
            // numbers must change too. NaN makes gnuplot leave out the point where a level had no
            // such runs, rather than draw it at 0.
            d << b.level << " " << g.rate * 100 << " " << g.lo * 100 << " " << g.hi * 100 << " " << r.rate * 100 << " "
              << (b.lookahead.games > 0 ? std::to_string(a.rate * 100) : std::string("NaN")) << " " << band.lo * 100
              << " " << band.hi * 100 << " "
              << (b.solver.deals > 0 ? std::to_string(100.0 * b.solver.won / b.solver.deals) : std::string("NaN"))
              << "\n";
        }
    }
    const int lastLevel = levels.empty() ? 1 : levels.back().level;
    const int firstLevel = levels.empty() ? 1 : levels.front().level;
    {
        std::ofstream s(script);
        // The four tinted strips have their edges, 15, 30, 60, 90 and 100, written out here, while
        // the grey boxes take each level's band from the data file. If GreedyBand changes, the
        // strips and their labels have to be changed by hand. A box is given by its centre and
        // half sizes: a band of 60 to 90 is centred on 75 and reaches 15 up and down, and 0.4
        // either side of its level.
        s << "set terminal pngcairo size 1400,560 font 'DejaVu Sans,11'\n"
          << "set output '" << png << "'\n"
          << "set title 'Win rate per level (declared band shaded, greedy with its 95% interval)'\n"
          << "set xlabel 'level'\nset ylabel 'games won (%)'\n"
          << "set xrange [" << firstLevel - 0.6 << ":" << lastLevel + 0.6 << "]\nset yrange [0:100]\n"
          << "set xtics 1 out nomirror font ',9'\nset ytics 10 nomirror\nset grid ytics lc rgb '#dddddd'\n"
          << "set key outside right top vertical\n"
          << "set style fill solid 0.35 noborder\n"
          << "set object 1 rect from graph 0, first 90 to graph 1, first 100 fc rgb '#2e7d32' fs solid 0.06 behind\n"
          << "set object 2 rect from graph 0, first 60 to graph 1, first 90 fc rgb '#1565c0' fs solid 0.06 behind\n"
          << "set object 3 rect from graph 0, first 30 to graph 1, first 60 fc rgb '#ef6c00' fs solid 0.06 behind\n"
          << "set object 4 rect from graph 0, first 15 to graph 1, first 30 fc rgb '#c62828' fs solid 0.06 behind\n"
          << "set label 'easy' at graph 1.01, first 95 left font ',9' tc rgb '#2e7d32'\n"
          << "set label 'normal' at graph 1.01, first 75 left font ',9' tc rgb '#1565c0'\n"
          << "set label 'hard' at graph 1.01, first 45 left font ',9' tc rgb '#ef6c00'\n"
          << "set label 'very hard' at graph 1.01, first 22 left font ',9' tc rgb '#c62828'\n"
          << "set rmargin 22\n"
          << "plot '" << data.string()
          << "' using 1:(($7+$8)/2):(0.4):(($8-$7)/2) with boxxyerror fc rgb '#9e9e9e' title 'declared band', \\\n"
          << "  '' using 1:2:3:4 with yerrorlines lw 2 pt 7 ps 0.8 lc rgb '#1565c0' title 'greedy', \\\n"
          << "  '' using 1:9 with linespoints lw 1.5 pt 13 ps 0.7 lc rgb '#6a1b9a' title 'solver', \\\n"
          << "  '' using 1:6 with linespoints lw 1.5 pt 5 ps 0.6 lc rgb '#2e7d32' title 'lookahead', \\\n"
          << "  '' using 1:5 with linespoints lw 1.5 pt 9 ps 0.6 lc rgb '#c62828' title 'random'\n";
    }
    // Sends gnuplot's error output into the pipe as well, so that its complaint can be quoted in
    // error.
    const std::string command = "gnuplot '" + script.string() + "' 2>&1";
    FILE* p = popen(command.c_str(), "r");
    std::string said;
    if (p) {
        char buf[512];
        while (fgets(buf, sizeof buf, p)) said += buf;
    }
    // Also waits for gnuplot to end, so the files can be removed next. A pipe that could not be
    // opened counts as a failure with -1.
    const int status = p ? pclose(p) : -1;
    // Comes before the status check so that the directory goes on failure too. With ec passed in,
    // a failed removal does not throw.
    fs::remove_all(dir, ec);
    if (status != 0) {
        error = "gnuplot failed" +
                (said.empty() ? std::string(" (is gnuplot installed? tools/install-deps)") : ": " + said);
        return false;
    }
    return true;
}

} // namespace tenfold
