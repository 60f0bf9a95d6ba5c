// Position, rotation and scale of an object relative to its parent, and the object tree.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace tf {

class GameObject;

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
    // Cached until this transform or an ancestor changes.
    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().TransformPoint(world); }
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

private:
    friend class GameObject;
    // A dirty transform's descendants are dirty too: a clean one has clean ancestors, because
    // computing it cleans them first.
    void MarkWorldDirty();
    static inline std::uint64_t changes_ = 0;
    mutable Mat4 world_;
    mutable bool worldDirty_ = true;
    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_ = Vec3::One();
};

} // namespace tf
