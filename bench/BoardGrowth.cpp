// The game scene on square boards of 6, 12, 24 and 48 cells a side, every cell holding a stack:
// the cost of building the scene and of one frame at rest, per cell. Both should stay flat as
// the board grows: set-up and frames linear in the number of cells.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include "config/AssetNames.h"
#include "config/ContentLoader.h"
#include "game/GameScene.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/Engine.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/services/Log.h"

#include "Headline.h"

namespace {

using namespace tenfold;

// A board of side n, filled with single-colour stacks that never make ten and a target never met.
bool BoardContent(int n, GameContent& content)
{
    std::vector<ContentError> errors;
    if (!ContentLoader::Load(ContentLoader::DefaultDir(), content, errors)) return false;
    content.Scene.Column = n;
    content.Scene.Row = n;
    LevelData level;
    level.Total_No_Puzzles_Allowed = 1000000;
    const std::vector<ColorData>& colours = content.Game.AllColorData;
    for (size_t k = 0; k < 3 && k < colours.size(); ++k)
        level.AllowedColors.push_back(ProbilityOfColors{colours[k], 1});
    TargetCoinData any;
    any.CoinTypeNeeded = colours.front();
    any.CoinTypeNeeded.ColorNo = -1;
    any.Count = 1000000;
    level.TargetCoins = {any};
    for (int x = 0; x < n; ++x)
        for (int y = 1; y < n; ++y) {
            PreBoardData entry;
            entry.GridCoordinate = {x, y};
            // A checkerboard of colours: no two neighbours merge.
            entry.CoinData.CoinTypeNeeded = level.AllowedColors[static_cast<size_t>((x + y) % 2)].ColorData;
            entry.CoinData.Count = 1;
            level.AllPreBoardDatas.push_back(entry);
        }
    content.Game.All_Level_Targets = {level};
    content.Game.Loop_Level_From = 1;
    return true;
}

void Load(tf::HeadlessHost& host)
{
    tf::AssetRegistry::ResetAll();
    tf::AssetRegistry::Int(kLevelNoAsset, 1).Set(1);
    tf::AssetRegistry::Bool(kOnboardingStatusAsset).Set(true);
    host.engine().LoadSceneNow(kGameSceneIndex);
    host.Step(); // start-up steps: the board and its stacks are laid
}

// The game scene registered on a host for an n x n board; false (the benchmark skipped) without
// the shipped content.
bool Prepare(benchmark::State& state, int n, GameContent& content, tf::HeadlessHost& host)
{
    if (!BoardContent(n, content)) {
        state.SkipWithError("the shipped content did not load");
        return false;
    }
    host.engine().log().capacity = 1000;
    RegisterGameScenes(host.engine(), content);
    return true;
}

void BM_BoardSetUp(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    GameContent content;
    tf::HeadlessHost host;
    if (!Prepare(state, n, content, host)) return;
    for (auto _ : state) Load(host);
    state.counters["cells"] = n * n;
    state.counters["objects"] = static_cast<double>(host.engine().ObjectCount());
}
BENCHMARK(BM_BoardSetUp)->Arg(6)->Arg(12)->Arg(24)->Arg(48)->Unit(benchmark::kMillisecond);

void BM_BoardFrame(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    GameContent content;
    tf::HeadlessHost host;
    if (!Prepare(state, n, content, host)) return;
    Load(host);
    host.StepFrames(240); // the board settles and waits for the player
    for (auto _ : state) host.Step();
    state.counters["cells"] = n * n;
}
BENCHMARK(BM_BoardFrame)->Arg(6)->Arg(12)->Arg(24)->Arg(48)->Unit(benchmark::kMicrosecond);

// After the table, the per-cell cost of each size against the smallest board's: near 1 is linear.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (!tenfold::bench::IsHeadline(r)) continue;
            const auto cells = r.counters.find("cells");
            if (cells == r.counters.end()) continue;
            const double micros = r.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            const double perCell = micros / cells->second.value;
            const std::string family = r.benchmark_name().substr(0, r.benchmark_name().find('/'));
            auto [it, first] = smallest_.emplace(family, perCell);
            lines_.push_back({family, cells->second.value, perCell, perCell / it->second});
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Line& l : lines_)
            std::printf("%s: %5.0f cells, %.2f us per cell, %.2fx the 6x6 board's cost per cell (linear: about 1)\n",
                        l.family.c_str(), l.cells, l.perCell, l.ratio);
    }

private:
    struct Line {
        std::string family;
        double cells, perCell, ratio;
    };
    std::map<std::string, double> smallest_;
    std::vector<Line> lines_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
