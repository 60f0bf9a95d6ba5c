// The still level map and a level waiting for input, shown in a native window as the game runs
// them: frames drawn per second of host time, and the cost of a second of host time, with the
// redraw gate as shipped and with every frame drawn (as before the gate). Host time is the
// benchmark's own clock, one 120 Hz frame per frame, with no waiting between frames.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "config/AssetNames.h"
#include "config/ContentLoader.h"
#include "game/GameScene.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"
#include "platform/hosts/native/NativeHost.h"
#include "platform/hosts/native/NativeWindow.h"
#include "platform/hosts/native/VirtualDisplay.h"
#include "platform/render/Renderer.h"
#include "platform/services/Random.h"
#include "scenes/FlowScenes.h"

#include "Headline.h"
#include "HiddenGl.h"

namespace {

using namespace tenfold;

tf::NativeWindow* gWindow = nullptr;
tf::Renderer* gRenderer = nullptr;
GameContent gContent;
constexpr double kFrame = 1.0 / 120.0;

// Arguments: the scene, and 1 for the gate as shipped or 0 for every frame drawn.
void BM_IdleFrames(benchmark::State& state)
{
    tf::AssetRegistry::ResetAll();
    tf::AssetRegistry::Int(kLevelNoAsset, 1).Set(2);
    tf::AssetRegistry::Bool(kOnboardingStatusAsset).Set(true);
    tf::Engine engine;
    engine.random().Seed(3);
    RegisterFlowScenes(engine, gContent);
    RegisterGameScenes(engine, gContent);
    tf::NativeHost host(engine, *gWindow, *gRenderer);
    double now = 0;
    host.clock = [&] { return now; };
    host.pace = false;
    if (state.range(1) == 0) host.redraw.stillInterval = 0;
    host.SyncScreenSize();
    engine.LoadSceneNow(static_cast<int>(state.range(0)));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int f = 0; f < 720; ++f, now += kFrame) host.Frame(); // the opening moves play out

    const std::uint64_t before = host.redraw.framesDrawn;
    double seconds = 0;
    for (auto _ : state) {
        for (int f = 0; f < 120; ++f, now += kFrame) host.Frame();
        seconds += 1;
    }
    state.counters["drawn_per_host_s"] = static_cast<double>(host.redraw.framesDrawn - before) / seconds;
    state.SetLabel(std::string(state.range(0) == kMapSceneIndex ? "map" : "level") +
                   (state.range(1) ? ", gate" : ", every frame"));
}
BENCHMARK(BM_IdleFrames)
    ->Args({kMapSceneIndex, 1})
    ->Args({kMapSceneIndex, 0})
    ->Args({kGameSceneIndex, 1})
    ->Args({kGameSceneIndex, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

class IdleReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (!tenfold::bench::IsHeadline(r)) continue;
            const auto drawn = r.counters.find("drawn_per_host_s");
            if (drawn == r.counters.end()) continue;
            std::printf("%s (%s): %.1f frames drawn per second, %.1f ms of work per second shown\n",
                        r.benchmark_name().c_str(), r.report_label.c_str(), static_cast<double>(drawn->second.value),
                        r.GetAdjustedRealTime());
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    tenfold::bench::HiddenGl gl;
    if (!gl.Open("bench_IdleFrames", 360, 640)) return 0;
    std::vector<ContentError> errors;
    if (!ContentLoader::Load(ContentLoader::DefaultDir(), gContent, errors)) {
        std::printf("bench_IdleFrames: the content could not be loaded\n");
        return 1;
    }
    gWindow = &gl.window;
    gRenderer = &gl.renderer;
    IdleReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
