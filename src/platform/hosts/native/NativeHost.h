// Runs the engine in a native window: mouse and touch become the primary pointer (screen pixels,
// origin bottom-left), keys become key presses, losing focus or minimising pauses the game and
// coming back resumes it, closing the window quits. Frames are paced to the engine's target rate
// with a variable frame time, capped so that a stall does not leap the game ahead.
#pragma once

#include <cstdint>

#include "platform/core/Math.h"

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
    bool paused() const { return pausedByHost_; }

private:
    Vec2 FromWindow(float x, float y) const;
    Vec2 FromTouch(float x, float y) const;
    void PauseGame();
    void ResumeGame();

    Engine& engine_;
    NativeWindow& window_;
    Renderer& renderer_;
    bool pausedByHost_ = false;
    bool closing_ = false;
    std::int64_t finger_ = -1; // the touch that drives the pointer
    std::uint64_t lastCounter_ = 0;
};

} // namespace tf
