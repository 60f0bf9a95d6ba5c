// The one way to reach a scene-wide service by its type: the live instance that registered
// itself, held by a reference so that a destroyed one counts as absent. Find() answers null when
// none is live; a service that may be made on first use says so with FindOrMake.
#pragma once

#include "platform/core/Ref.h"

namespace tf {

template <class T>
class Locator {
public:
    static T* Find() { return live_.get(); }
    static bool Has() { return static_cast<bool>(live_); }
    // Records `service` unless another is live; true when `service` is the live one afterwards.
    static bool Provide(T* service)
    {
        if (!live_) live_ = Ref<T>(service);
        return live_.get() == service;
    }
    // Records `service` whatever was live before.
    static void Replace(T* service) { live_ = Ref<T>(service); }
    // The live one, or the one `make()` returns (recorded by it or here).
    template <class Make>
    static T& FindOrMake(Make&& make)
    {
        if (T* live = live_.get()) return *live;
        T* made = make();
        if (!live_) live_ = Ref<T>(made);
        return *made;
    }

private:
    static inline Ref<T> live_;
};

} // namespace tf
