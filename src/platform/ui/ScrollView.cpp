/*
 * Scrolls a content rect behind a viewport by changing the content's anchored position. Positions
 * are compared as world rectangles and the difference is converted to the content parent's units
 * before it is applied. A drag runs through BeginDrag, Drag and EndDrag; outside a drag, OnUpdate
 * advances either a ScrollTo animation or the glide left by the drag's velocity. With clamped set,
 * ClampContent has the last word on the position in both paths.
 */
#include "platform/ui/ScrollView.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace tf {

namespace {
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
// Content no larger than the viewport rests against the top, or the left.
constexpr float kRestNormalized[2] = {0, 1};
} // namespace

// The private helpers that measure or move the content dereference both without a test, so their
// callers check this first.
bool ScrollView::Ready() const { return viewport && content; }

void ScrollView::OnStart()
{
    if (viewport) viewport->mask = true;
}

Vec2 ScrollView::PixelsPerUnit() const
{
    // Anchored positions are in the parent's units: at a parent scale of 2, a drag of 50 pixels
    // moves the content 25 units. A zero scale counts as 1 to avoid dividing by zero.
    const Transform* parent = content->transform().parent();
    const Vec3 s = parent ? parent->lossyScale() : Vec3::One();
    return {s.x != 0 ? s.x : 1, s.y != 0 ? s.y : 1};
}

float ScrollView::AxisNormalized(int axis, const Rect& view, const Rect& body) const
{
    const float range = Get(body.size(), axis) - Get(view.size(), axis);
    if (range <= 0) return kRestNormalized[axis];
    // 0 means the left or bottom edges meet, 1 the right or top ones. Content 1000 high in a view
    // of 400 has a range of 600; with its bottom 150 below the view's, the result is 0.25.
    return (Get(view.min(), axis) - Get(body.min(), axis)) / range;
}

Vec2 ScrollView::normalizedPosition() const
{
    if (!Ready()) return {};
    const Rect view = viewport->WorldRect();
    const Rect body = content->WorldRect();
    return {AxisNormalized(0, view, body), AxisNormalized(1, view, body)};
}

void ScrollView::MoveContent(Vec2 units) { content->SetAnchoredPosition(content->anchoredPosition() + units); }

void ScrollView::PlaceAxis(int axis, float normalized)
{
    const Rect view = viewport->WorldRect();
    const Rect body = content->WorldRect();
    const float range = Get(body.size(), axis) - Get(view.size(), axis);
    // The inverse of AxisNormalized: 0.25 of a range of 600 puts the content's lower edge 150
    // below the view's.
    float targetMin = Get(view.min(), axis) - normalized * range;
    if (range <= 0) targetMin = axis == 1 ? view.yMax() - body.height : view.xMin();
    Vec2 move{};
    Set(move, axis, (targetMin - Get(body.min(), axis)) / Get(PixelsPerUnit(), axis));
    MoveContent(move);
}

void ScrollView::ClampContent()
{
    for (int axis = 0; axis < 2; ++axis) {
        if (!AxisOn(axis)) continue;
        const Rect view = viewport->WorldRect();
        const Rect body = content->WorldRect();
        const float range = Get(body.size(), axis) - Get(view.size(), axis);
        const float current = Get(body.min(), axis);
        // At lo the right or top edges meet, at hi the left or bottom ones, so larger content
        // leaves no gap in the view.
        float lo = Get(view.min(), axis) - range;
        float hi = Get(view.min(), axis);
        if (range <= 0) lo = hi = axis == 1 ? view.yMax() - body.height : view.xMin();
        const float target = Clamp(current, lo, hi);
        // Rounding residue must not count as hitting an edge, since that would stop the glide on
        // this axis.
        if (std::fabs(target - current) <= 1e-4f) continue;
        Vec2 move{};
        Set(move, axis, (target - current) / Get(PixelsPerUnit(), axis));
        MoveContent(move);
        Set(velocity_, axis, 0);
    }
}

void ScrollView::SetNormalizedPosition(Vec2 normalized)
{
    if (!Ready()) return;
    StopMovement();
    for (int axis = 0; axis < 2; ++axis)
        if (AxisOn(axis)) PlaceAxis(axis, clamped ? Clamp01(Get(normalized, axis)) : Get(normalized, axis));
}

void ScrollView::ScrollTo(Vec2 normalized, float seconds)
{
    if (seconds <= 0) {
        SetNormalizedPosition(normalized);
        return;
    }
    if (!Ready()) return;
    StopMovement();
    animating_ = true;
    // Start and target are kept as fractions, so the animation adapts if the content changes size
    // on the way.
    animFrom_ = normalizedPosition();
    animTo_ = normalized;
    animTime_ = 0;
    animDuration_ = seconds;
}

void ScrollView::StopMovement()
{
    velocity_ = {};
    animating_ = false;
}

void ScrollView::BeginDrag(Vec2 screen)
{
    if (!Ready()) return;
    StopMovement();
    dragging_ = true;
    dragStart_ = screen;
    contentStart_ = content->anchoredPosition();
}

void ScrollView::Drag(Vec2 screen)
{
    if (!dragging_ || !Ready()) return;
    const Vec2 before = content->anchoredPosition();
    const Vec2 ppu = PixelsPerUnit();
    // Measured from the start of the drag, not the last event: after pulling past a clamped edge,
    // the pointer must come back by the excess before the content moves again.
    const Vec2 pulled = contentStart_ + Vec2{(screen.x - dragStart_.x) / ppu.x, (screen.y - dragStart_.y) / ppu.y};
    content->SetAnchoredPosition({horizontal ? pulled.x : before.x, vertical ? pulled.y : before.y});
    if (clamped) ClampContent();
    const float dt = engine().deltaTime();
    if (dt > 0) {
        const Vec2 now = (content->anchoredPosition() - before) * (1.0f / dt);
        // Smoothed, so that the speed at the release is that of the last few frames.
        velocity_ = velocity_ + (now - velocity_) * std::min(1.0f, dt * 10);
    }
}

void ScrollView::EndDrag()
{
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollView::OnUpdate()
{
    if (!Ready()) return;
    viewport->mask = true; // also when the viewport was given after the start-up step
    // Drag owns the position until the release; an animation started meanwhile waits with its time
    // standing still.
    if (dragging_) return;
    const float dt = engine().deltaTime();
    if (animating_) {
        animTime_ += dt;
        const float t = Clamp01(animTime_ / animDuration_);
        // Fast at first, slow at the end: halfway through the time, 0.875 of the way is done.
        const float eased = 1 - (1 - t) * (1 - t) * (1 - t);
        for (int axis = 0; axis < 2; ++axis)
            if (AxisOn(axis)) PlaceAxis(axis, Lerp(Get(animFrom_, axis), Get(animTo_, axis), eased));
        if (t >= 1) animating_ = false;
    } else if (inertia && !(velocity_ == Vec2{})) {
        // Scaling by elapsed time makes the slowdown independent of frame rate: a rate of 0.25
        // over 0.5 seconds halves the velocity.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        // Repeated scaling only approaches zero, so below one unit per second on both axes the
        // glide ends.
        if (std::fabs(velocity_.x) < 1 && std::fabs(velocity_.y) < 1) velocity_ = {};
        MoveContent({horizontal ? velocity_.x * dt : 0, vertical ? velocity_.y * dt : 0});
    }
    // Runs even at rest, which brings the content back within its limits after either rect changes
    // size.
    if (clamped) ClampContent();
}

} // namespace tf
