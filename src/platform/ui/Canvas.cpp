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
    const Input& in = engine().input();
    return {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
}

float Canvas::scaleFactor() const
{
    const Vec2 screen = screenSize();
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    if (matchShorterSide) return std::min(screen.x, screen.y) / std::min(referenceResolution.x, referenceResolution.y);
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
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
    t.SetLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
    t.SetLocalEulerAngles({});
    t.SetLocalScale({s, s, 1});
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
