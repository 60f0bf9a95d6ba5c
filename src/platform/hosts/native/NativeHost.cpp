/*
 * Drives an engine from SDL's event queue, one Frame at a time, until the window closes or the
 * engine asks to quit. Each frame drains the events first, so HandleEvent has updated the input,
 * pause and closing state before the engine steps. Drawing follows the step and is skipped when
 * the redraw gate sees no need. Both waits pass SDL a null event, which leaves the waking event
 * queued for the next frame's poll.
 */
#include "platform/hosts/native/NativeHost.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/hosts/native/NativeShare.h"
#include "platform/hosts/native/NativeWindow.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"

namespace tf {

void NativeHost::Run()
{
    InstallNativeShare();
    SyncScreenSize();
    // A negative time means no earlier frame, so the first frame gets a nominal length instead of
    // a measured one.
    lastTime_ = -1;
    while (Frame()) {}
}

void NativeHost::SyncScreenSize()
{
    int w = 0, h = 0;
    window_.DrawableSize(w, h);
    // A size of zero is ignored and the engine keeps its last one.
    if (w > 0 && h > 0) engine_.input().SetScreenSize(w, h);
}

Vec2 NativeHost::FromWindow(float x, float y) const
{
    // Mouse positions come in window points, so they are scaled to drawable pixels: with a 540x960
    // window and a 1080x1920 drawable, (100, 200) becomes (200, 1520).
    int ww = 0, wh = 0, dw = 0, dh = 0;
    window_.WindowSize(ww, wh);
    window_.DrawableSize(dw, dh);
    const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    // SDL counts y down from the top; the engine counts it up from the bottom.
    return {x * sx, static_cast<float>(dh) - y * sy};
}

Vec2 NativeHost::FromTouch(float x, float y) const
{
    int dw = 0, dh = 0;
    window_.DrawableSize(dw, dh);
    // SDL gives touches as fractions of the window, so only the drawable size matters: y 0.25 of
    // 1920 pixels becomes 1440.
    return {x * static_cast<float>(dw), (1 - y) * static_cast<float>(dh)};
}

void NativeHost::PauseGame()
{
    // Focus loss and minimising can both arrive for one departure; only the first pauses the
    // engine.
    if (pausedByHost_) return;
    pausedByHost_ = true;
    // A press cut off by the pause would otherwise stay held for ever.
    Input& in = engine_.input();
    if (in.PointerHeld()) in.Release(in.PointerPosition());
    // Forgetting the finger makes its late motion and lift be ignored, and lets the next touch
    // take the pointer.
    finger_ = -1;
    engine_.Pause();
}

void NativeHost::ResumeGame()
{
    if (!pausedByHost_) return;
    pausedByHost_ = false;
    lastTime_ = -1; // the time away is not a frame
    engine_.Resume();
}

double NativeHost::Now() const
{
    if (clock) return clock();
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

void NativeHost::HandleEvent(const SDL_Event& e)
{
    Input& in = engine_.input();
    sawEvents_ = true;
    switch (e.type) {
    case SDL_QUIT:
        closing_ = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        PauseGame();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        ResumeGame();
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            PauseGame();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            ResumeGame();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            SyncScreenSize();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            closing_ = true;
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL also makes mouse events out of touches; dropping those keeps one tap from pressing
        // twice.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            in.Press(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            in.MoveTo(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
            in.Release(FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_FINGERDOWN:
        // Further fingers are ignored until the first one lifts.
        if (finger_ < 0) {
            finger_ = e.tfinger.fingerId;
            in.Press(FromTouch(e.tfinger.x, e.tfinger.y));
        }
        break;
    case SDL_FINGERMOTION:
        if (e.tfinger.fingerId == finger_) in.MoveTo(FromTouch(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (e.tfinger.fingerId == finger_) {
            in.Release(FromTouch(e.tfinger.x, e.tfinger.y));
            finger_ = -1;
        }
        break;
    case SDL_KEYDOWN:
        if (e.key.repeat) break;
        // Only codes 1 to 127 fit the engine's char keys; arrows and function keys lie far above
        // and are dropped.
        if (e.key.keysym.sym == SDLK_AC_BACK)
            in.PressKey(27); // a phone's back button reads as Escape
        else if (e.key.keysym.sym > 0 && e.key.keysym.sym < 128)
            in.PressKey(static_cast<char>(e.key.keysym.sym));
        break;
    default:
        break;
    }
}

bool NativeHost::Frame()
{
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // Checked before the pause, so a minimised window can still close.
    if (closing_ || engine_.quitRequested()) {
        if (!engine_.quitRequested()) engine_.Quit();
        return false;
    }
    if (pausedByHost_) {
        SDL_WaitEventTimeout(nullptr, 100);
        return true;
    }

    const double now = Now();
    const float target = engine_.targetFrameRate > 0 ? 1.0f / static_cast<float>(engine_.targetFrameRate) : 0.0f;
    // With a target of 60 the first frame lasts 1/60 s; a later stall of 0.5 s is cut to
    // maxFrameTime.
    float dt = lastTime_ >= 0 ? static_cast<float>(now - lastTime_) : (target > 0 ? target : 1.0f / 60.0f);
    dt = std::clamp(dt, 0.0f, maxFrameTime);
    lastTime_ = now;

    SyncScreenSize();
    engine_.Step(dt);
    if (engine_.quitRequested()) return false;
    // Effects advance every frame, drawn or not, so that they run at the game's pace.
    renderer_.Observe(engine_);
    const bool hostLive = sawEvents_ || renderer_.EffectsLive();
    // Cleared only here, so events that came during a pause still force a draw afterwards.
    sawEvents_ = false;
    if (redraw.ShouldDraw(engine_, now, hostLive)) {
        int w = 0, h = 0;
        window_.DrawableSize(w, h);
        renderer_.Render(engine_, w, h);
        window_.Swap();
        redraw.Drawn();
    }

    // Wait out what is left of the frame when the display does not already hold us back; an
    // event ends the wait early.
    if (pace && target > 0) {
        const double spent = Now() - now;
        // Milliseconds are truncated: 4 ms spent of 16.67 waits 12.
        if (spent < target) SDL_WaitEventTimeout(nullptr, static_cast<int>((target - spent) * 1000.0));
    }
    return true;
}

} // namespace tf
