// Runs the engine without a window at a fixed frame time, with injected pointer and key input:
// the host of tests, the scenario runner, the simulator and the benchmarks.
#pragma once

#include <functional>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace tf {

class HeadlessHost {
public:
    explicit HeadlessHost(float frameTime = 1.0f / 120.0f, int screenWidth = 1080, int screenHeight = 1920);

    Engine& engine() { return engine_; }
    float frameTime() const { return frameTime_; }
    // Later frames run at this step (a test of behaviour that must not depend on the frame rate).
    void SetFrameTime(float seconds) { frameTime_ = seconds; }

    void Step();
    void StepFrames(int frames);
    // Runs whole frames until at least `seconds` of simulated time have passed.
    void RunFor(double seconds);
    // Runs until the condition holds after a frame, or the limit passes; true if it held.
    bool RunUntil(const std::function<bool()>& condition, double limitSeconds);

    // Pointer input, applied to the next frame.
    void PointerPress(Vec2 at) { engine_.input().Press(at); }
    void PointerMove(Vec2 at) { engine_.input().MoveTo(at); }
    void PointerRelease(Vec2 at) { engine_.input().Release(at); }
    void Key(char key) { engine_.input().PressKey(key); }

private:
    Engine engine_;
    float frameTime_;
};

} // namespace tf
