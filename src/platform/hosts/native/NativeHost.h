// Runs the engine in a native window: mouse and touch become the primary pointer (screen pixels,
// origin bottom-left), keys become key presses, losing focus or minimising pauses the game and
// coming back resumes it, closing the window quits. Frames are paced to the engine's target rate
// with a variable frame time, capped so that a stall does not leap the game ahead. A frame is drawn
// only when the redraw gate finds the screen may have changed; between frames the host waits for
// events, so a still screen costs next to nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Math.h"
#include "platform/core/RedrawGate.h"

union SDL_Event;

namespace tf {

class Engine;
class NativeWindow;
class Renderer;

class NativeHost {
public:
    NativeHost(Engine& engine, NativeWindow& window, Renderer& renderer)
        : engine_(engine), window_(window), renderer_(renderer)
    {
    }

    // Runs until the window closes or the game quits.
    void Run();
    // One frame: events, a step of the engine, drawing. False once the host should stop.
    bool Frame();
    void HandleEvent(const SDL_Event& event);
    // Gives the engine the window's drawable size as its screen size.
    void SyncScreenSize();

    // Longest frame time handed to the engine, seconds.
    float maxFrameTime = 0.1f;
    // Counts the frames drawn and skipped.
    RedrawGate redraw;
    // Seconds on the host's clock; tests give their own so that nothing hangs on the real one.
    std::function<double()> clock;
    // Waits out the rest of each frame; tests turn it off.
    bool pace = true;
    bool paused() const { return pausedByHost_; }

private:
    Vec2 FromWindow(float x, float y) const;
    Vec2 FromTouch(float x, float y) const;
    void PauseGame();
    void ResumeGame();
    double Now() const;

    Engine& engine_;
    NativeWindow& window_;
    Renderer& renderer_;
    bool pausedByHost_ = false;
    bool closing_ = false;
    std::int64_t finger_ = -1; // the touch that drives the pointer
    double lastTime_ = -1;
    bool sawEvents_ = false; // input, resizing: the next frame is drawn
};

} // namespace tf
