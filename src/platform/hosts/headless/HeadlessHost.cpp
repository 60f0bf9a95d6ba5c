/*
 * Steps the engine by the same frame time on each call, so the length of a run follows from the
 * frames counted and not from a real clock.
 */
#include "platform/hosts/headless/HeadlessHost.h"

#include <cmath>

#include "platform/input/Input.h"

namespace tf {

HeadlessHost::HeadlessHost(float frameTime, int screenWidth, int screenHeight) : frameTime_(frameTime)
{
    engine_.input().SetScreenSize(screenWidth, screenHeight);
}

void HeadlessHost::Step() { engine_.Step(frameTime_); }

void HeadlessHost::StepFrames(int frames)
{
    for (int i = 0; i < frames; ++i) Step();
}

void HeadlessHost::RunFor(double seconds)
{
    // The small allowance keeps rounding from adding a frame: a quotient of 60.0000001 still gives
    // 60 frames, while 60.5 gives 61.
    const auto frames = static_cast<long>(std::ceil(seconds / frameTime_ - 1e-6));
    for (long i = 0; i < frames; ++i) Step();
}

bool HeadlessHost::RunUntil(const std::function<bool()>& condition, double limitSeconds)
{
    // A limit of zero or less runs no frame and only tests the condition.
    const double end = engine_.time() + limitSeconds;
    while (engine_.time() < end - 1e-9) {
        Step();
        if (condition()) return true;
    }
    return condition();
}

} // namespace tf
