// One frame of a busy scene: 2,000 objects with per-frame steps, 500 running tweens and 300
// waiting routines. Reports the frame's cost as a share of a 120 frames-per-second budget.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/tween/TweenEngine.h"

#include "Headline.h"

namespace {

class Spinner : public tf::Component {
public:
    void OnUpdate() override
    {
        angle += 90.0f * tf::DeltaTime();
        if (angle > 360.0f) angle -= 360.0f;
    }
    float angle = 0;
};

class Waiter : public tf::Component {
public:
    void OnStart() override { StartRoutine(Wait()); }
    tf::Routine Wait()
    {
        for (;;) {
            co_await tf::Until([this] { return release; });
            co_await tf::Seconds(1000.0);
        }
    }
    bool release = false;
};

constexpr double kFrameBudget = 1.0 / 120.0;

void BM_EngineFrame(benchmark::State& state)
{
    tf::HeadlessHost host;
    tf::Engine& engine = host.engine();
    for (int i = 0; i < 2000; ++i) {
        tf::GameObject* obj = engine.CreateObject("obj");
        obj->AddComponent<Spinner>();
        if (i < 300) obj->AddComponent<Waiter>();
        if (i < 500) {
            obj->transform().SetLocalPosition({static_cast<float>(i % 10), 0, 0});
            engine.tweens().LocalMove(obj->transform(), {0, 5, 0}, 2.0f).SetLoops(-1, tf::LoopType::Yoyo);
        }
    }
    host.StepFrames(2); // starts, routines to their waits, tweens under way

    for (auto _ : state) host.Step();

    state.counters["tweens"] = engine.tweens().ActiveCount();
    state.counters["routines"] = engine.routines().RunningCount();
    state.counters["objects"] = static_cast<double>(engine.ObjectCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// Prints the frame cost against the budget after the run, so the goal (under 1%) is read off.
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (!tenfold::bench::IsHeadline(r)) continue;
            const double seconds = r.GetAdjustedRealTime() / 1e6; // microseconds
            std::printf("%s: %.1f us per frame, %.2f%% of a 120 fps frame budget (goal: under 1%%)\n",
                        r.benchmark_name().c_str(), seconds * 1e6, 100.0 * seconds / kFrameBudget);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
