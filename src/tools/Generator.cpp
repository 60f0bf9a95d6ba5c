/*
 * Judges a level by playing it: content check first, then greedy games for the win rate, then
 * solver deals for fairness, each stage returning early with a fault. GenerateMeasured feeds
 * successive candidates through MeasureLevel until one passes, and MeasureDailyLevels runs it over
 * consecutive dates and tallies the results. Both rely on seeds derived from the level number, so
 * the same level under the same number meets the same deals.
 */
#include "tools/Generator.h"

#include <cstdio>

#include "tools/Balance.h"
#include "tools/Simulator.h"
#include "tools/Solver.h"

namespace tenfold {

namespace {

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Leap(y) ? 29 : kDays[m - 1];
}

std::string Date(int y, int m, int d)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

} // namespace

LevelVerdict MeasureLevel(const GameContent& content, const LevelData& level, int number, int games, int deals,
                          int jobs)
{
    LevelVerdict v;
    if (!PassesContentCheck(content, level, &v.fault)) return v;
    // Work on a copy, so the caller's level list keeps its own levels.
    GameContent c = content;
    std::vector<LevelData>& levels = c.Game.All_Level_Targets;
    if (number < 2) number = static_cast<int>(levels.size()) + 1;
    // With 20 levels, number 0 becomes 21 and the level is appended; number 5 cuts the list to
    // five, and the next line replaces the fifth. A number further past the end fills the gap with
    // copies of this level.
    levels.resize(static_cast<std::size_t>(number), level);
    levels[static_cast<std::size_t>(number - 1)] = level;

    const SimSummary s = Simulator(c).Run(number, games, BalanceSeed(number), Scenario::Policy::Greedy);
    if (s.errors > 0) {
        v.fault = "greedy games failed to run: " + s.first_error;
        return v;
    }
    v.games = s.games;
    v.won = s.won;
    const WinRateBand band = GreedyBand(level.difficulty);
    v.inBand = band.Holds(v.Rate());
    // The curve test plays the first of these games: they must lie in the band too.
    if (v.inBand && games > kCurveGames) {
        // Same starting seed as the long run, so these are its first games replayed; a level in
        // band over 500 games can still miss it over the first 100.
        const SimSummary first = Simulator(c).Run(number, kCurveGames, BalanceSeed(number), Scenario::Policy::Greedy);
        v.inBand = band.Holds(static_cast<double>(first.won) / kCurveGames);
    }

    std::vector<unsigned long long> seeds;
    // Deal g shares its seed with greedy game g.
    for (int g = 0; g < deals; ++g) seeds.push_back(BalanceSeed(number) + static_cast<unsigned long long>(g));
    std::vector<SolveResult> results;
    std::string error;
    if (!SolveDeals(c, number, seeds, SolverBudget{}, jobs, results, error)) {
        v.fault = "solver: " + error;
        return v;
    }
    v.deals = deals;
    for (const SolveResult& r : results) v.solved += r.won();
    // With 10 deals, 9 wins pass and 8 do not.
    v.fair = v.solved >= kFairShare * deals;
    return v;
}

bool GenerateMeasured(const GameContent& content, const GeneratorOptions& o, LevelData& out, LevelVerdict& verdict,
                      int& attempt, std::string& error, std::ostream* progress)
{
    // On success attempt stays at the kept candidate's index, so seed + attempt makes it again;
    // when all fail it equals attempts and verdict holds the last one measured.
    for (attempt = 0; attempt < o.attempts; ++attempt) {
        LevelData candidate;
        if (!LevelCandidate(content, o.band, o.seed + static_cast<std::uint64_t>(attempt), o.ideas, candidate, error))
            return false;
        verdict = MeasureLevel(content, candidate, o.number, o.games, o.deals, o.jobs);
        if (progress)
            *progress << "candidate " << attempt << ": "
                      << (verdict.fault.empty()
                              ? "greedy " + std::to_string(verdict.won) + "/" + std::to_string(verdict.games) +
                                    ", solver " + std::to_string(verdict.solved) + "/" + std::to_string(verdict.deals)
                              : verdict.fault)
                      << (verdict.Ok() ? " - kept" : "") << "\n";
        if (verdict.Ok()) {
            out = std::move(candidate);
            return true;
        }
    }
    error = "none of " + std::to_string(o.attempts) + " candidates lies in its band and is solver-fair";
    return false;
}

DailyShare MeasureDailyLevels(const GameContent& content, int year, int month, int day, int days, int games, int deals,
                              int jobs, std::ostream* progress)
{
    DailyShare share;
    for (int i = 0; i < days; ++i) {
        const LevelData level = DailyLevel(content, year, month, day);
        const LevelVerdict v = MeasureLevel(content, level, 0, games, deals, jobs);
        ++share.days;
        // A solver fault arises after the greedy games were counted, so that day still passed the
        // content check.
        share.checked += v.fault.empty() || v.games > 0;
        share.inBand += v.inBand;
        share.fair += v.fair;
        share.both += v.Ok();
        if (!v.Ok()) {
            char line[160];
            // snprintf cuts a long fault to fit the buffer.
            std::snprintf(line, sizeof line, "%s: greedy %.2f, solver %d/%d%s%s", Date(year, month, day).c_str(),
                          v.Rate(), v.solved, v.deals, v.fault.empty() ? "" : ", ", v.fault.c_str());
            share.misses.push_back(line);
        }
        if (progress) *progress << Date(year, month, day) << (v.Ok() ? " ok" : " missed") << "\n";
        // Advance only after the date was reported: 2028-02-28 moves to the 29th, then to 1 March.
        if (++day > DaysIn(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return share;
}

} // namespace tenfold
