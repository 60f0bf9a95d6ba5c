// A window onto content larger than itself. A drag that starts inside the viewport moves the
// content; the content keeps covering the viewport (when clamped) and may glide on after the
// release. Drags come from the UIEventSystem, which hands a press that moves farther than its drag
// threshold to the scroll view under it.
//
// The scroll view makes its viewport a mask. The content is normally a child of the viewport;
// positions are worked out in screen pixels, so any parent works as long as nothing between them
// rotates.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Rect.h"

namespace tf {

class RectTransform;

class ScrollView : public Component {
public:
    Ref<RectTransform> viewport;
    Ref<RectTransform> content;
    bool vertical = true;
    bool horizontal = false;
    // The content's edges never move inside the viewport's.
    bool clamped = true;
    bool inertia = true;
    // The share of the glide speed left after one second.
    float decelerationRate = 0.135f;

    void OnStart() override;
    void OnUpdate() override;
    // The interface answers while play is paused.
    bool UpdatesWhilePlayPaused() const override { return true; }

    // Per axis: 0 puts the content's bottom (left) edge on the viewport's, 1 its top (right) edge.
    // Content no larger than the viewport rests top-aligned (left-aligned) and reads 1 (0).
    Vec2 normalizedPosition() const;
    // Moves the content at once along the enabled axes and stops any glide.
    void SetNormalizedPosition(Vec2 normalized);
    // Eases to the position over `seconds`, or jumps there when seconds <= 0; a drag interrupts it.
    void ScrollTo(Vec2 normalized, float seconds = 0);
    void StopMovement();

    void BeginDrag(Vec2 screen);
    void Drag(Vec2 screen);
    void EndDrag();
    bool dragging() const { return dragging_; }
    bool scrolling() const { return animating_; }
    // Content units per second.
    Vec2 velocity() const { return velocity_; }

private:
    bool Ready() const;
    bool AxisOn(int axis) const { return axis == 0 ? horizontal : vertical; }
    float AxisNormalized(int axis, const Rect& view, const Rect& body) const;
    void PlaceAxis(int axis, float normalized);
    void MoveContent(Vec2 units);
    void ClampContent();
    Vec2 PixelsPerUnit() const;

    bool dragging_ = false;
    Vec2 dragStart_{};
    Vec2 contentStart_{};
    Vec2 velocity_{};
    bool animating_ = false;
    Vec2 animFrom_{};
    Vec2 animTo_{};
    float animTime_ = 0;
    float animDuration_ = 0;
};

} // namespace tf
