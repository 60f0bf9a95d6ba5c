/*
 * Keeps the links between parents and children and turns local position, rotation and scale into
 * world values on demand. A setter only marks the transform and its subtree dirty; the matrix is
 * worked out at the next read, which brings the ancestors up to date first. Re-parenting uses the
 * same setters, then refreshes the active state and tells the watcher.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"

namespace tf {

const Mat4& Transform::ComputeWorld() const
{
    world_ = parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
    worldDirty_ = false;
    // The inverse is only flagged stale here, so a transform nobody asks for an inverse never pays
    // for one.
    inverseValid_ = false;
    ++worldVersion_;
    return world_;
}

const Mat4& Transform::WorldToLocal() const
{
    // Must come before the flag test: bringing a dirty matrix up to date clears inverseValid_.
    const Mat4& world = LocalToWorld();
    if (!inverseValid_) {
        worldInverse_ = world.Inverse();
        inverseValid_ = true;
    }
    return worldInverse_;
}

void Transform::MarkWorldDirty()
{
    // Several moves between two reads of the matrix thus walk the subtree once and count as one
    // change.
    if (worldDirty_) return;
    worldDirty_ = true;
    ++changes_;
    // A clean collider's box was read by a cast (or never): moving it is a change for kept rays.
    if (owner_.colliders_ > 0) ColliderMarks::Note();
    for (Transform* c : children_) c->MarkWorldDirty();
}

void Transform::NoteMoved()
{
    if (TransformWatcher* w = watcher()) w->Moved(*this);
}

Vec3 Transform::position() const
{
    // The parent's matrix is enough, so reading a position leaves this transform's own matrix
    // dirty.
    return parent_ ? parent_->LocalToWorld().TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world)
{
    localPosition_ = parent_ ? parent_->WorldToLocal().TransformPoint(world) : world;
    MarkWorldDirty();
    if (watched_) NoteMoved();
}

Vec3 Transform::eulerAngles() const { return parent_ ? parent_->eulerAngles() + localEuler_ : localEuler_; }

void Transform::SetEulerAngles(Vec3 world)
{
    // Undoes the sum in eulerAngles(): a world yaw of 90 under a parent at 30 is stored as 60.
    localEuler_ = parent_ ? world - parent_->eulerAngles() : world;
    MarkWorldDirty();
}

Vec3 Transform::lossyScale() const { return parent_ ? Scale(parent_->lossyScale(), localScale_) : localScale_; }

void Transform::SetParent(Transform* newParent, bool keepWorld)
{
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return; // would make a cycle
    const bool wasActive = owner_.activeInHierarchy();
    // World values are read while the old parent is still linked, since they are worked out
    // through it.
    const Vec3 worldPos = position();
    const Vec3 worldEuler = eulerAngles();
    const Vec3 worldScale = lossyScale();
    Transform* const oldParent = parent_;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    if (parent_) {
        // Room for a few children at once: a stack's coin anchor takes them one by one.
        std::vector<Transform*>& kids = parent_->children_;
        if (kids.size() == kids.capacity()) kids.reserve(std::max<size_t>(8, 2 * kids.size()));
        kids.push_back(this);
    }
    worldDirty_ = false; // force the walk: the new parent's descendants need not be dirty
    MarkWorldDirty();
    if (keepWorld) {
        SetPosition(worldPos);
        SetEulerAngles(worldEuler);
        if (parent_) {
            const Vec3 ps = parent_->lossyScale();
            // World scale 2 under a parent scaled 4 becomes 0.5; an axis the parent flattens to 0
            // gets 0 instead of a division by zero.
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localScale_ = worldScale;
        }
        MarkWorldDirty();
    }
    // Moving between hidden and visible parents shows or hides the object, as SetActive would.
    owner_.RefreshActiveInHierarchy();
    if (!owner_.IsDestroyed()) owner_.PropagateActiveChange(wasActive);
    if (TransformWatcher* w = watcher()) w->ParentChanged(*this, oldParent);
}

Transform* Transform::Find(const std::string& childName) const
{
    for (Transform* c : children_)
        if (c->owner_.name == childName) return c;
    return nullptr;
}

Transform* Transform::root()
{
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const
{
    // Starts at this transform, so it counts as its own child and SetParent refuses to parent it
    // to itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

} // namespace tf
