#include "feel/HapticController.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"

namespace tenfold {

HapticController& HapticController::Instance()
{
    if (HapticController* live = tf::Locator<HapticController>::Find()) return *live;
    tf::Engine& engine = tf::Engine::Current();
    // One made inside a scene's construction may not have had its creation step yet.
    HapticController* controller = engine.FindObjectOfType<HapticController>();
    if (!controller) controller = engine.CreateObject(kObjectName)->AddComponent<HapticController>();
    // Still unrecorded when its creation step waits for the end of a construction.
    if (tf::Locator<HapticController>::Find() != controller) {
        controller->HapticOn = engine.saveStore().GetBool(kHapticKey, true);
        controller->Adopt();
    }
    return *controller;
}

void HapticController::OnCreate()
{
    // Already taken on by Instance() before its creation step came round.
    if (tf::Locator<HapticController>::Find() == this) return;
    HapticOn = engine().saveStore().GetBool(kHapticKey, true);
    if (tf::Locator<HapticController>::Has()) {
        tf::Destroy(&gameObject());
        return;
    }
    Adopt();
}

void HapticController::Adopt()
{
    tf::Locator<HapticController>::Replace(this);
    engine().DontDestroyOnLoad(&gameObject());
}

void HapticController::HapticForType(tf::HapticKind kind)
{
    if (!HapticOn) return;
    tf::GameLog().Info(std::string(HapticOn ? "True" : "False") + "Haptic " + tf::HapticName(kind));
    engine().haptics().Play(kind);
}

} // namespace tenfold
