/*
 * Answers ray queries by testing each registered box in turn, so a query costs time in proportion
 * to the number of colliders. Both public queries normalize the direction once and pass every
 * collider to Cast, which filters by state and layer before it runs the slab test. The list holds
 * plain pointers it does not own, so a collider has to be unregistered before it dies.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace tf {

namespace {

// Slab test: the entry distance of the ray into the box, clipped to [0, maxDistance].
bool IntersectBox(const Bounds& box, Vec3 origin, Vec3 dir, float maxDistance, float& distance)
{
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {dir.x, dir.y, dir.z};
    const float lo[3] = {box.min.x, box.min.y, box.min.z};
    const float hi[3] = {box.max.x, box.max.y, box.max.z};
    float tNear = 0;
    float tFar = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to these two faces stays between them or misses the box outright, and
        // dividing by so small a component would give no usable distance.
        if (std::fabs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
            continue;
        }
        const float inv = 1.0f / d[axis];
        float t0 = (lo[axis] - o[axis]) * inv;
        float t1 = (hi[axis] - o[axis]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        tNear = std::max(tNear, t0);
        tFar = std::min(tFar, t1);
        // The box is hit only while the spans of the axes overlap: 3.3 to 6.7 on x and 6.25 to 7.5
        // on y leave 6.25 to 6.7, a hit at 6.25, but a maxDistance of 6 makes it a miss.
        if (tNear > tFar) return false;
    }
    distance = tNear;
    return true;
}

} // namespace

void Physics::Register(BoxCollider* collider)
{
    // A second entry for the same collider would make RaycastAll report it twice.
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
    const GameObject& obj = collider.gameObject();
    if (!collider.enabled || obj.IsDestroyed() || obj.IsPendingDestroy() || !obj.activeInHierarchy()) return false;
    if ((LayerBit(obj.layer) & layerMask) == 0) return false;
    float distance = 0;
    if (!IntersectBox(collider.worldBounds(), origin, unitDirection, maxDistance, distance)) return false;
    // Written only once all tests have passed, and in full, so callers can reuse one candidate for
    // the whole loop.
    hit.object = &collider.gameObject();
    hit.collider = const_cast<BoxCollider*>(&collider);
    hit.point = origin + unitDirection * distance;
    hit.distance = distance;
    return true;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit) const
{
    const Vec3 dir = Normalized(direction);
    // The negated comparison also turns away a NaN distance; zero is allowed and reaches boxes
    // that contain the origin.
    if (dir == Vec3{} || !(maxDistance >= 0)) return false;
    bool found = false;
    RaycastHit candidate;
    for (const BoxCollider* c : colliders_) {
        if (!Cast(*c, origin, dir, maxDistance, layerMask, candidate)) continue;
        // The strict comparison keeps the collider registered first on a tie, and hit stays
        // untouched when nothing is struck.
        if (!found || candidate.distance < hit.distance) hit = candidate;
        found = true;
    }
    return found;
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
