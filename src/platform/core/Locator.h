// The one way to reach a scene-wide service by its type: the live instance that registered
// itself, held by a reference so that a destroyed one counts as absent. Find() answers null when
// none is live; a service that may be made on first use says so with FindOrMake.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/core/Ref.h"

namespace tf {

// The services of a world that runs beside the game's own (the hint search plays shots in an
// engine of its own): while a Scope is open on this thread, every locator reaches the realm's
// instances, so that neither world finds the other's dealer or sound.
class LocatorRealm {
public:
    class Scope {
    public:
        explicit Scope(LocatorRealm& realm) : before_(open_) { open_ = &realm; }
        ~Scope() { open_ = before_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LocatorRealm* before_;
    };

    static LocatorRealm* Open() { return open_; }

    template <class T>
    Ref<T>& Slot(const void* key)
    {
        std::shared_ptr<void>& slot = slots_[key];
        if (!slot) slot = std::make_shared<Ref<T>>();
        return *static_cast<Ref<T>*>(slot.get());
    }

private:
    static inline thread_local LocatorRealm* open_ = nullptr;
    std::unordered_map<const void*, std::shared_ptr<void>> slots_;
};

template <class T>
class Locator {
public:
    static T* Find() { return Live().get(); }
    static bool Has() { return static_cast<bool>(Live()); }
    // Records `service` unless another is live; true when `service` is the live one afterwards.
    static bool Provide(T* service)
    {
        Ref<T>& live = Live();
        if (!live) live = Ref<T>(service);
        return live.get() == service;
    }
    // Records `service` whatever was live before.
    static void Replace(T* service) { Live() = Ref<T>(service); }
    // The live one, or the one `make()` returns (recorded by it or here).
    template <class Make>
    static T& FindOrMake(Make&& make)
    {
        if (T* live = Live().get()) return *live;
        T* made = make();
        Ref<T>& live = Live();
        if (!live) live = Ref<T>(made);
        return *made;
    }

private:
    static Ref<T>& Live()
    {
        LocatorRealm* realm = LocatorRealm::Open();
        return realm ? realm->Slot<T>(&live_) : live_;
    }
    static inline Ref<T> live_;
};

} // namespace tf
