/*
 * Keeps the object's collider count and the engine's physics list in step with this collider's
 * life, and works out the world box that rays are tested against. Hiding the collider leaves it
 * registered and only notes a mark, which stops a kept ray from reusing its answer.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <iterator>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace tf {

void BoxCollider::OnCreate()
{
    ++gameObject().colliders_;
    engine().physics().Register(this);
}

void BoxCollider::OnDestroyed()
{
    --gameObject().colliders_;
    engine().physics().Unregister(this);
}

// Shown or hidden (with its object or a parent): in or out of reach.
void BoxCollider::OnEnable() { ColliderMarks::Note(); }
void BoxCollider::OnDisable() { ColliderMarks::Note(); }

Bounds BoxCollider::ComputeBounds(std::uint64_t version) const
{
    const Mat4& toWorld = transform().LocalToWorld();
    const Vec3 half = size * 0.5f;
    Bounds box;
    // The three low bits of i pick the corner's side on x, y and z: i = 5 (binary 101) takes +x,
    // -y, +z.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner =
            center + Vec3{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z};
        const Vec3 w = toWorld.TransformPoint(corner);
        if (i == 0) {
            box.min = box.max = w;
            continue;
        }
        box.min = {std::min(box.min.x, w.x), std::min(box.min.y, w.y), std::min(box.min.z, w.z)};
        box.max = {std::max(box.max.x, w.x), std::max(box.max.y, w.y), std::max(box.max.z, w.z)};
    }
    // These three are the key worldBounds compares before it reuses the box.
    boundsFor_ = version;
    boundsCenter_ = center;
    boundsSize_ = size;
    bounds_ = box;
    boundsValid_ = true;
    return box;
}

} // namespace tf
