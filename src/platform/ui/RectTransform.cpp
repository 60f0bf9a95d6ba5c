/*
 * Turns anchors, pivot, size and offset into the local position of the element's transform, and
 * reads rectangles back out of it. Sync is the centre: it compares the transform with what
 * WriteLocal last noted, then either takes a foreign move as the new offset or moves the transform
 * to follow a changed reference point. Assigning a different value to a layout field only queues
 * the rect with LayoutRebuilder; the transform follows at the next pass or syncing query. World
 * and screen queries sync the ancestors first, because a world position is built from the local
 * positions above it.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutRebuilder.h"

namespace tf {

namespace {
Vec2 Xy(Vec3 v) { return {v.x, v.y}; }
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 LerpVec(Vec2 a, Vec2 b, Vec2 t) { return {Lerp(a.x, b.x, t.x), Lerp(a.y, b.y, t.y)}; }
} // namespace

RectVec2& RectVec2::operator=(Vec2 v)
{
    // Writing back an equal value queues nothing, so code may assign the same layout on each frame
    // at no layout cost.
    if (v.x == x && v.y == y) return *this;
    static_cast<Vec2&>(*this) = v;
    LayoutRebuilder::MarkLayout(*owner_);
    return *this;
}

RectFlag& RectFlag::operator=(bool v)
{
    if (v == value_) return *this;
    value_ = v;
    LayoutRebuilder::MarkLayout(*owner_);
    return *this;
}

// The rebuilder's lists hold raw pointers, so a queued rect must leave them before its memory
// goes.
RectTransform::~RectTransform() { LayoutRebuilder::Forget(*this); }

void RectTransform::OnCreate()
{
    Sync();
    // A new element: its parent's layout and its own subtree are looked at in the next pass.
    LayoutRebuilder::MarkLayout(*this);
}

RectTransform* RectTransform::parentRect() const
{
    const Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return Canvas::RootOf(gameObject()); }

RectTransform::Frame RectTransform::ParentFrame() const
{
    const Transform* p = transform().parent();
    if (!p) return {};
    const GameObject& parent = p->gameObject();
    // A canvas wins over a rect on the same object, and its origin counts as its centre.
    if (const Canvas* c = parent.GetComponent<Canvas>()) return {c->size(), {0.5f, 0.5f}};
    if (const RectTransform* rt = parent.GetComponent<RectTransform>()) return {rt->size(), rt->pivot};
    return {}; // a plain object: a point at its origin
}

Vec2 RectTransform::size() const
{
    if (const Canvas* c = gameObject().GetComponent<Canvas>()) return c->size();
    if (anchorMin == anchorMax) return sizeDelta;
    // With a parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 400 +
    // 20 = 420. A stretched parent asks its own parent in turn.
    return Mul(ParentFrame().size, anchorMax - anchorMin) + sizeDelta;
}

void RectTransform::SetSize(Vec2 s)
{
    // The inverse of size(): for a wanted width of 300 where the anchors span 400, sizeDelta
    // becomes -100.
    const Vec2 spanned = anchorMin == anchorMax ? Vec2{} : Mul(ParentFrame().size, anchorMax - anchorMin);
    sizeDelta = s - spanned;
}

Vec2 RectTransform::AnchorReference() const
{
    const Frame parent = ParentFrame();
    // Measured from the parent's pivot. For a parent 200 wide with pivot 0.5, the left edge is
    // -100; anchors 0 and 1 with an own pivot of 0.25 add 50, giving -50.
    const Vec2 parentMin = Mul(parent.pivot, parent.size) * -1.0f;
    return parentMin + Mul(parent.size, LerpVec(anchorMin, anchorMax, pivot));
}

void RectTransform::WriteLocal(Vec2 local, Vec2 reference) const
{
    // Noted before the move, so that the move is known as the rect's own and not another's.
    written_ = local;
    writtenReference_ = reference;
    Transform& t = transform();
    t.SetLocalPosition({local.x, local.y, t.localPosition().z});
}

void RectTransform::Sync() const
{
    if (gameObject().GetComponent<Canvas>()) return; // the canvas places itself
    const Vec2 reference = AnchorReference();
    const Vec2 local = Xy(transform().localPosition());
    // Before the first sync there is no written position to compare with, so a non-zero local
    // position is taken as a deliberate place to keep.
    const bool placedBeforeUs = !bound_ && !(local == Vec2{});
    const bool movedByOthers = bound_ && !(local == written_);
    if (!bound_) transform().Watch();
    bound_ = true;
    if (placedBeforeUs || movedByOthers) {
        // The transform stays put and the offset absorbs the move: a reference of -50 and a local
        // position of 30 give an offset of 80. If the reference changed as well, the move still
        // wins, measured against the new reference.
        anchoredPosition_ = local - reference;
        written_ = local;
        writtenReference_ = reference;
        return;
    }
    if (reference == writtenReference_ && local == written_) return;
    WriteLocal(reference + anchoredPosition_, reference);
}

Vec2 RectTransform::anchoredPosition() const
{
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 position)
{
    // Takes in a pending change first, so that writtenReference_ below is the current reference
    // point.
    Sync();
    anchoredPosition_ = position;
    if (gameObject().GetComponent<Canvas>()) return;
    WriteLocal(writtenReference_ + position, writtenReference_);
}

Rect RectTransform::rect() const
{
    const Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Rect RectTransform::GetRect() const
{
    Sync();
    const Rect r = rect();
    const Vec3 scale = transform().localScale();
    const Vec2 at = Xy(transform().localPosition());
    const Vec2 a = at + Vec2{r.x * scale.x, r.y * scale.y};
    const Vec2 b = at + Vec2{r.xMax() * scale.x, r.yMax() * scale.y};
    // A negative scale swaps the two corners; sorting them keeps width and height from turning
    // negative.
    return Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

namespace {
// Outermost first, as the screen places the root and each rect its children; recursive so that a
// query (asked of every element a pointer press walks) builds no list.
const Canvas* SyncUp(const Transform* t)
{
    if (!t) return nullptr;
    const Canvas* root = SyncUp(t->parent());
    const GameObject& obj = t->gameObject();
    if (const Canvas* c = obj.GetComponent<Canvas>(); c && c->enabled) {
        // Only the outermost enabled canvas applies the screen; for a nested one, root is already
        // set by the call above.
        if (!root) c->ApplyScreen();
        root = c;
    }
    if (const RectTransform* rt = obj.GetComponent<RectTransform>()) rt->Sync();
    return root;
}
} // namespace

void RectTransform::SyncChain() const { SyncUp(&transform()); }

Rect RectTransform::WorldRect() const
{
    SyncChain();
    return CornersInWorld();
}

Rect RectTransform::WorldRectBelowSynced() const
{
    Sync();
    return CornersInWorld();
}

Rect RectTransform::CornersInWorld() const
{
    const Rect r = rect();
    const Mat4 toWorld = transform().LocalToWorld();
    // All four corners are needed under rotation: for a square turned by 45 degrees, two opposite
    // corners line up and would give a box of no width.
    const Vec3 corners[4] = {
        toWorld.TransformPoint({r.xMin(), r.yMin(), 0}), toWorld.TransformPoint({r.xMax(), r.yMin(), 0}),
        toWorld.TransformPoint({r.xMin(), r.yMax(), 0}), toWorld.TransformPoint({r.xMax(), r.yMax(), 0})};
    Vec2 lo{corners[0].x, corners[0].y};
    Vec2 hi = lo;
    for (const Vec3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return Rect::MinMax(lo, hi);
}

Vec2 RectTransform::ScreenPosition() const
{
    SyncChain();
    return Xy(transform().position());
}

void RectTransform::SetRectInParent(Vec2 corner, Vec2 newSize)
{
    SetSize(newSize);
    Sync();
    // The corner plus the pivot's share of the size is where the pivot must land; subtracting the
    // reference makes it an offset. Corner -100, width 80 and pivot 0.5 put the pivot at -60, so a
    // reference of -50 leaves -10.
    SetAnchoredPosition(corner + Mul(pivot, newSize) - writtenReference_);
}

} // namespace tf
