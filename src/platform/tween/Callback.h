// A callable kept inside the object that holds it: the tween service's callbacks. They are set by
// the hundred while coins fly, and std::function keeps only a trivially copyable target of two
// words inline, so nearly every one of them (a lambda holding a Ref, a shared_ptr or another
// callback) cost a heap block. A target too large for the buffer still goes to the heap.
// Move-only; an empty std::function (or a null pointer) given to it leaves it empty.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace tf {

template <class Signature>
class Callback;

template <class R, class... Args>
class Callback<R(Args...)> {
public:
    // Room for what a coin's landing captures: the coin, its stacks, its group and a callback.
    static constexpr std::size_t kInline = 96;

    Callback() noexcept = default;
    Callback(std::nullptr_t) noexcept {}
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Callback> && std::is_invocable_r_v<R, D&, Args...>>>
    Callback(F&& f)
    {
        if constexpr (std::is_constructible_v<bool, const D&>)
            if (!static_cast<bool>(f)) return;
        if constexpr (sizeof(D) <= kInline && alignof(D) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<D>) {
            ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
            ops_ = &kInlineOps<D>;
        } else {
            *reinterpret_cast<D**>(buffer_) = new D(std::forward<F>(f));
            ops_ = &kHeapOps<D>;
        }
    }
    Callback(Callback&& o) noexcept { Take(o); }
    Callback& operator=(Callback&& o) noexcept
    {
        if (this != &o) {
            Reset();
            Take(o);
        }
        return *this;
    }
    Callback& operator=(std::nullptr_t) noexcept
    {
        Reset();
        return *this;
    }
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    ~Callback() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    R operator()(Args... args) const { return ops_->call(buffer_, std::forward<Args>(args)...); }

private:
    struct Ops {
        R (*call)(void* buffer, Args&&... args);
        void (*move)(void* from, void* to) noexcept;
        void (*destroy)(void* buffer) noexcept;
    };

    template <class D>
    static D& Inline(void* b)
    {
        return *std::launder(reinterpret_cast<D*>(b));
    }
    template <class D>
    static constexpr Ops kInlineOps{
        [](void* b, Args&&... args) -> R { return Inline<D>(b)(std::forward<Args>(args)...); },
        [](void* from, void* to) noexcept {
            ::new (to) D(std::move(Inline<D>(from)));
            Inline<D>(from).~D();
        },
        [](void* b) noexcept { Inline<D>(b).~D(); },
    };
    template <class D>
    static constexpr Ops kHeapOps{
        [](void* b, Args&&... args) -> R { return (**reinterpret_cast<D**>(b))(std::forward<Args>(args)...); },
        [](void* from, void* to) noexcept { *reinterpret_cast<D**>(to) = *reinterpret_cast<D**>(from); },
        [](void* b) noexcept { delete *reinterpret_cast<D**>(b); },
    };

    void Take(Callback& o) noexcept
    {
        if (!o.ops_) return;
        o.ops_->move(o.buffer_, buffer_);
        ops_ = o.ops_;
        o.ops_ = nullptr;
    }
    void Reset() noexcept
    {
        if (!ops_) return;
        const Ops* ops = ops_;
        ops_ = nullptr;
        ops->destroy(buffer_);
    }

    const Ops* ops_ = nullptr;
    alignas(std::max_align_t) mutable unsigned char buffer_[kInline];
};

} // namespace tf
