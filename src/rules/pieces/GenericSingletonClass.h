// Base of a scene component that has one instance per scene: found in the scene, or made on an
// object of its own, the first time someone asks for it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Locator.h"
#include "platform/core/Ref.h"

namespace tenfold {

// T names the object made for it through a static `SingletonName()`.
template <class T>
class GenericSingletonClass : public tf::Component {
public:
    bool isDontDestryOnLoad = false;

    static T* Instance()
    {
        return &tf::Locator<T>::FindOrMake([] {
            tf::Engine& engine = tf::Engine::Current();
            T* found = engine.FindObjectOfType<T>();
            return found ? found : engine.CreateWithComponent<T>(T::SingletonName());
        });
    }

    void OnStart() override
    {
        if (tf::Locator<T>::Has()) return;
        tf::Locator<T>::Replace(static_cast<T*>(this));
        if (isDontDestryOnLoad) engine().DontDestroyOnLoad(&gameObject());
    }
};

} // namespace tenfold
