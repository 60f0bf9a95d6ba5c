#include "platform/ui/UIEventSystem.h"

#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

namespace tf {

namespace {

struct Walk {
    Vec2 point;
    GameObject* top = nullptr;
};

// One component of each kind is looked at (an element carries at most one), through the
// object's cached lookups rather than a cast per component.
bool CatchesPointer(const GameObject& obj, float alpha)
{
    if (alpha <= 0) return false;
    if (const Button* b = obj.GetComponent<Button>(); b && b->enabled) return true;
    if (const Image* img = obj.GetComponent<Image>(); img && img->enabled && img->raycastTarget && img->color.a > 0)
        return true;
    if (const Text* txt = obj.GetComponent<Text>();
        txt && txt->enabled && txt->visible && txt->raycastTarget && txt->color.a > 0)
        return true;
    return false;
}

// Visits in drawing order, so the last element that catches the pointer is the top-most. The
// walk goes down from the canvas, so each rect's parents are in step before it is.
void Visit(GameObject& obj, float parentAlpha, bool clipped, Walk& walk)
{
    if (!obj.activeSelf() || obj.IsPendingDestroy()) return;
    float alpha = parentAlpha;
    if (const AlphaGroup* g = obj.GetComponent<AlphaGroup>(); g && g->enabled) {
        if (!g->blocksRaycasts) return;
        alpha *= g->alpha();
    }
    const RectTransform* rt = obj.GetComponent<RectTransform>();
    const bool usable = rt && rt->enabled;
    const bool catches = usable && !clipped && CatchesPointer(obj, alpha);
    const bool masks = usable && rt->mask && !clipped;
    bool inside = false;
    if (catches || masks)
        inside = rt->WorldRectBelowSynced().Contains(walk.point);
    else if (rt)
        rt->Sync();
    if (inside && catches) walk.top = &obj;
    // Outside a mask nothing below it can be hit, but the walk goes on: a child may lie elsewhere.
    const bool clipChildren = clipped || (masks && !inside);
    for (Transform* child : obj.transform().children()) Visit(child->gameObject(), alpha, clipChildren, walk);
}

template <class T>
T* NearestUp(GameObject* obj)
{
    for (Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* found = dynamic_cast<T*>(c.get()); found && found->enabled) return found;
    return nullptr;
}

} // namespace

UIEventSystem* UIEventSystem::current()
{
    if (!Engine::HasCurrent()) return nullptr;
    for (UIEventSystem* s : Engine::Current().FindObjectsOfType<UIEventSystem>())
        if (s->enabled) return s;
    return nullptr;
}

UIEventSystem::Hit UIEventSystem::Raycast(Vec2 screen) const
{
    Walk walk{screen};
    for (Canvas* canvas : Canvas::InDrawOrder(engine())) {
        canvas->ApplyScreen();
        Visit(canvas->gameObject(), 1.0f, false, walk);
    }
    Hit hit;
    hit.object = walk.top;
    hit.button = NearestUp<Button>(walk.top);
    hit.scroll = NearestUp<ScrollView>(walk.top);
    return hit;
}

bool UIEventSystem::PointerOverUI() const { return Raycast(engine().input().PointerPosition()).object != nullptr; }

void UIEventSystem::OnUpdate()
{
    const Input& in = engine().input();
    const Vec2 at = in.PointerPosition();
    // A release and a new press can share a frame: the release belongs to the earlier press.
    if (in.PointerUp() && pressing_) Release(at);
    if (in.PointerDown())
        Press(at);
    else if (pressing_ && in.PointerHeld())
        Hold(at);
}

void UIEventSystem::Press(Vec2 at)
{
    const Hit hit = Raycast(at);
    pressing_ = true;
    dragging_ = false;
    pressAt_ = at;
    pressed_ = hit.button;
    scroll_ = hit.scroll;
    if (ScrollView* s = scroll_.get()) s->StopMovement(); // a touch stops a gliding list
    if (Button* b = pressed_.get()) b->PointerDown();
}

void UIEventSystem::Hold(Vec2 at)
{
    ScrollView* s = scroll_.get();
    if (!s) return;
    if (!dragging_) {
        const Vec2 moved = at - pressAt_;
        if (std::sqrt(moved.x * moved.x + moved.y * moved.y) < dragThreshold) return;
        dragging_ = true;
        s->BeginDrag(pressAt_);
    }
    s->Drag(at);
}

void UIEventSystem::Release(Vec2 at)
{
    Hold(at); // a last move, or a whole drag, can arrive with the release
    if (ScrollView* s = scroll_.get(); s && dragging_) s->EndDrag();
    if (Button* b = pressed_.get(); b && b->gameObject().activeInHierarchy()) {
        b->PointerUp();
        if (!dragging_ && Raycast(at).button == b) b->Click();
    }
    pressing_ = false;
    dragging_ = false;
    pressed_.reset();
    scroll_.reset();
}

} // namespace tf
