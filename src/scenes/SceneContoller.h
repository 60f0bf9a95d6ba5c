// Owns the screen transition: covers the screen, remembers which scene to load once it is covered,
// and refuses a second request while one is under way. One instance lives across scene loads.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Locator.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace tf {
class Animator;
}

namespace tenfold {

class FadeFunctionScript;

class SceneContoller : public tf::Component {
public:
    // The overlay's animation triggers: cover the screen, uncover it.
    static constexpr const char* kStartTrigger = "Start";
    static constexpr const char* kEndTrigger = "End";

    // The one live controller, or null.
    static SceneContoller* Instance() { return tf::Locator<SceneContoller>::Find(); }

    // The overlay's animation; its transform's first child is the overlay object.
    tf::Ref<tf::Animator> TransitionAnimator;

private:
    int sceneToLoad_Internal = 0;

public:
    // A transition is under way: from the request until 0.15 s after the new scene has loaded.
    bool isLoaded = false;
    tf::Ref<::tenfold::FadeFunctionScript> FadeFunctionScript;

    void OnCreate() override;

    void LoadScene(int index);
    void FadeEnd();
    int GetSceneToLoad() const { return sceneToLoad_Internal; }
    void LoadsceneWithDelay(int index);
    void ReloadLevel();

private:
    void Cover();
    tf::Routine EndAfter(double seconds);
};

} // namespace tenfold
