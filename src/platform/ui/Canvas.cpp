/*
 * Fits a canvas to the screen and keeps its tree laid out. Each update goes through Refresh, which
 * first places the canvas with ApplyScreen and then rebuilds what changed, in that order because a
 * new size marks the whole tree. The scale is cached against the screen and settings it was
 * computed from. The static functions find the outermost enabled canvas of an object and list such
 * roots for drawing.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace tf {

void Canvas::OnCreate()
{
    transform().Watch();
    ApplyScreen();
}

// Shown again: what changed while hidden was left out of the passes.
void Canvas::OnEnable() { LayoutRebuilder::MarkSubtree(gameObject()); }

void Canvas::OnUpdate()
{
    // A canvas that missed frames (disabled) looks at its whole tree again.
    const std::uint64_t frame = engine().frameCount();
    // The initial updatedFrame_ is the largest value, so adding one wraps to 0.
    if (frame != updatedFrame_ + 1) LayoutRebuilder::MarkSubtree(gameObject());
    updatedFrame_ = frame;
    Refresh();
}

Vec2 Canvas::screenSize() const
{
    if (!input_) input_ = &engine().input();
    return {static_cast<float>(input_->screenWidth()), static_cast<float>(input_->screenHeight())};
}

float Canvas::scaleFactor() const
{
    const Vec2 screen = screenSize();
    if (screen == scaledFor_ && referenceResolution == scaledReference_ && matchWidthOrHeight == scaledMatch_ &&
        matchShorterSide == scaledShorter_)
        return scale_;
    scaledFor_ = screen;
    scaledReference_ = referenceResolution;
    scaledMatch_ = matchWidthOrHeight;
    scaledShorter_ = matchShorterSide;
    scale_ = 1.0f;
    // The scale stays 1 for an empty screen or reference, which keeps size() from dividing by zero
    // and the logarithms below from getting a ratio of zero.
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return scale_;
    if (matchShorterSide) {
        // A 1920x1080 screen with a 1080x1920 reference gives 1080 / 1080 = 1.
        scale_ = std::min(screen.x, screen.y) / std::min(referenceResolution.x, referenceResolution.y);
        return scale_;
    }
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // Ratios of 2 and 0.5 have logarithms 1 and -1, so a match of 0.5 blends them to 0 and the
    // scale is 1.
    scale_ = std::exp2(Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
    return scale_;
}

Vec2 Canvas::size() const
{
    const float s = scaleFactor();
    const Vec2 screen = screenSize();
    return {screen.x / s, screen.y / s};
}

void Canvas::ApplyScreen() const
{
    const float s = scaleFactor(); // reads the screen and caches it in scaledFor_
    const Vec2 screen = scaledFor_;
    const Vec2 now{screen.x / s, screen.y / s};
    Transform& t = transform();
    // With the centred pivot set below, placing the origin at mid-screen puts the rect's
    // bottom-left corner at pixel (0, 0).
    const Vec3 at{screen.x * 0.5f, screen.y * 0.5f, 0};
    if (!(t.localPosition() == at)) t.SetLocalPosition(at);
    if (!(t.localEulerAngles() == Vec3{})) t.SetLocalEulerAngles({});
    if (!(t.localScale() == Vec3{s, s, 1})) t.SetLocalScale({s, s, 1});
    if (RectTransform* rt = gameObject().GetComponent<RectTransform>()) {
        // The canvas drives its own rect: the whole screen, centred on the canvas origin.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = now;
    }
    // appliedSize_ starts negative, so the first call on a real screen marks the tree.
    if (!(now == appliedSize_)) {
        appliedSize_ = now;
        LayoutRebuilder::MarkSubtree(gameObject());
    }
}

void Canvas::Refresh()
{
    ApplyScreen();
    LayoutRebuilder::RebuildChanged(gameObject());
}

Canvas* Canvas::RootOf(const GameObject& obj)
{
    Canvas* found = nullptr;
    // Does not stop at the first match: later hits are further up, so the last one kept is the
    // outermost.
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled) found = c;
    return found;
}

std::vector<Canvas*> Canvas::InDrawOrder(const Engine& engine)
{
    std::vector<Canvas*> roots;
    for (Canvas* c : engine.FindObjectsOfType<Canvas>())
        if (c->enabled && RootOf(c->gameObject()) == c) roots.push_back(c);
    // Stable, so canvases of equal order keep the order in which the engine listed them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

} // namespace tf
