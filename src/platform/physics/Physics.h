// Ray casts against the box colliders of the running scene, filtered by layer masks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/Math.h"

namespace tf {

class BoxCollider;
class GameObject;

struct RaycastHit {
    GameObject* object = nullptr;
    BoxCollider* collider = nullptr;
    Vec3 point{};
    float distance = 0;
};

// What the last cast of a ray found, kept for the next cast of the same ray: while no collider has
// changed (ColliderMarks) and the origin stays within the span where every box's test comes out as
// before, the answer is the same. Along an axis the ray does not move on, the origin may wander
// within the span (a piece dragged sideways over a column); along the others it must stay put.
// One keeper per ray: it holds a single answer.
struct KeptRay {
    bool kept = false;
    std::uint64_t marks = 0;
    Vec3 direction{};
    Vec3 unitDirection{};
    bool along[3] = {}; // the axes the ray does not move on
    float maxDistance = 0;
    int layerMask = 0;
    Vec3 spanMin{}, spanMax{};
    const BoxCollider* collider = nullptr; // null: the ray met nothing
    float distance = 0;
    std::uint64_t casts = 0; // the casts made: the answers given from the keeper cost none
};

class Physics {
public:
    static constexpr int kLayerCount = 32;
    static constexpr int kAllLayers = -1; // every bit set
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The mask bit of a layer; layers outside 0..31 belong to no mask.
    static constexpr int LayerBit(int layer)
    {
        return (layer >= 0 && layer < kLayerCount) ? static_cast<int>(1u << layer) : 0;
    }

    // The nearest enabled collider on an active object whose layer is in the mask, within
    // maxDistance along the normalized direction. A ray that starts inside a box hits it at its
    // origin, distance 0. Objects marked for destruction are already out of reach.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit) const;
    // The same answer, kept in `kept` and given again without a cast while it holds. A collider
    // switched off through `enabled` is noticed when it is the one hit; a cast that meets one switched
    // off keeps nothing, since its switching back on would go unnoticed.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit, KeptRay& kept) const;
    // Every hit, nearest first; ties keep the order the colliders were created in.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) const;

    // Called by BoxCollider as it is created and destroyed.
    void Register(BoxCollider* collider);
    void Unregister(BoxCollider* collider);
    size_t colliderCount() const { return colliders_.size(); }

private:
    bool Cast(const BoxCollider& collider, Vec3 origin, Vec3 unitDirection, float maxDistance, int layerMask,
              RaycastHit& hit) const;

    std::vector<BoxCollider*> colliders_;
};

} // namespace tf
