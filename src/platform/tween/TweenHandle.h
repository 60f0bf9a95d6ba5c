// A reference to a running tween that game code may keep: it compares absent once the tween has
// completed or been killed (or the service is gone), so Kill through it is always safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/Ref.h"

namespace tf {

class Tween;
class TweenEngine;

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(std::nullptr_t) {}
    // Implicit so a factory's chained Tween& can be stored directly.
    TweenHandle(const Tween& tween);

    // The tween while it is active; nullptr once it has completed or been killed.
    Tween* get() const;
    Tween* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Both are no-ops on an absent handle.
    void Kill(bool complete = false) const;
    bool IsActive() const { return get() != nullptr; }
    bool IsPlaying() const;
    void reset() { *this = TweenHandle(); }

    friend bool operator==(const TweenHandle& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) { return a.get() == b.get(); }

private:
    // The service's life token keeps a handle that outlives the engine from dangling.
    std::shared_ptr<LifeToken> serviceLife_;
    TweenEngine* service_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint64_t id_ = 0;
};

} // namespace tf
