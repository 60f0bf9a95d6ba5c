/*
 * Creates an object under the parent and gives it a rect, copying anchors, pivot and size in first
 * so that they are in place when the position is set.
 */
#include "platform/ui/UIElement.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace tf {

RectTransform* CreateUIElement(Engine& engine, const char* name, Transform* parent, const RectPlace& place)
{
    GameObject* obj = engine.CreateObject(name, parent);
    auto* rect = obj->AddComponent<RectTransform>();
    rect->anchorMin = place.anchorMin;
    rect->anchorMax = place.anchorMax;
    rect->pivot = place.pivot;
    rect->sizeDelta = place.size;
    rect->SetAnchoredPosition(place.position);
    return rect;
}

} // namespace tf
