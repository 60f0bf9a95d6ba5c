#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

namespace tf {

void Canvas::OnCreate() { ApplyScreen(); }

void Canvas::OnUpdate() { Refresh(); }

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
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return scale_;
    if (matchShorterSide) {
        scale_ = std::min(screen.x, screen.y) / std::min(referenceResolution.x, referenceResolution.y);
        return scale_;
    }
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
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
    const Vec2 screen = screenSize();
    const float s = scaleFactor();
    Transform& t = transform();
    const Vec3 at{screen.x * 0.5f, screen.y * 0.5f, 0};
    if (!(t.localPosition() == at)) t.SetLocalPosition(at);
    if (!(t.localEulerAngles() == Vec3{})) t.SetLocalEulerAngles({});
    if (!(t.localScale() == Vec3{s, s, 1})) t.SetLocalScale({s, s, 1});
    if (RectTransform* rt = gameObject().GetComponent<RectTransform>()) {
        // The canvas drives its own rect: the whole screen, centred on the canvas origin.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
        rt->sizeDelta = size();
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
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled) found = c;
    return found;
}

std::vector<Canvas*> Canvas::InDrawOrder(const Engine& engine)
{
    std::vector<Canvas*> roots;
    for (Canvas* c : engine.FindObjectsOfType<Canvas>())
        if (c->enabled && RootOf(c->gameObject()) == c) roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return roots;
}

} // namespace tf
