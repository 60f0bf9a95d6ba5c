// A reference to an object or component that may outlive it: once the object is destroyed
// the reference compares as absent instead of dangling.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace tf {

class GameObject;
class Component;

struct LifeToken {
    bool alive = true;
};

namespace detail {
std::shared_ptr<LifeToken> LifeOf(const GameObject* obj);
std::shared_ptr<LifeToken> LifeOf(const Component* comp);
} // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p)
    {
        if (p) life_ = detail::LifeOf(p);
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.get()), life_(o.get() ? o.life() : nullptr)
    {
    }

    T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    const std::shared_ptr<LifeToken>& life() const { return life_; }
    // The address it was made with, alive or not: for telling references apart, never to use.
    const void* address() const { return ptr_; }
    void reset()
    {
        ptr_ = nullptr;
        life_.reset();
    }

    template <class U>
    Ref<U> As() const
    {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

} // namespace tf
