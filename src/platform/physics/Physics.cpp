#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace tf {

namespace {

// A ray made ready for many boxes: the inverse of each axis of its direction worked out once.
struct PreparedRay {
    float o[3];
    float inv[3];
    bool parallel[3];
    float maxDistance;

    PreparedRay(Vec3 origin, Vec3 dir, float maxDist) : o{origin.x, origin.y, origin.z}, maxDistance(maxDist)
    {
        const float d[3] = {dir.x, dir.y, dir.z};
        for (int axis = 0; axis < 3; ++axis) {
            parallel[axis] = std::fabs(d[axis]) < 1e-12f;
            inv[axis] = parallel[axis] ? 0.0f : 1.0f / d[axis];
        }
    }

    // Slab test: the entry distance of the ray into the box, clipped to [0, maxDistance].
    bool Hits(const Bounds& box, float& distance) const
    {
        const float lo[3] = {box.min.x, box.min.y, box.min.z};
        const float hi[3] = {box.max.x, box.max.y, box.max.z};
        float tNear = 0;
        float tFar = maxDistance;
        for (int axis = 0; axis < 3; ++axis) {
            if (parallel[axis]) {
                if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
                continue;
            }
            float t0 = (lo[axis] - o[axis]) * inv[axis];
            float t1 = (hi[axis] - o[axis]) * inv[axis];
            if (t0 > t1) std::swap(t0, t1);
            tNear = std::max(tNear, t0);
            tFar = std::min(tFar, t1);
            if (tNear > tFar) return false;
        }
        distance = tNear;
        return true;
    }
};

// The mask is asked first: most colliders of a scene are on layers a ray does not look at.
bool Reachable(const BoxCollider& collider, int layerMask)
{
    const GameObject& obj = collider.gameObject();
    if ((Physics::LayerBit(obj.layer) & layerMask) == 0) return false;
    return collider.enabled && !obj.IsDestroyed() && !obj.IsPendingDestroy() && obj.activeInHierarchy();
}

} // namespace

void Physics::Register(BoxCollider* collider)
{
    if (collider && std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end())
        colliders_.push_back(collider);
}

void Physics::Unregister(BoxCollider* collider)
{
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), collider), colliders_.end());
}

bool Physics::Cast(const BoxCollider& collider, Vec3 origin, Vec3 unitDirection, float maxDistance, int layerMask,
                   RaycastHit& hit) const
{
    if (!Reachable(collider, layerMask)) return false;
    float distance = 0;
    if (!PreparedRay(origin, unitDirection, maxDistance).Hits(collider.worldBounds(), distance)) return false;
    hit.object = &collider.gameObject();
    hit.collider = const_cast<BoxCollider*>(&collider);
    hit.point = origin + unitDirection * distance;
    hit.distance = distance;
    return true;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit) const
{
    const Vec3 dir = Normalized(direction);
    if (dir == Vec3{} || !(maxDistance >= 0)) return false;
    const PreparedRay ray(origin, dir, maxDistance);
    const BoxCollider* nearest = nullptr;
    float nearestDistance = 0;
    for (const BoxCollider* c : colliders_) {
        float distance = 0;
        if (!Reachable(*c, layerMask) || !ray.Hits(c->worldBounds(), distance)) continue;
        if (!nearest || distance < nearestDistance) {
            nearest = c;
            nearestDistance = distance;
        }
    }
    if (!nearest) return false;
    hit.object = &nearest->gameObject();
    hit.collider = const_cast<BoxCollider*>(nearest);
    hit.point = origin + dir * nearestDistance;
    hit.distance = nearestDistance;
    return true;
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) const
{
    std::vector<RaycastHit> hits;
    const Vec3 dir = Normalized(direction);
    if (dir == Vec3{} || !(maxDistance >= 0)) return hits;
    RaycastHit candidate;
    for (const BoxCollider* c : colliders_)
        if (Cast(*c, origin, dir, maxDistance, layerMask, candidate)) hits.push_back(candidate);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

} // namespace tf
