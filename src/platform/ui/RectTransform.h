// The rectangle of an interface element, placed inside its parent's rectangle (another element's
// or the canvas's) by anchors, a pivot and an offset.
//
// The object's Transform stays the element's place: its local position is the pivot relative to
// the parent rect's pivot, in the parent's units; its scale and rotation are the element's. The
// rect keeps that local position in step with its anchors:
//  - when the parent's rect changes size (another screen, a stretched parent), the element
//    follows its anchors and keeps its anchored position;
//  - when something else moves the transform (a tween, re-parenting that keeps the world
//    position), the new place is taken as the anchored position.
// A rect added to an object that already stands away from its parent's origin (Instantiate with
// a position) keeps that place; otherwise it starts at anchored position (0, 0).
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace tf {

class Canvas;
class RectTransform;

// A vector field of a rect: reads as a Vec2, and assigning a different value marks the rect (and
// what depends on it) for layout. Writing one coordinate alone (`.x =`) goes unnoticed.
class RectVec2 : public Vec2 {
public:
    RectVec2(RectTransform* owner, Vec2 v) : Vec2(v), owner_(owner) {}
    RectVec2(const RectVec2&) = delete;
    RectVec2& operator=(Vec2 v);
    RectVec2& operator=(const RectVec2& o) { return *this = static_cast<const Vec2&>(o); }

private:
    RectTransform* owner_;
};

// A flag of a rect that marks it for layout when it changes.
class RectFlag {
public:
    RectFlag(RectTransform* owner, bool v) : value_(v), owner_(owner) {}
    RectFlag(const RectFlag&) = delete;
    RectFlag& operator=(bool v);
    RectFlag& operator=(const RectFlag& o) { return *this = static_cast<bool>(o); }
    operator bool() const { return value_; }

private:
    bool value_;
    RectTransform* owner_;
};

class RectTransform final : public Component {
public:
    RectTransform() = default;
    ~RectTransform() override;

    // Fractions of the parent's rect; equal anchors pin a point, apart they stretch the element.
    RectVec2 anchorMin{this, {0.5f, 0.5f}};
    RectVec2 anchorMax{this, {0.5f, 0.5f}};
    // The point of this rect, as a fraction of its size, that the position places.
    RectVec2 pivot{this, {0.5f, 0.5f}};
    // The size beyond what the anchors span: the whole size when the anchors meet.
    RectVec2 sizeDelta{this, {100, 100}};
    // Layout groups leave this element alone.
    RectFlag ignoreLayout{this, false};
    // Children are drawn and catch the pointer only inside this rect (a scroll view's viewport).
    bool mask = false;

    void OnCreate() override;

    // The pivot relative to the anchor reference point (the anchors' point, or, for stretched
    // anchors, the point between them at the pivot fraction).
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 position);
    // Width and height in this element's units (scale not applied).
    Vec2 size() const;
    void SetSize(Vec2 s);

    // In this element's space, origin at the pivot.
    Rect rect() const;
    // In the parent's space, this element's scale applied (rotation ignored).
    Rect GetRect() const;
    // Screen pixels, origin bottom-left: the bounds of the four corners through the whole chain of
    // transforms. Under a canvas, world space is screen space, so the two are one.
    Rect WorldRect() const;
    Rect ScreenRect() const { return WorldRect(); }
    // The same, for a walk down from the canvas that has brought every rect above in step: only
    // this one is.
    Rect WorldRectBelowSynced() const;
    // The pivot in screen pixels.
    Vec2 ScreenPosition() const;

    // Gives the element this size and puts its unscaled rect's corner at `corner`, in the
    // parent's space; the anchors stay as they are. Layout groups place children this way.
    void SetRectInParent(Vec2 corner, Vec2 newSize);

    // The parent element, when the parent object has a rect.
    RectTransform* parentRect() const;
    Canvas* canvas() const;

    // Brings the transform's local position in step (see above). Every query does it; the canvas
    // does it for its whole tree once per frame.
    void Sync() const;

private:
    friend struct LayoutMarks;
    friend class RectVec2;
    friend class RectFlag;
    struct Frame {
        Vec2 size;
        Vec2 pivot;
    };
    Frame ParentFrame() const;
    Vec2 AnchorReference() const;
    void SyncChain() const;
    Rect CornersInWorld() const;
    void WriteLocal(Vec2 local, Vec2 reference) const;

    mutable Vec2 anchoredPosition_{};
    mutable Vec2 written_{};
    mutable Vec2 writtenReference_{};
    mutable bool bound_ = false;
    // Marks kept by LayoutRebuilder: queued for the next layout pass (1 to sync, 2 to lay out it
    // and its subtree), and picked for the current pass's sync.
    std::uint8_t queued_ = 0;
    bool picked_ = false;
};

} // namespace tf
