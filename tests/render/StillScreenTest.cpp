// A still screen costs nothing: the native host draws a frame only when something on screen may
// have changed, yet every frame of a drag. Host time is the test's own clock, advanced one frame
// per frame, so nothing here depends on how fast the machine runs.
#include <SDL.h>

#include <memory>
#include <vector>

#include "GlFixture.h"
#include "config/AssetNames.h"
#include "config/ContentLoader.h"
#include "game/GameScene.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"
#include "platform/hosts/native/NativeHost.h"
#include "scenes/FlowScenes.h"

namespace tf::rendertest {
namespace {

constexpr double kFrame = 1.0 / 120.0;

class StillScreenTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        std::vector<tenfold::ContentError> errors;
        ASSERT_TRUE(tenfold::ContentLoader::Load(tenfold::ContentLoader::DefaultDir(), content, errors));
        AssetRegistry::ResetAll();
        AssetRegistry::Int(tenfold::kLevelNoAsset, 1).Set(2);
        AssetRegistry::Bool(tenfold::kOnboardingStatusAsset).Set(true);
        engine = std::make_unique<Engine>();
        tenfold::RegisterFlowScenes(*engine, content);
        tenfold::RegisterGameScenes(*engine, content);
        host = std::make_unique<NativeHost>(*engine, Gl().window, renderer());
        host->clock = [this] { return now; };
        host->pace = false;
        host->SyncScreenSize();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override
    {
        host.reset();
        engine.reset();
        AssetRegistry::ResetAll();
    }

    // Frames run for `seconds` of host time; the frames drawn among them.
    std::uint64_t Run(double seconds)
    {
        const std::uint64_t before = host->redraw.framesDrawn;
        for (double end = now + seconds; now < end - 1e-9; now += kFrame) EXPECT_TRUE(host->Frame());
        return host->redraw.framesDrawn - before;
    }

    tenfold::GameContent content;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<NativeHost> host;
    double now = 100;
};

TEST_F(StillScreenTest, AStillMapOrALevelWaitingForInputDrawsAlmostNothing)
{
    for (const int scene : {tenfold::kMapSceneIndex, tenfold::kGameSceneIndex}) {
        engine->LoadSceneNow(scene);
        Run(6); // the scene's opening moves play out
        const std::uint64_t drawn = Run(5);
        // 600 frames stepped; a still screen is drawn twice a second at the most.
        EXPECT_LE(drawn, 12u) << "scene " << scene;
        EXPECT_GE(drawn, 5u) << "scene " << scene << ": a still screen is still drawn now and then";
    }
}

TEST_F(StillScreenTest, EveryFrameOfADragIsDrawn)
{
    engine->LoadSceneNow(tenfold::kMapSceneIndex);
    Run(6);
    int w = 0, h = 0;
    Gl().window.WindowSize(w, h);
    const std::uint64_t before = host->redraw.framesDrawn;
    host->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, w / 2, h / 2));
    ASSERT_TRUE(host->Frame());
    now += kFrame;
    constexpr int kFrames = 120;
    for (int f = 0; f < kFrames; ++f) {
        // The pointer moves on every other frame: held still in between, the drag is still live.
        if (f % 2 == 0) host->HandleEvent(Mouse(SDL_MOUSEMOTION, w / 2, h / 2 - f / 4));
        ASSERT_TRUE(host->Frame());
        now += kFrame;
    }
    host->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, w / 2, h / 2 - kFrames / 4));
    ASSERT_TRUE(host->Frame());
    EXPECT_EQ(host->redraw.framesDrawn - before, static_cast<std::uint64_t>(kFrames + 2));
}

} // namespace
} // namespace tf::rendertest
