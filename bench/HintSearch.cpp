// The hint's search from the first rest of an easy, a hard and a very hard level: the time one
// whole hint takes on one core, and what one frame's slice of it costs (mean and worst), which is
// what a phone's frame budget has to hold.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "config/AssetNames.h"
#include "config/ContentLoader.h"
#include "game/GameScene.h"
#include "game/HintGiver.h"
#include "game/HintSearch.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/services/Random.h"
#include "rules/board/GridManager.h"
#include "rules/pieces/InputControl.h"
#include "rules/pieces/PieceController.h"

#include "Headline.h"

namespace {

using namespace tenfold;
using Clock = std::chrono::steady_clock;

// BM_Hint needs a rest from each of these levels, and its check follows the array's length, so a
// level can be added here alone.
constexpr int kLevels[] = {10, 14, 19};

// A search's starting point, held by value because the host it was read from is gone once
// FirstRest returns.
struct Rest {
    LevelState state;
    std::vector<int> columns;
};

// The level's first rest, as the game stands when the first piece is offered.
std::optional<Rest> FirstRest(const GameContent& content, int level)
{
    // The registry is static and keeps values between calls, so it is cleared before this level's
    // number is set, and both come before the scene loads.
    tf::AssetRegistry::ResetAll();
    tf::HeadlessHost host;
    // The seed depends on the level alone (level 10 gives 10000), so runs can be compared.
    host.engine().random().Seed(static_cast<unsigned long long>(level) * 1000);
    tf::AssetRegistry::Bool(kOnboardingStatusAsset).Set(true);
    tf::AssetRegistry::Int(kLevelNoAsset, 1).Set(level);
    RegisterGameScenes(host.engine(), content);
    host.engine().LoadSceneNow(kGameSceneIndex);
    std::optional<Rest> rest;
    // If the condition is not met within the limit, rest stays empty and BM_Hint skips the
    // benchmark.
    host.RunUntil(
        [&] {
            const GridManager* grid = host.engine().FindObjectOfType<GridManager>();
            const InputControl* input = host.engine().FindObjectOfType<InputControl>();
            if (!grid || !input || !input->ObjectToMove) return false;
            std::optional<LevelState> state = grid->Capture();
            if (!state) return false;
            // The columns are read in the same call as the board, so the two describe one moment.
            rest = Rest{std::move(*state),
                        input->ObjectToMove->ReachableColumns(static_cast<int>(grid->Allcolumns.size()))};
            return true;
        },
        20);
    return rest;
}

void BM_Hint(benchmark::State& state)
{
    GameContent content;
    std::vector<ContentError> errors;
    if (!ContentLoader::Load(ContentLoader::DefaultDir(), content, errors)) {
        state.SkipWithError("the shipped content did not load");
        return;
    }
    // One copy made before timing starts; the searches share it through the pointer.
    const auto shared = std::make_shared<const GameContent>(content);
    std::vector<Rest> rests;
    for (int level : kLevels)
        if (std::optional<Rest> r = FirstRest(content, level)) rests.push_back(std::move(*r));
    if (rests.size() != std::size(kLevels)) {
        state.SkipWithError("a level never came to rest");
        return;
    }
    // A main engine stands for the game the search runs beside.
    tf::HeadlessHost game;
    double hints = 0, slices = 0, sliceSeconds = 0, worst = 0, units = 0;
    for (auto _ : state) {
        for (const Rest& r : rests) {
            // A fresh search for each hint, so no progress carries over. Its construction falls
            // outside the slice times but inside the iteration's.
            HintSearch search(shared, r.state, r.columns);
            bool done = false;
            while (!done) {
                const Clock::time_point start = Clock::now();
                done = search.Step(HintGiver::kUnitsPerFrame);
                const double s = std::chrono::duration<double>(Clock::now() - start).count();
                sliceSeconds += s;
                worst = std::max(worst, s);
                slices += 1;
            }
            units += search.UnitsTotal();
            hints += 1;
        }
    }
    // A rate over the measured time, counting hints and not iterations: with three levels, an
    // iteration of 600 ms gives 5 hints per second.
    state.counters["hints_per_s"] = benchmark::Counter(hints, benchmark::Counter::kIsRate);
    state.counters["slice_mean_us"] = slices > 0 ? sliceSeconds / slices * 1e6 : 0;
    state.counters["slice_worst_us"] = worst * 1e6;
    state.counters["slices_per_hint"] = hints > 0 ? slices / hints : 0;
    state.counters["units_per_hint"] = hints > 0 ? units / hints : 0;
}
BENCHMARK(BM_Hint)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Builds its closing line from BM_Hint's counters, since the row's own time covers one hint for
// each level together.
class HintReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Drops skipped runs, which have no counters. When runs are repeated this is the mean
            // row, so the worst slice printed is the mean of the runs' worsts.
            if (!tenfold::bench::IsHeadline(r)) continue;
            // A missing counter reads as 0, so a name changed in BM_Hint alone would print zeros
            // without an error.
            const auto value = [&](const char* name) {
                const auto it = r.counters.find(name);
                return it == r.counters.end() ? 0.0 : static_cast<double>(it->second.value);
            };
            // Turned back into time per hint: 5 hints per second prints as 200 ms.
            const double perSecond = value("hints_per_s");
            std::printf("%s: %.1f ms a hint on one core over %.0f frames' slices of %d units; a slice %.0f us on "
                        "average, %.0f us at worst\n",
                        r.benchmark_name().c_str(), perSecond > 0 ? 1000.0 / perSecond : 0.0, value("slices_per_hint"),
                        HintGiver::kUnitsPerFrame, value("slice_mean_us"), value("slice_worst_us"));
        }
    }
};

} // namespace

// Written out in place of BENCHMARK_MAIN so that the custom reporter can be passed to the run.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    HintReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
