// Decides, frame by frame, whether a host draws: a frame is drawn when something on screen may
// have changed since the last drawn one (a transform moved, an object was made, shown, hidden or
// destroyed, a tween runs on something shown, the pointer is down, the host saw input or live effects,
// or something drawn changed without moving: a label's text, an image's picture, a colour set
// through its setter), and otherwise only now and then, for what changes behind those (a field
// written directly). The engine still steps every frame; only the drawing, the costly part, is saved.
#pragma once

#include <cstdint>

namespace tf {

class Engine;

class RedrawGate {
public:
    // After the frame's step. `now` is the host's clock in seconds; `hostLive` is what only the
    // host knows: input arrived, the screen was resized, particles or trails are alive.
    bool ShouldDraw(Engine& engine, double now, bool hostLive);
    // After drawing: what the drawing itself brought up to date (a canvas laying out before it
    // draws) is on screen now, not a change still to show.
    void Drawn();

    // For a change to what is drawn that moves no transform: the next frame is drawn.
    static void NoteChange();

    // Longest time a still screen goes undrawn, seconds.
    double stillInterval = 0.5;
    std::uint64_t framesDrawn = 0;
    std::uint64_t framesSkipped = 0;

private:
    bool drewOnce_ = false;
    double lastDraw_ = 0;
    std::uint64_t seenChanges_ = 0;
};

} // namespace tf
