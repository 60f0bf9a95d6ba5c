/*
 * Builds the common frame of a full-screen layer: a canvas root, and under it a hidden body that
 * carries the shade. Callers fill the body with boxes and labels from the two helpers, then
 * activate it to show the layer.
 */
#include "ui/Overlay.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tenfold {

namespace {
const tf::Color kShade = tf::Color::Black().WithAlpha(0.6f);

tf::RectTransform* Stretch(tf::GameObject& obj)
{
    auto* rect = obj.AddComponent<tf::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    // The size is relative to the anchors, which sit at the parent's corners, so zero means
    // exactly the parent's size.
    rect->sizeDelta = {0, 0};
    return rect;
}
} // namespace

Overlay BuildOverlay(tf::Engine& engine, const char* name, const char* bodyName, int sortOrder)
{
    Overlay o;
    o.root = engine.CreateObject(name);
    tf::Canvas* canvas = o.root->AddComponent<tf::Canvas>();
    canvas->sortOrder = sortOrder;
    canvas->matchShorterSide = true;
    o.body = engine.CreateObject(bodyName, &o.root->transform());
    Stretch(*o.body);
    // Nothing behind the layer can be pressed while it shows.
    auto* shade = o.body->AddComponent<tf::Image>();
    shade->color = kShade;
    shade->raycastTarget = true;
    // Only the body is hidden; the root stays active, and the shade comes and goes with the body's
    // contents.
    o.body->SetActive(false);
    return o;
}

tf::GameObject* OverlayBox(tf::Engine& engine, const char* name, tf::GameObject& parent, tf::Vec2 anchor,
                           tf::Vec2 position, tf::Vec2 size)
{
    tf::GameObject* obj = engine.CreateObject(name, &parent.transform());
    auto* rect = obj->AddComponent<tf::RectTransform>();
    // Both anchors share one point, so the size is absolute and the position an offset from it:
    // anchor {0.5, 1} with position {0, -240} lies 240 units below the parent's top centre.
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    rect->SetAnchoredPosition(position);
    rect->sizeDelta = size;
    return obj;
}

tf::Text* OverlayWords(tf::Engine& engine, tf::GameObject& parent, float size, tf::Alignment alignment)
{
    tf::GameObject* obj = engine.CreateObject("Label", &parent.transform());
    // The label fills its parent, so the parent's box sets the room for the words, which the
    // caller supplies.
    Stretch(*obj);
    auto* label = obj->AddComponent<tf::Text>();
    label->fontSize = size;
    label->alignment = alignment;
    return label;
}

} // namespace tenfold
