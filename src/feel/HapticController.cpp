#include "feel/HapticController.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"

namespace tenfold {

HapticController& HapticController::Instance()
{
    if (HapticController* live = instance.get()) return *live;
    tf::Engine& engine = tf::Engine::Current();
    // One made inside a scene's construction may not have had its creation step yet.
    HapticController* controller = engine.FindObjectOfType<HapticController>();
    if (!controller) controller = engine.CreateObject(kObjectName)->AddComponent<HapticController>();
    // Still unrecorded when its creation step waits for the end of a construction.
    if (instance.get() != controller) {
        controller->HapticOn = engine.saveStore().GetBool(kHapticKey, true);
        controller->Adopt();
    }
    return *controller;
}

void HapticController::OnCreate()
{
    // Already taken on by Instance() before its creation step came round.
    if (instance.get() == this) return;
    HapticOn = engine().saveStore().GetBool(kHapticKey, true);
    if (instance) {
        tf::Destroy(&gameObject());
        return;
    }
    Adopt();
}

void HapticController::Adopt()
{
    instance = tf::Ref<HapticController>(this);
    engine().DontDestroyOnLoad(&gameObject());
}

void HapticController::HapticForType(tf::HapticKind kind)
{
    if (!HapticOn) return;
    tf::GameLog().Info(std::string(HapticOn ? "True" : "False") + "Haptic " + tf::HapticName(kind));
    engine().haptics().Play(kind);
}

} // namespace tenfold
