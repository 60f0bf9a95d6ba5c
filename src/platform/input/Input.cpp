/*
 * Latches pointer and key events until EndFrame, holding back a release that lands in the same
 * frame as its press.
 */
#include "platform/input/Input.h"

#include "platform/core/Engine.h"

namespace tf {

void Input::Press(Vec2 at)
{
    position_ = at;
    if (!held_) pressedThisFrame_ = true;
    held_ = true;
    releasePending_ = false;
}

void Input::Release(Vec2 at)
{
    position_ = at;
    if (!held_) return;
    if (pressedThisFrame_) {
        releasePending_ = true; // let the game see the press first
        return;
    }
    held_ = false;
    releasedThisFrame_ = true;
}

void Input::EndFrame()
{
    pressedThisFrame_ = false;
    releasedThisFrame_ = false;
    keysThisFrame_.clear();
    // Must follow the clears, or the late release edge would be lost: a tap in frame 1 shows up in
    // frame 2.
    if (releasePending_) {
        releasePending_ = false;
        held_ = false;
        releasedThisFrame_ = true;
    }
}

Input& GameInput() { return Engine::Current().input(); }

} // namespace tf
