// The simulator's greedy games on every shipped level, the way the balancing tools play them:
// each pass plays four games of each level with fixed seeds, so the outcome counters read the
// same on every run and on every build that plays the same game.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "config/ContentLoader.h"
#include "tools/Simulator.h"

#include "Headline.h"

namespace {

using namespace tenfold;

// Measures how fast the simulator plays. The content is loaded once, outside the timed loop; every
// pass then runs all the levels in turn. Totals over all passes become rates, while the win count
// is that of the last pass. The reporter finds the counters by name, so a renamed counter must
// change in both places.
constexpr int kGamesPerLevel = 4;

void BM_SimulatorGreedy(benchmark::State& state)
{
    GameContent content;
    std::vector<ContentError> errors;
    if (!ContentLoader::Load(ContentLoader::DefaultDir(), content, errors)) {
        state.SkipWithError("the shipped content did not load");
        return;
    }
    const int levels = static_cast<int>(content.Game.All_Level_Targets.size());
    const Simulator sim(content);
    double games = 0, simulated = 0;
    int won = 0, violations = 0;
    for (auto _ : state) {
        // Reset at the start of each pass, so the counters hold one pass's result however many
        // passes the library chooses to run.
        won = violations = 0;
        for (int level = 1; level <= levels; ++level) {
            // The base seed depends on the level alone: level 3 is given 3000 in every pass.
            const SimSummary s = sim.Run(level, kGamesPerLevel, 1000ULL * static_cast<unsigned long long>(level),
                                         Scenario::Policy::Greedy);
            games += s.games;
            // Turns the mean back into a total: a mean of 30 s over 4 games with 1 error adds 90
            // s.
            simulated += s.mean_sim_seconds * (s.games - s.errors);
            won += s.won;
            violations += s.invariant_violations + s.errors;
        }
    }
    // kIsRate makes the library divide the running total by the measured time; the two counters
    // without it are shown as they stand.
    state.counters["games_per_s"] = benchmark::Counter(games, benchmark::Counter::kIsRate);
    state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["won_per_pass"] = won;
    state.counters["games_per_pass"] = levels * kGamesPerLevel;
    if (violations > 0) state.SkipWithError("a game broke an invariant or could not be played");
}
BENCHMARK(BM_SimulatorGreedy)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints the usual console table first, then one plain sentence for each headline run that carries
// both rates.
class SimReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (!tenfold::bench::IsHeadline(r)) continue;
            const auto games = r.counters.find("games_per_s");
            const auto sim = r.counters.find("sim_s_per_s");
            const auto won = r.counters.find("won_per_pass");
            const auto played = r.counters.find("games_per_pass");
            if (games == r.counters.end() || sim == r.counters.end()) continue;
            std::printf("%s: %.1f greedy games per wall-clock second (goal: at least 300), %.0f simulated seconds "
                        "per wall-clock second; "
                        "%.0f of %.0f games won per pass\n",
                        r.benchmark_name().c_str(), static_cast<double>(games->second.value),
                        static_cast<double>(sim->second.value), static_cast<double>(won->second.value),
                        static_cast<double>(played->second.value));
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Takes the library's own flags out of argv, so it must come before the benchmarks run.
    benchmark::Initialize(&argc, argv);
    SimReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
