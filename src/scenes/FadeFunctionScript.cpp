#include "scenes/FadeFunctionScript.h"

#include "platform/core/Engine.h"
#include "platform/services/Log.h"
#include "scenes/SceneContoller.h"

namespace tenfold {

void FadeFunctionScript::LoadImmediate()
{
    SceneContoller* controller = SceneContoller::Instance();
    if (!controller) {
        tf::GameLog().Error("FadeFunctionScript: no SceneContoller to load for");
        return;
    }
    engine().LoadScene(controller->GetSceneToLoad());
    // This object lives with the controller, so the wait outlasts the scene it replaced.
    StartRoutine(UncoverAfterLoad());
}

tf::Routine FadeFunctionScript::UncoverAfterLoad()
{
    co_await tf::Seconds(kUncoverDelay);
    SceneContoller* controller = SceneContoller::Instance();
    if (!controller) co_return;
    controller->FadeEnd();
    controller->isLoaded = false;
}

} // namespace tenfold
