// A layer over the whole game scene for a question or a panel: a canvas of its own above the HUD,
// a shade that takes every touch while it shows, and the small boxes and labels such layers are
// made of.
#pragma once

#include "platform/core/Math.h"
#include "platform/ui/Alignment.h"

namespace tf {
class Engine;
class GameObject;
class Text;
} // namespace tf

namespace tenfold {

struct Overlay {
    tf::GameObject* root = nullptr;
    // The shade and everything on it; shown and hidden as one. Built hidden.
    tf::GameObject* body = nullptr;
};

// Call between the engine's BeginConstruction and EndConstruction.
Overlay BuildOverlay(tf::Engine& engine, const char* name, const char* bodyName, int sortOrder);
// A box pinned at `anchor` of its parent.
tf::GameObject* OverlayBox(tf::Engine& engine, const char* name, tf::GameObject& parent, tf::Vec2 anchor,
                           tf::Vec2 position, tf::Vec2 size);
// A label filling its parent.
tf::Text* OverlayWords(tf::Engine& engine, tf::GameObject& parent, float size, tf::Alignment alignment);

} // namespace tenfold
