/*
 * Takes a scene request, plays the overlay's covering animation and keeps the index for whoever
 * loads the scene once the screen is covered. LoadScene sets isLoaded to turn away further
 * requests, and FadeEnd starts the uncovering. Only without an animator does LoadScene load the
 * scene itself, and EndAfter then clears the flag.
 */
#include "scenes/SceneContoller.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Animator.h"
#include "platform/services/Log.h"

namespace tenfold {

void SceneContoller::OnCreate()
{
    if (!tf::Locator<SceneContoller>::Has())
        tf::Locator<SceneContoller>::Replace(this);
    else if (tf::Locator<SceneContoller>::Find() != this)
        tf::Destroy(&gameObject());
    engine().DontDestroyOnLoad(&gameObject());
}

void SceneContoller::LoadScene(int index)
{
    if (isLoaded) return;
    isLoaded = true;
    sceneToLoad_Internal = index;
    if (!TransitionAnimator) {
        // Without an overlay nothing would ever report the screen covered: load, and let the
        // next request through once it has happened.
        tf::GameLog().Error("SceneContoller: no transition animator; loading scene " + std::to_string(index) +
                            " without a transition");
        engine().LoadScene(index);
        StartRoutine(EndAfter(0));
        return;
    }
    Cover();
}

void SceneContoller::Cover()
{
    tf::Animator* animator = TransitionAnimator.get();
    if (!animator) return;
    animator->SetTrigger(kStartTrigger);
    tf::Transform& t = animator->transform();
    if (t.childCount() > 0) t.GetChild(0)->gameObject().SetActive(true);
}

void SceneContoller::FadeEnd()
{
    if (TransitionAnimator) TransitionAnimator->SetTrigger(kEndTrigger);
}

// Loads nothing, despite its name: it records the index and starts the uncovering 0.1 s later.
void SceneContoller::LoadsceneWithDelay(int index)
{
    sceneToLoad_Internal = index;
    StartRoutine(EndAfter(0.1));
}

tf::Routine SceneContoller::EndAfter(double seconds)
{
    // With an overlay, isLoaded is left set here, since the uncovering is still to play.
    co_await tf::Seconds(seconds);
    if (TransitionAnimator)
        FadeEnd();
    else
        isLoaded = false;
}

void SceneContoller::ReloadLevel()
{
    // Goes by the active scene's name, so sceneToLoad_Internal keeps its earlier value.
    engine().LoadScene(engine().activeSceneName());
    Cover();
}

} // namespace tenfold
