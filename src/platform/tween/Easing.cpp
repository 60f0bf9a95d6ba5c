/*
 * Computes eased progress from closed formulas. Both ends are answered before the switch, so
 * rounding inside a formula cannot shift them. Results can leave 0..1 for the Back curves, and
 * callers that cannot take that must clamp.
 */
#include "platform/tween/Easing.h"

#include <cmath>

#include "platform/core/Math.h"

namespace tf {

namespace {
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
} // namespace

float Evaluate(Ease ease, float t)
{
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::Default:
    case Ease::OutQuad:
        return t * (2.0f - t);
    case Ease::InOutQuad: {
        // The halves meet at t = 0.5, where both formulas give 0.5.
        if (t < 0.5f) return 2.0f * t * t;
        const float u = -2.0f * t + 2.0f;
        return 1.0f - u * u * 0.5f;
    }
    case Ease::OutCubic: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u;
    }
    case Ease::OutQuart: {
        const float u = 1.0f - t;
        return 1.0f - u * u * u * u;
    }
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    // Dips below 0 before it rises: t = 0.5 gives about -0.088.
    case Ease::InBack:
        return (kBack + 1.0f) * t * t * t - kBack * t * t;
    // InBack turned around, 1 - InBack(1 - t), so t = 0.5 gives about 1.088.
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
        if (t < 0.5f) {
            const float u = 2.0f * t;
            return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) * 0.5f;
        }
        const float u = 2.0f * t - 2.0f;
        return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) * 0.5f;
    }
    }
    // Only a value outside the enumerators gets here, and it plays as linear.
    return t;
}

} // namespace tf
