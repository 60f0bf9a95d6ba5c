// Position, rotation and scale of an object relative to its parent, and the object tree.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace tf {

class GameObject;
class Transform;

// Hears the changes to the object tree that a layout of interface elements depends on, so that
// the layout can keep dirty marks instead of looking at every element every frame. One for the
// process, installed by the interface layer; it keeps its own marks per thread.
class TransformWatcher {
public:
    virtual ~TransformWatcher() = default;
    // The local position of a watched transform changed.
    virtual void Moved(Transform& t) = 0;
    // `t` left `oldParent` (null when it had none) for its current parent.
    virtual void ParentChanged(Transform& t, Transform* oldParent) = 0;
    // The object was shown or hidden.
    virtual void ActiveChanged(GameObject& obj) = 0;
    // The object is marked to go at the end of the frame: its parent's children changed now.
    virtual void Destroying(GameObject& obj) = 0;
};

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Vec3 localEulerAngles() const { return localEuler_; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p)
    {
        if (p == localPosition_) return; // a still object stays still for the screen
        localPosition_ = p;
        MarkWorldDirty();
        if (watched_) NoteMoved();
    }
    void SetLocalEulerAngles(Vec3 e)
    {
        if (e == localEuler_) return; // a still object stays still for the screen
        localEuler_ = e;
        MarkWorldDirty();
    }
    void SetLocalScale(Vec3 s)
    {
        if (s == localScale_) return; // a still object stays still for the screen
        localScale_ = s;
        MarkWorldDirty();
    }

    Vec3 position() const;
    void SetPosition(Vec3 world);
    // World rotation as Euler angles; exact when parents rotate about one axis, as the game's do.
    Vec3 eulerAngles() const;
    void SetEulerAngles(Vec3 world);
    Vec3 lossyScale() const;

    Mat4 LocalMatrix() const { return Mat4::TRS(localPosition_, localEuler_, localScale_); }
    // Cached until this transform or an ancestor changes; the cached case is inline, since ray
    // casts and world positions ask many times a frame.
    const Mat4& LocalToWorld() const { return worldDirty_ ? ComputeWorld() : world_; }
    // Cached with the world matrix: children placed in world space ask for their parent's.
    const Mat4& WorldToLocal() const;
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().TransformPoint(world); }
    // Changes each time the world matrix is worked out again: what is derived from the matrix
    // (a collider's world box) is kept while it stays the same.
    std::uint64_t worldVersion() const
    {
        LocalToWorld();
        return worldVersion_;
    }
    Vec3 forward() const { return Normalized(LocalToWorld().TransformVector(Vec3::Forward())); }

    Transform* parent() const { return parent_; }
    // Re-parenting keeps the world position, rotation and scale unless told otherwise.
    void SetParent(Transform* newParent, bool keepWorld = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    Transform* Find(const std::string& childName) const;
    Transform* root();
    bool IsChildOf(const Transform* ancestor) const;

    // Counts transforms that changed after their world matrix was last worked out, across the
    // process: a host that finds it unchanged since its last drawn frame knows nothing moved.
    static std::uint64_t changeCount() { return changes_; }
    // For changes to what is drawn that move no transform: objects made, shown, hidden or gone.
    static void NoteChange() { ++changes_; }

    static void SetWatcher(TransformWatcher* w) { watcher_.store(w, std::memory_order_relaxed); }
    static TransformWatcher* watcher() { return watcher_.load(std::memory_order_relaxed); }
    // A watched transform tells the watcher when its own local position changes (an interface
    // element's rect keeps that position in step with its anchors).
    void Watch() { watched_ = true; }
    bool watched() const { return watched_; }

private:
    friend class GameObject;
    // A dirty transform's descendants are dirty too: a clean one has clean ancestors, because
    // computing it cleans them first.
    void MarkWorldDirty();
    void NoteMoved();
    const Mat4& ComputeWorld() const;
    static inline std::uint64_t changes_ = 0;
    static inline std::atomic<TransformWatcher*> watcher_{nullptr};
    mutable Mat4 world_;
    mutable Mat4 worldInverse_;
    mutable std::uint64_t worldVersion_ = 0;
    mutable bool worldDirty_ = true;
    mutable bool inverseValid_ = false;
    bool watched_ = false;
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_ = Vec3::One();
};

} // namespace tf
