// The native host turns window events into the engine's input and lifecycle: pointer in screen
// pixels from the bottom-left, one touch as the pointer, keys, pause on losing focus, quit on close.
#include <SDL.h>

#include <vector>

#include "GlFixture.h"
#include "platform/core/Component.h"
#include "platform/hosts/native/NativeHost.h"

namespace tf::rendertest {
namespace {

// Records what the game would see each frame.
class Probe : public Component {
public:
    // Samples the input from inside the frame, so an entry in the lists means an update that saw
    // the edge, not an event that was sent; one update adds at most one press and one release.
    void OnUpdate() override
    {
        const Input& in = engine().input();
        if (in.PointerDown()) presses.push_back(in.PointerPosition());
        if (in.PointerUp()) releases.push_back(in.PointerPosition());
        // The key test sends SDLK_a, whose code is the lowercase 97, so a count here also shows
        // that the engine got it as the capital, 65.
        if (in.KeyDown('A')) ++keyA;
        if (in.KeyDown(27)) ++escape;
        ++updates;
    }
    void OnPause() override { ++pauses; }
    void OnResume() override { ++resumes; }
    void OnQuit() override { ++quits; }

    std::vector<Vec2> presses, releases;
    int keyA = 0, escape = 0, updates = 0, pauses = 0, resumes = 0, quits = 0;
};

class NativeHostTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // A skip in the base SetUp ends only that function, so this one has to return by itself
        // before it asks for the window and the renderer.
        if (IsSkipped()) return;
        probe = engine.CreateWithComponent<Probe>("probe");
        host = std::make_unique<NativeHost>(engine, Gl().window, renderer());
        host->SyncScreenSize();
        // Kept in drawable pixels, which on a high-density display outnumber the window units SDL
        // reports the mouse in.
        Gl().window.DrawableSize(width, height);
        // Drops what opening the window left in SDL's queue, so that a stray focus event does not
        // mix with those a test sends.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Positions run from 0 to 1 across the window with y counted down from the top, as SDL gives
    // them for touches.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Window(Uint8 what)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    // Declared ahead of the host that is built on it: members are destroyed in reverse order, so
    // the host goes while the engine is still there.
    Engine engine;
    Probe* probe = nullptr;
    std::unique_ptr<NativeHost> host;
    int width = 0, height = 0;
};

TEST_F(NativeHostTest, TheMouseIsThePointerWithYCountedFromTheBottom)
{
    ASSERT_GT(height, 0);
    EXPECT_EQ(engine.input().screenHeight(), height);
    int ww = 0, wh = 0;
    Gl().window.WindowSize(ww, wh);
    const float sx = static_cast<float>(width) / static_cast<float>(ww);
    const float sy = static_cast<float>(height) / static_cast<float>(wh);
    host->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    // The frame between press and release gives each edge an update of its own to be seen in.
    ASSERT_TRUE(host->Frame());
    host->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 30, 5));
    ASSERT_TRUE(host->Frame());
    ASSERT_EQ(probe->presses.size(), 1u);
    ASSERT_EQ(probe->releases.size(), 1u);
    EXPECT_NEAR(probe->presses[0].x, 10 * sx, 1e-3f);
    // With a height of 960 and one pixel per window unit, 20 from the top reads as 940 from the
    // bottom.
    EXPECT_NEAR(probe->presses[0].y, static_cast<float>(height) - 20 * sy, 1e-3f);
    EXPECT_NEAR(probe->releases[0].y, static_cast<float>(height) - 5 * sy, 1e-3f);
}

TEST_F(NativeHostTest, TheFirstTouchDrivesThePointerAndOthersAreIgnored)
{
    host->HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    host->HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    ASSERT_TRUE(host->Frame());
    host->HandleEvent(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    ASSERT_TRUE(host->Frame());
    EXPECT_TRUE(engine.input().PointerHeld()) << "lifting the second finger let go of the first";
    host->HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.75f));
    ASSERT_TRUE(host->Frame());
    ASSERT_EQ(probe->presses.size(), 1u);
    EXPECT_NEAR(probe->presses[0].x, 0.25f * static_cast<float>(width), 1e-3f);
    EXPECT_NEAR(probe->presses[0].y, 0.75f * static_cast<float>(height), 1e-3f);
    ASSERT_EQ(probe->releases.size(), 1u);
    EXPECT_NEAR(probe->releases[0].y, 0.25f * static_cast<float>(height), 1e-3f);
}

TEST_F(NativeHostTest, KeysArriveAsKeyPressesAndTheBackButtonAsEscape)
{
    for (SDL_Keycode key : {SDL_Keycode{SDLK_a}, SDL_Keycode{SDLK_AC_BACK}}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        host->HandleEvent(e);
    }
    ASSERT_TRUE(host->Frame());
    EXPECT_EQ(probe->keyA, 1);
    EXPECT_EQ(probe->escape, 1);
}

TEST_F(NativeHostTest, LosingFocusPausesTheGameAndCountsNoTimeUntilItComesBack)
{
    ASSERT_TRUE(host->Frame());
    host->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    host->HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    // Both baselines are taken after the focus is lost and before the next frame, so the three
    // paused frames must leave the update count as it is.
    const int updates = probe->updates;
    const double time = engine.time();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(host->Frame());
    EXPECT_TRUE(engine.paused());
    EXPECT_EQ(probe->pauses, 1);
    EXPECT_EQ(probe->updates, updates);
    host->HandleEvent(Window(SDL_WINDOWEVENT_MINIMIZED)); // a second reason to pause pauses once
    host->HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
    ASSERT_TRUE(host->Frame());
    EXPECT_FALSE(engine.paused());
    EXPECT_EQ(probe->pauses, 1);
    EXPECT_EQ(probe->resumes, 1);
    EXPECT_EQ(probe->updates, updates + 1);
    EXPECT_LE(engine.time() - time, host->maxFrameTime + 1e-6) << "the time away counted as a frame";
    // The press the pause cut off has been let go of.
    ASSERT_TRUE(host->Frame());
    EXPECT_FALSE(engine.input().PointerHeld());
    // No button-up event was sent: this one release comes from the pause alone.
    EXPECT_EQ(probe->releases.size(), 1u);
}

TEST_F(NativeHostTest, ClosingTheWindowQuitsTheGame)
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    host->HandleEvent(e);
    // A false return is how the host tells its loop to stop, so the quit must show in this very
    // frame.
    EXPECT_FALSE(host->Frame());
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(probe->quits, 1);
}

} // namespace
} // namespace tf::rendertest
