// The solver on fixed deals of an easy, a hard and a very hard level with its default budget: the
// time a deal takes on one core and the shots it plays a second (each a restore of a rest played
// to the next one). The deals are fixed, so the shots searched read the same on every run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "config/ContentLoader.h"
#include "tools/Balance.h"
#include "tools/Solver.h"

#include "Headline.h"

namespace {

using namespace tenfold;

constexpr int kLevels[] = {10, 14, 19};

void BM_SolveDeal(benchmark::State& state)
{
    GameContent content;
    std::vector<ContentError> errors;
    if (!ContentLoader::Load(ContentLoader::DefaultDir(), content, errors)) {
        state.SkipWithError("the shipped content did not load");
        return;
    }
    const Solver solver(content);
    double deals = 0, shots = 0;
    int won = 0, searched = 0;
    for (auto _ : state) {
        won = searched = 0;
        for (int level : kLevels) {
            const SolveResult r = solver.Solve(level, BalanceSeed(level), SolverBudget{});
            deals += 1;
            shots += r.shotsSearched;
            searched += r.shotsSearched;
            won += r.won();
        }
    }
    state.counters["deals_per_s"] = benchmark::Counter(deals, benchmark::Counter::kIsRate);
    state.counters["shots_per_s"] = benchmark::Counter(shots, benchmark::Counter::kIsRate);
    state.counters["shots_per_pass"] = searched;
    state.counters["won_per_pass"] = won;
}
BENCHMARK(BM_SolveDeal)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class SolveReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (!tenfold::bench::IsHeadline(r)) continue;
            const auto deals = r.counters.find("deals_per_s");
            const auto shots = r.counters.find("shots_per_s");
            const auto won = r.counters.find("won_per_pass");
            if (deals == r.counters.end() || shots == r.counters.end() || won == r.counters.end()) continue;
            std::printf("%s: %.2f s a deal on one core, %.0f shots searched per second; %.0f of %zu deals won\n",
                        r.benchmark_name().c_str(), 1.0 / static_cast<double>(deals->second.value),
                        static_cast<double>(shots->second.value), static_cast<double>(won->second.value),
                        std::size(kLevels));
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SolveReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
