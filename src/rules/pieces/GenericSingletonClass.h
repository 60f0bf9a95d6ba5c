// Base of a scene component that has one instance per scene: found in the scene, or made on an
// object of its own, the first time someone asks for it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace tenfold {

// T names the object made for it through a static `SingletonName()`.
template <class T>
class GenericSingletonClass : public tf::Component {
public:
    bool isDontDestryOnLoad = false;

    static T* Instance()
    {
        if (T* recorded = instance.get()) return recorded;
        tf::Engine& engine = tf::Engine::Current();
        T* found = engine.FindObjectOfType<T>();
        if (!found) found = engine.CreateWithComponent<T>(T::SingletonName());
        instance = tf::Ref<T>(found);
        return found;
    }

    void OnStart() override
    {
        if (instance) return;
        instance = tf::Ref<T>(static_cast<T*>(this));
        if (isDontDestryOnLoad) engine().DontDestroyOnLoad(&gameObject());
    }

protected:
    // A reference, so an instance whose scene has gone counts as absent.
    static inline tf::Ref<T> instance;
};

} // namespace tenfold
