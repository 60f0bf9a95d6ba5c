// The daily level as the game makes it on the device: candidates drawn from the date's seed until
// one passes the content checker. The time one day's level takes, over a run of dates.
#include <benchmark/benchmark.h>

#include <vector>

#include "config/ContentLoader.h"
#include "config/LevelGenerator.h"

namespace {

using namespace tenfold;

void BM_DailyLevel(benchmark::State& state)
{
    GameContent content;
    std::vector<ContentError> errors;
    if (!ContentLoader::Load(ContentLoader::DefaultDir(), content, errors)) {
        state.SkipWithError("the shipped content did not load");
        return;
    }
    int day = 0;
    for (auto _ : state) {
        const LevelData level = DailyLevel(content, 2027, 1 + day / 28 % 12, 1 + day % 28);
        benchmark::DoNotOptimize(level.Total_No_Puzzles_Allowed);
        ++day;
    }
}
BENCHMARK(BM_DailyLevel)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
