// Ray casts against the box colliders of the running scene, filtered by layer masks.
#pragma once

#include <cstddef>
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
