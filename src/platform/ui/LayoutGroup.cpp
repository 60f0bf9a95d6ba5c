/*
 * Places children along a main axis and aligns them on the cross axis, redoing the work only when
 * something it depends on has changed. Rebuild records the children it placed and a signature: the
 * group's size, its settings, then each child's size. RebuildIfChanged compares the present state
 * with that record, or obeys dirty_, before calling Rebuild. OnUpdate watches the settings and
 * marks the group with LayoutRebuilder, and RebuildIfChanged runs there only while the group is
 * queued.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <array>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace tf {

namespace {
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vec2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
} // namespace

// MarkGroup hands the rebuilder a reference to this group, which must not outlast it.
LayoutGroup::~LayoutGroup() { LayoutRebuilder::Forget(*this); }

void LayoutGroup::OnCreate() { LayoutRebuilder::MarkGroup(*this); }

// Forces the next RebuildIfChanged to lay out even if the signature still matches.
void LayoutGroup::MarkDirty()
{
    dirty_ = true;
    LayoutRebuilder::MarkGroup(*this);
}

void LayoutGroup::OnUpdate()
{
    // Settings are plain fields, so they are compared here; a group that missed frames (hidden or
    // disabled) looks again at everything.
    const std::uint64_t frame = engine().frameCount();
    if (frame != updatedFrame_ + 1 || !SameSettings()) LayoutRebuilder::MarkGroup(*this);
    updatedFrame_ = frame;
    if (queued_) RebuildIfChanged();
}

// The filter here and the one in SameAsLaidOut must stay alike. If they differed, the comparison
// could fail every time and the group would be laid out over and over.
std::vector<RectTransform*> LayoutGroup::Children() const
{
    std::vector<RectTransform*> kids;
    for (const Transform* child : transform().children()) {
        const GameObject& obj = child->gameObject();
        if (!obj.activeSelf() || obj.IsPendingDestroy()) continue;
        RectTransform* rt = obj.GetComponent<RectTransform>();
        if (rt && rt->enabled && !rt->ignoreLayout) kids.push_back(rt);
    }
    return kids;
}

// Each setting that affects the layout needs an entry here, or changing it would go unnoticed. The
// order doesn't matter as long as it is fixed, since values are compared by position.
std::array<float, LayoutGroup::kHead - 2> LayoutGroup::Settings() const
{
    return {padding.left,
            padding.right,
            padding.top,
            padding.bottom,
            spacing,
            static_cast<float>(childAlignment),
            static_cast<float>(childForceExpandWidth),
            static_cast<float>(childForceExpandHeight),
            static_cast<float>(reverseArrangement),
            static_cast<float>(fitWidth) + 2.0f * static_cast<float>(fitHeight)};
}

std::array<float, LayoutGroup::kHead> LayoutGroup::Head() const
{
    const RectTransform* self = gameObject().GetComponent<RectTransform>();
    const Vec2 own = self ? self->size() : Vec2{};
    std::array<float, kHead> head{own.x, own.y};
    const std::array<float, kHead - 2> settings = Settings();
    std::copy(settings.begin(), settings.end(), head.begin() + 2);
    return head;
}

bool LayoutGroup::SameHead() const
{
    const std::array<float, kHead> head = Head();
    // The size check comes first because the signature is empty until the first full rebuild.
    return signature_.size() >= kHead && std::equal(head.begin(), head.end(), signature_.begin());
}

bool LayoutGroup::SameSettings() const
{
    // The head without the group's own size, which is marked when it changes.
    if (signature_.size() < kHead) return false;
    const std::array<float, kHead - 2> settings = Settings();
    return std::equal(settings.begin(), settings.end(), signature_.begin() + 2);
}

std::vector<float> LayoutGroup::Signature(const std::vector<RectTransform*>& kids) const
{
    std::vector<float> sig;
    sig.reserve(kHead + kids.size() * 2);
    const std::array<float, kHead> head = Head();
    sig.insert(sig.end(), head.begin(), head.end());
    for (const RectTransform* kid : kids) {
        const Vec2 s = kid->size();
        sig.push_back(s.x);
        sig.push_back(s.y);
    }
    return sig;
}

void LayoutGroup::Rebuild()
{
    // Cleared at the start, so a MarkDirty made during the rebuild stays pending.
    dirty_ = false;
    ++rebuilds_;
    RectTransform* self = gameObject().GetComponent<RectTransform>();
    if (!self) return;
    const std::vector<RectTransform*> kids = Children();
    const int n = static_cast<int>(kids.size());
    const int main = vertical_ ? 1 : 0;
    const int cross = 1 - main;
    // Per axis (x, y), measured from the start edge (left, top) towards the end edge.
    const float padStart[2] = {padding.left, padding.top};
    const float padEnd[2] = {padding.right, padding.bottom};
    // VerticalFraction counts from the bottom while offsets here run from the top, hence the
    // inversion: an upper alignment gives 0.
    const float align[2] = {HorizontalFraction(childAlignment), 1.0f - VerticalFraction(childAlignment)};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const bool fit[2] = {fitWidth, fitHeight};

    std::vector<Vec2> sizes;
    sizes.reserve(kids.size());
    float content[2] = {0, 0};
    for (const RectTransform* kid : kids) {
        sizes.push_back(kid->size());
        content[main] += Get(sizes.back(), main);
        content[cross] = std::max(content[cross], Get(sizes.back(), cross));
    }
    // Spacing lies only between children: three of 50 with a spacing of 10 make 170.
    if (n > 1) content[main] += spacing * static_cast<float>(n - 1);

    Vec2 own = self->size();
    Vec2 fitted = own;
    for (int axis = 0; axis < 2; ++axis)
        if (fit[axis]) Set(fitted, axis, padStart[axis] + padEnd[axis] + content[axis]);
    if (!(fitted == own)) {
        // Fitting comes before the rect and inner size are read, so the children are placed in the
        // fitted box.
        self->SetSize(fitted);
        own = self->size();
    }

    const Rect r = self->rect();
    const float inner[2] = {own.x - padStart[0] - padEnd[0], own.y - padStart[1] - padEnd[1]};
    float spare = inner[main] - content[main];
    float grow = 0;
    // Children grow to share spare room but are not shrunk when they overflow. With 320 inside and
    // 170 of content, each of three gains 50 and no spare is left to align.
    if (expand[main] && n > 0 && spare > 0) {
        grow = spare / static_cast<float>(n);
        spare = 0;
    }
    // Spare room left over shifts the whole run: 150 with centre alignment starts it 75 in. When
    // content overflows, spare is negative and a centred run sticks out equally at both ends.
    float cursor = padStart[main] + spare * align[main];
    for (int k = 0; k < n; ++k) {
        // Reversal changes only the order of placing; sizes and kids stay indexed alike.
        const int i = reverseArrangement ? n - 1 - k : k;
        Vec2 s = sizes[static_cast<size_t>(i)];
        Set(s, main, Get(s, main) + grow);
        if (expand[cross]) Set(s, cross, inner[cross]);
        float offset[2];
        offset[main] = cursor;
        // A child of 20 in an inner 100 sits at 0, 40 or 80 past the padding for start, centre or
        // end. A child expanded across fills the space, so its offset is the padding alone.
        offset[cross] = padStart[cross] + (inner[cross] - Get(s, cross)) * align[cross];
        // Offsets run right from the left edge and down from the top edge.
        kids[static_cast<size_t>(i)]->SetRectInParent({r.xMin() + offset[0], r.yMax() - offset[1] - s.y}, s);
        cursor += Get(s, main) + spacing;
    }
    laidOut_.assign(kids.begin(), kids.end());
    // Taken after placing, so it holds the sizes the children ended up with. Recording the earlier
    // ones would make a group that resizes its children look changed at the next check.
    signature_ = Signature(kids);
}

bool LayoutGroup::RebuildIfChanged()
{
    if (dirty_ || !SameAsLaidOut()) {
        Rebuild();
        return true;
    }
    return false;
}

bool LayoutGroup::SameAsLaidOut() const
{
    // The children and the signature compared in place: asked every frame, it builds no list.
    size_t k = 0;
    for (const Transform* child : transform().children()) {
        const GameObject& obj = child->gameObject();
        if (!obj.activeSelf() || obj.IsPendingDestroy()) continue;
        const RectTransform* rt = obj.GetComponent<RectTransform>();
        if (!rt || !rt->enabled || rt->ignoreLayout) continue;
        // Compares by position, so reordered children count as a change even when the set is the
        // same.
        if (k >= laidOut_.size() || laidOut_[k] != rt) return false;
        ++k;
    }
    // Catches children removed from the end, which the loop can't see.
    if (k != laidOut_.size()) return false;
    if (!SameHead() || signature_.size() != kHead + 2 * laidOut_.size()) return false;
    const size_t head = kHead;
    for (size_t i = 0; i < laidOut_.size(); ++i) {
        const Vec2 s = laidOut_[i]->size();
        // Child i has its width at head + 2i and its height right after, as Signature wrote them.
        if (signature_[head + 2 * i] != s.x || signature_[head + 2 * i + 1] != s.y) return false;
    }
    return true;
}

} // namespace tf
