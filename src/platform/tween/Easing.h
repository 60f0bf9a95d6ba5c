// Easing curves of the tween service: each maps the linear progress of a tween, 0..1, to the
// progress it shows.
#pragma once

namespace tf {

// Default is the service's own easing: it plays as OutQuad. Back curves overshoot (out), or pull
// back before leaving (in), by the usual 1.70158 factor; InOutBack uses 1.70158 * 1.525.
enum class Ease {
    Default,
    Linear,
    OutBack,
    InBack,
    InOutBack,
    OutQuart,
    InQuad,
    OutQuad,
    InOutQuad,
    OutCubic,
    InOutSine
};

// The eased progress for linear progress t. t is clamped to 0..1, and both ends are exact
// (0 gives 0, 1 gives 1) so a tween lands on its end value without drift.
float Evaluate(Ease ease, float t);

} // namespace tf
