// What the layout tests ask of an interface object: where it sits in the tree, whether a player
// sees it, the part of its rect its masks let through, and how much two rects overlap.
#pragma once

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace tf::rendertest {

inline std::string PathOf(const GameObject& obj)
{
    std::string path = obj.name;
    for (const Transform* p = obj.transform().parent(); p; p = p->parent()) path = p->gameObject().name + "/" + path;
    return path;
}

inline bool IsUnder(const GameObject& obj, const GameObject* root)
{
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (&t->gameObject() == root) return true;
    return false;
}

// Shown, opaque and popped in (its scale against its canvas's).
inline bool Seen(const GameObject& obj)
{
    const Canvas* canvas = Canvas::RootOf(obj);
    if (!obj.activeInHierarchy() || !canvas || AlphaGroup::EffectiveAlpha(obj) < 0.99f) return false;
    return obj.transform().lossyScale().x > 0.5f * canvas->scaleFactor();
}

// The part of `r` that the masks above the object let through.
inline Rect Clipped(const GameObject& obj, Rect r)
{
    for (const Transform* t = obj.transform().parent(); t; t = t->parent()) {
        const RectTransform* rt = t->gameObject().GetComponent<RectTransform>();
        if (!rt || !rt->mask) continue;
        const Rect m = rt->ScreenRect();
        const float x0 = std::max(r.xMin(), m.xMin()), y0 = std::max(r.yMin(), m.yMin());
        const float x1 = std::min(r.xMax(), m.xMax()), y1 = std::min(r.yMax(), m.yMax());
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    return r;
}

inline float Overlap(const Rect& a, const Rect& b)
{
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
    return w > 0 && h > 0 ? w * h : 0;
}

inline bool Popped(const Ref<GameObject>& obj)
{
    return obj && obj->activeInHierarchy() && obj->transform().localScale().x > 0.999f;
}

} // namespace tf::rendertest
