// A box in its object's local space that ray casts can hit; it joins the engine's physics
// when created and leaves when destroyed.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace tf {

struct Bounds {
    Vec3 min{};
    Vec3 max{};
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
};

class BoxCollider : public Component {
public:
    BoxCollider() = default;
    BoxCollider(Vec3 boxCenter, Vec3 boxSize) : center(boxCenter), size(boxSize) {}

    // The box, in local space. Set it before the collider is made: a ray kept by a KeptRay notices
    // the box's moves (its object's transform), not a change of these.
    Vec3 center{};
    Vec3 size = Vec3::One();

    void OnCreate() override;
    void OnDestroyed() override;
    void OnEnable() override;
    void OnDisable() override;

    // The world-space axis-aligned box around the eight transformed corners: a rotated object
    // gets the box that encloses it, not a tight one.
    // Kept until the object moves or the box changes: every ray asks for it, so the kept case is
    // inline.
    Bounds worldBounds() const
    {
        const std::uint64_t version = transform().worldVersion();
        if (boundsValid_ && version == boundsFor_ && center == boundsCenter_ && size == boundsSize_) return bounds_;
        return ComputeBounds(version);
    }

private:
    Bounds ComputeBounds(std::uint64_t version) const;

    mutable std::uint64_t boundsFor_ = 0; // the transform's world version
    mutable Vec3 boundsCenter_{};
    mutable Vec3 boundsSize_{};
    mutable Bounds bounds_{};
    mutable bool boundsValid_ = false;
};

} // namespace tf
