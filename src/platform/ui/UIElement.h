// Making a user-interface element in code: an object with a rect placed by anchors, pivot,
// position and size, the way layouts of panels, HUDs and maps are written.
#pragma once

#include "platform/core/Math.h"

namespace tf {

class Engine;
class RectTransform;
class Transform;

struct RectPlace {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{100, 100};
};

// An element named `name` under `parent`, placed as `place` says.
RectTransform* CreateUIElement(Engine& engine, const char* name, Transform* parent, const RectPlace& place);

} // namespace tf
