// A ribbon left behind a moving object; the renderer reads its material and emitting flag.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Material.h"

namespace tf {

class TrailRenderer : public Component {
public:
    Material material;
    bool emitting = false;
    float time = 0.25f; // seconds a point of the ribbon lives
    void Clear() { ++clearCount; }
    int clearCount = 0;
};

} // namespace tf
