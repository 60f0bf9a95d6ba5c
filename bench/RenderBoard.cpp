// Drawing a full board: 36 stacks of 9 coins on a 6 x 6 board, through the real game scene.
// Prints the draw calls, vertices and triangles of one frame, then times the frame's drawing
// (offscreen, on whatever GL the display offers; Mesa's software renderer under Xvfb).
//
// Set TENFOLD_BENCH_PNG=FILE to also save the frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/hosts/native/NativeWindow.h"
#include "platform/hosts/native/VirtualDisplay.h"
#include "platform/input/Input.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "tools/Scenario.h"
#include "tools/ScenarioRunner.h"

#include "HiddenGl.h"

namespace {

// The benchmark function receives only its state, so these pointers carry the live scene to it.
// The frame callback in main sets them just before it runs the benchmarks, and they are good only
// while that callback is active.
tf::Renderer* gRenderer = nullptr;
tf::Engine* gEngine = nullptr;
tf::RenderTarget* gTarget = nullptr;

// Times drawing alone: the engine is never stepped in the loop, so every pass draws the same
// moment of the scene.
void BM_RenderFullBoard(benchmark::State& state)
{
    const int w = gEngine->input().screenWidth(), h = gEngine->input().screenHeight();
    gTarget->Bind();
    for (auto _ : state) {
        gRenderer->Render(*gEngine, w, h);
        // Waits until GL has completed the frame; without it the loop could time little more than
        // queuing the commands.
        glFinish();
    }
    state.counters["draw_calls"] = gRenderer->stats().drawCalls;
    state.counters["vertices"] = gRenderer->stats().vertices;
}
BENCHMARK(BM_RenderFullBoard)->Unit(benchmark::kMillisecond);

// Thrown from the frame callback to leave the scenario run early; it carries no data.
struct Done {};

bool FullBoard(const tenfold::GameContent& content, tenfold::Scenario& scenario)
{
    // Neighbours never share a colour, so nothing merges.
    nlohmann::json board = nlohmann::json::array();
    // A step in x changes the colour by 1 and a step in y by 2, modulo 8, so side by side cells
    // always differ: (3,4) gets 11 % 8 = 3, (4,4) gets 4 and (3,5) gets 5.
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) board.push_back({{"x", x}, {"y", y}, {"color", (x + 2 * y) % 8}, {"count", 9}});
    // The extra braces make one-element arrays of objects, and the empty move list needs array()
    // because bare braces would give null.
    const nlohmann::json doc = {{"level",
                                 {{"pieces", 5},
                                  {"targets", {{{"color", 0}, {"count", 1}}}},
                                  {"allowed", {{{"color", 0}, {"prob", 1.0}}}},
                                  {"board", board}}},
                                {"moves", nlohmann::json::array()},
                                {"run_seconds", 1}};
    std::vector<std::string> errors;
    return tenfold::Scenario::Parse(doc, content, scenario, errors);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    tenfold::bench::HiddenGl gl;
    // A machine without a display exits with 0, as a skip, while content that fails to load exits
    // with 1.
    if (!gl.Open("bench_RenderBoard", 64, 64)) return 0;
    tf::Renderer& renderer = gl.renderer;
    tenfold::GameContent content;
    std::vector<tenfold::ContentError> errors;
    tenfold::Scenario scenario;
    // The order matters: FullBoard parses against the content that Load fills, and the short
    // circuit keeps it from running after a failed load.
    if (!tenfold::ContentLoader::Load(tenfold::ContentLoader::DefaultDir(), content, errors) ||
        !FullBoard(content, scenario)) {
        std::printf("bench_RenderBoard: the content or the board could not be loaded\n");
        return 1;
    }

    tf::RenderTarget target;
    tenfold::ScenarioRunner runner(content);
    runner.onFrame = [&](tf::Engine& engine) {
        // Earlier frames pass undrawn; the first one at 0.5 s or later does all the work and
        // throws, so the rest runs at most once.
        if (engine.time() < 0.5) return;
        const int w = engine.input().screenWidth(), h = engine.input().screenHeight();
        if (!target.Create(w, h)) throw Done{};
        target.Bind();
        renderer.Render(engine, w, h);
        const tf::RenderStats& s = renderer.stats();
        std::printf("full board, 36 stacks of 9 coins at %d x %d: %d draw calls, %d vertices, %d triangles per frame\n",
                    w, h, s.drawCalls, s.vertices, s.triangles);
        if (const char* png = std::getenv("TENFOLD_BENCH_PNG"))
            tf::Screenshot::WritePng(png, w, h, tf::Screenshot::ReadPixels(w, h));
        gRenderer = &renderer;
        gEngine = &engine;
        gTarget = &target;
        benchmark::RunSpecifiedBenchmarks();
        throw Done{};
    };
    // Done is the normal way out here; any other exception still passes through.
    try {
        runner.Run(scenario);
    } catch (const Done&) {
    }
    benchmark::Shutdown();
    return 0;
}
