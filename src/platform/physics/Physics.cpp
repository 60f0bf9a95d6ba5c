/*
 * Answers ray casts by testing the ray against the world box of each registered collider that is
 * in the mask and reachable. A cast normalizes the direction, prepares the ray once, then takes
 * the nearest hit or collects them all. The cast with a KeptRay also works out how far the origin
 * may shift before a box's test could change, and while the collider marks and the ray's other
 * values stay the same, it answers from that record without visiting the list.
 */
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

    // Expects a unit direction, so that the distances it yields are world lengths. An axis whose
    // component is below 1e-12 counts as not moved on: its inverse is set to 0 and never read,
    // since Hits branches on parallel first.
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
        // Starting at 0 gives a ray that begins inside a box the distance 0 and drops boxes behind
        // it. From x = 0 towards +x, a box over 2..4 gives 2, while one over -4..-2 pulls tFar
        // down to -2, below tNear, and misses.
        float tNear = 0;
        float tFar = maxDistance;
        for (int axis = 0; axis < 3; ++axis) {
            if (parallel[axis]) {
                if (o[axis] < lo[axis] || o[axis] > hi[axis]) return false;
                continue;
            }
            float t0 = (lo[axis] - o[axis]) * inv[axis];
            float t1 = (hi[axis] - o[axis]) * inv[axis];
            // A negative direction meets the high face first, so the two are put in order.
            if (t0 > t1) std::swap(t0, t1);
            tNear = std::max(tNear, t0);
            tFar = std::min(tFar, t1);
            // Strictly greater, so a ray that only touches a face or an edge still hits.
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
    ColliderMarks::Note();
    // A null or a second registration adds nothing. Appending keeps the order of creation, which
    // settles ties between equal distances.
    if (collider && std::find(colliders_.begin(), colliders_.end(), collider) == colliders_.end())
        colliders_.push_back(collider);
}

void Physics::Unregister(BoxCollider* collider)
{
    ColliderMarks::Note();
    // The others keep their order, and a collider that is not in the list changes nothing.
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), collider), colliders_.end());
}

bool Physics::Cast(const BoxCollider& collider, Vec3 origin, Vec3 unitDirection, float maxDistance, int layerMask,
                   RaycastHit& hit) const
{
    // A miss returns before hit is written, so the caller's record stays as it was.
    if (!Reachable(collider, layerMask)) return false;
    float distance = 0;
    if (!PreparedRay(origin, unitDirection, maxDistance).Hits(collider.worldBounds(), distance)) return false;
    hit.object = &collider.gameObject();
    hit.collider = const_cast<BoxCollider*>(&collider);
    hit.point = origin + unitDirection * distance;
    hit.distance = distance;
    return true;
}

namespace {

// The hit on the nearest collider a ray met, if it met one.
bool Found(const BoxCollider* nearest, Vec3 origin, Vec3 dir, float distance, RaycastHit& hit)
{
    if (!nearest) return false;
    hit.object = &nearest->gameObject();
    hit.collider = const_cast<BoxCollider*>(nearest);
    hit.point = origin + dir * distance;
    hit.distance = distance;
    return true;
}

} // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit) const
{
    const Vec3 dir = Normalized(direction);
    // Written as a negated comparison so that a NaN distance is refused along with negative ones;
    // zero and infinity pass.
    if (dir == Vec3{} || !(maxDistance >= 0)) return false;
    const PreparedRay ray(origin, dir, maxDistance);
    const BoxCollider* nearest = nullptr;
    float nearestDistance = 0;
    for (const BoxCollider* c : colliders_) {
        float distance = 0;
        if (!Reachable(*c, layerMask) || !ray.Hits(c->worldBounds(), distance)) continue;
        // Strictly nearer, so of two boxes at the same distance the one registered first wins.
        if (!nearest || distance < nearestDistance) {
            nearest = c;
            nearestDistance = distance;
        }
    }
    return Found(nearest, origin, dir, nearestDistance, hit);
}

namespace {

// Stricter than ==: 0 and -0 differ, and NaN matches nothing, so a ray holding one is cast anew
// each time.
bool SameFloat(float a, float b) { return a == b && std::signbit(a) == std::signbit(b); }
bool SameVec(Vec3 a, Vec3 b) { return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z); }
float Get(const Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
float& Get(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

} // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                      KeptRay& kept) const
{
    // The marks are compared before the kept collider is touched: Unregister notes a mark, so a
    // pointer to a collider that has left is not followed. Only the collider that was hit needs
    // its enabled flag read, since switching off one farther away leaves the nearest the same.
    if (kept.kept && kept.marks == ColliderMarks::Count() && SameVec(kept.direction, direction) &&
        SameFloat(kept.maxDistance, maxDistance) && kept.layerMask == layerMask &&
        (!kept.collider || kept.collider->enabled)) {
        bool within = true;
        for (int axis = 0; axis < 3 && within; ++axis) {
            const float o = Get(origin, axis);
            // On an axis the ray moves on, both ends of the span are the old origin, so comparing
            // with one is enough.
            within = kept.along[axis] ? o >= Get(kept.spanMin, axis) && o <= Get(kept.spanMax, axis)
                                      : SameFloat(o, Get(kept.spanMin, axis));
        }
        if (within) {
            if (!kept.collider) return false;
            hit.object = &kept.collider->gameObject();
            hit.collider = const_cast<BoxCollider*>(kept.collider);
            // The point follows the present origin; the distance holds, because a shift across the
            // ray does not alter where it enters the box.
            hit.point = origin + kept.unitDirection * kept.distance;
            hit.distance = kept.distance;
            return true;
        }
    }
    const Vec3 dir = Normalized(direction);
    // Cleared before the early return, so a refused ray leaves no older answer to be reused.
    kept.kept = false;
    if (dir == Vec3{} || !(maxDistance >= 0)) return false;
    const PreparedRay ray(origin, dir, maxDistance);

    // The cast, finding besides the nearest box the span of origins over which no box's test
    // changes: the tests along the axes the ray moves on do not depend on the origin's place along
    // the others, where each box's test is whether the origin lies within the box.
    ++kept.casts;
    // A NaN origin would make the span's comparisons meaningless, so its answer is given but not
    // kept.
    kept.kept = !std::isnan(origin.x) && !std::isnan(origin.y) && !std::isnan(origin.z);
    constexpr float inf = std::numeric_limits<float>::infinity();
    Vec3 spanMin = origin, spanMax = origin;
    // Axes the ray does not move on start unbounded and each box below narrows them; the others
    // stay pinned to the origin.
    for (int axis = 0; axis < 3; ++axis)
        if (ray.parallel[axis]) Get(spanMin, axis) = -inf, Get(spanMax, axis) = inf;
    const BoxCollider* nearest = nullptr;
    float nearestDistance = 0;
    for (const BoxCollider* c : colliders_) {
        if (!Reachable(*c, layerMask)) {
            // Switched off but in the mask: its switching on would go unnoticed.
            if (!c->enabled && (Physics::LayerBit(c->gameObject().layer) & layerMask) != 0) kept.kept = false;
            continue;
        }
        const Bounds box = c->worldBounds();
        // The copy has its origin set on the box's low face on the parallel axes, so those pass
        // and only the axes the ray moves on decide.
        PreparedRay along = ray;
        for (int axis = 0; axis < 3; ++axis)
            if (along.parallel[axis]) along.o[axis] = Get(box.min, axis); // the test along the others alone
        float distance = 0;
        // Missed along the ray's own axes: no shift on the parallel ones could make it hit, so the
        // span is not narrowed.
        if (!along.Hits(box, distance)) continue;
        int outside = -1;
        for (int axis = 0; axis < 3 && outside < 0; ++axis)
            if (ray.parallel[axis] && (ray.o[axis] < Get(box.min, axis) || ray.o[axis] > Get(box.max, axis)))
                outside = axis;
        if (outside >= 0) {
            // Missed: the span stays on its side of the box along the axis it lies outside.
            const float o = ray.o[outside];
            // Faces count as hits, so the span ends one float short of them. With a box over x
            // 2..4 and the origin at x = 1, spanMax becomes the largest float below 2; from x = 5,
            // spanMin becomes the smallest above 4. One outside axis is enough to keep the miss.
            if (o < Get(box.min, outside))
                Get(spanMax, outside) = std::min(Get(spanMax, outside), std::nextafter(Get(box.min, outside), -inf));
            else
                Get(spanMin, outside) = std::max(Get(spanMin, outside), std::nextafter(Get(box.max, outside), inf));
            continue;
        }
        for (int axis = 0; axis < 3; ++axis)
            if (ray.parallel[axis]) {
                // Every box that is hit narrows the span, not just the nearest. With the origin at
                // x = 2 and boxes over 0..4 and 1..6, it ends as 1..4, where both are still hit.
                Get(spanMin, axis) = std::max(Get(spanMin, axis), Get(box.min, axis));
                Get(spanMax, axis) = std::min(Get(spanMax, axis), Get(box.max, axis));
            }
        // The same tie rule as in the plain cast, so both give the same answer.
        if (!nearest || distance < nearestDistance) {
            nearest = c;
            nearestDistance = distance;
        }
    }
    // A cast that met nothing is recorded too, with a null collider, so repeated misses are also
    // answered from the keeper. When kept.kept was cleared above, these values are written but not
    // used.
    kept.marks = ColliderMarks::Count();
    kept.direction = direction;
    kept.unitDirection = dir;
    for (int axis = 0; axis < 3; ++axis) kept.along[axis] = ray.parallel[axis];
    kept.maxDistance = maxDistance;
    kept.layerMask = layerMask;
    kept.spanMin = spanMin;
    kept.spanMax = spanMax;
    kept.collider = nearest;
    kept.distance = nearestDistance;
    return Found(nearest, origin, dir, nearestDistance, hit);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) const
{
    std::vector<RaycastHit> hits;
    const Vec3 dir = Normalized(direction);
    if (dir == Vec3{} || !(maxDistance >= 0)) return hits;
    // One record serves all the colliders: a successful Cast overwrites each of its fields before
    // it is copied into the list.
    RaycastHit candidate;
    for (const BoxCollider* c : colliders_)
        if (Cast(*c, origin, dir, maxDistance, layerMask, candidate)) hits.push_back(candidate);
    // The sort must be stable, or hits at equal distances would lose their order of registration.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

} // namespace tf
