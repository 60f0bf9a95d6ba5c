// A named object in a scene: an active flag, a layer, a transform and its components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace tf {

class BoxCollider;
class Engine;

// Counts changes to what a ray cast can meet: colliders made or gone, shown or hidden, moved,
// marked for destruction, or their objects put on another layer. A cast's answer kept at one count
// holds while the count stays the same (Physics::Raycast with a KeptRay). One per thread, as each
// thread runs its own engine.
class ColliderMarks {
public:
    static std::uint64_t Count() { return count_; }
    static void Note() { ++count_; }

private:
    static inline thread_local std::uint64_t count_ = 0;
};

// An object's physics layer: reads as the number; a change is one for ray casts.
class Layer {
public:
    Layer(int layer = 0) : layer_(layer) {}
    Layer(const Layer& o) : layer_(o.layer_) {}
    Layer& operator=(const Layer& o) { return *this = o.layer_; }
    Layer& operator=(int layer)
    {
        if (layer != layer_) {
            layer_ = layer;
            ColliderMarks::Note();
        }
        return *this;
    }
    operator int() const { return layer_; }

private:
    int layer_;
};

class GameObject {
public:
    GameObject(Engine& engine, std::string objectName);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    Layer layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return engine_; }

    bool activeSelf() const { return activeSelf_; }
    // Cached: it is asked for every component every frame.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // True once the object has been destroyed (at the end of the frame it was marked in).
    bool IsDestroyed() const { return !life_->alive; }
    bool IsPendingDestroy() const { return pendingDestroy_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args)
    {
        auto comp = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = comp.get();
        Attach(std::move(comp));
        return raw;
    }

    // Remembers each answer per type (components are only ever added), since a cast that misses
    // compares type names and the game asks the same questions every frame.
    template <class T>
    T* GetComponent() const
    {
        const void* key = &typeid(T);
        for (const auto& [k, found] : lookups_)
            if (k == key) return static_cast<T*>(found);
        T* found = nullptr;
        for (const auto& c : components_)
            if ((found = dynamic_cast<T*>(c.get())) != nullptr) break;
        lookups_.emplace_back(key, static_cast<void*>(found));
        return found;
    }

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const
    {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::shared_ptr<LifeToken>& life() const { return life_; }

    // Survives scene loads; only meaningful on a root object.
    bool dontDestroyOnLoad = false;

private:
    friend class BoxCollider;
    friend class Engine;
    friend class Transform;
    void Attach(std::unique_ptr<Component> comp);
    void PropagateActiveChange(bool wasActive);
    void RefreshActiveInHierarchy();

    Engine& engine_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<LifeToken> life_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    mutable std::vector<std::pair<const void*, void*>> lookups_;
    bool pendingDestroy_ = false;
    int colliders_ = 0;        // while one sits on it, its moves and its marking for destruction are noted
    std::uint64_t serial_ = 0; // creation order: the engine's object list is kept in it
};

} // namespace tf