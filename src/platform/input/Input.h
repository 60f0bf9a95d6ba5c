// The primary pointer and key presses, in screen pixels with the origin at the bottom left.
// Hosts feed it; the headless host injects it.
#pragma once

#include <set>
#include <string>

#include "platform/core/Math.h"

namespace tf {

class Input {
public:
    // Read by the game during a frame.
    bool PointerDown() const { return pressedThisFrame_; }
    bool PointerHeld() const { return held_; }
    bool PointerUp() const { return releasedThisFrame_; }
    Vec2 PointerPosition() const { return position_; }
    bool KeyDown(char key) const { return keysThisFrame_.count(Normalize(key)) != 0; }
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // Fed by the host between frames.
    void SetScreenSize(int width, int height)
    {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    void Press(Vec2 at);
    void MoveTo(Vec2 at) { position_ = at; }
    void Release(Vec2 at);
    void PressKey(char key) { keysThisFrame_.insert(Normalize(key)); }
    // Called by the engine at the end of each frame: edges last one frame.
    void EndFrame();

private:
    static char Normalize(char k) { return (k >= 'a' && k <= 'z') ? static_cast<char>(k - 'a' + 'A') : k; }

    Vec2 position_{};
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    // A press and release inside one host frame still show as a press, then a release.
    bool releasePending_ = false;
    std::set<char> keysThisFrame_;
    int screenWidth_ = 1080;
    int screenHeight_ = 1920;
};

Input& GameInput();

} // namespace tf
