#include "scenes/LevelLoader.h"

#include <cstdlib>
#include <cstring>

#include "config/AssetNames.h"
#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "scenes/FlowScenes.h"
#include "scenes/SceneContoller.h"

namespace tenfold {

namespace {

// -1 until decided: then 0 or 1.
int gDebugKeys = -1;

bool DebugKeysFromBuild()
{
#ifdef NDEBUG
    const char* env = std::getenv("TENFOLD_DEBUG_KEYS");
    return env && std::strcmp(env, "1") == 0;
#else
    return true;
#endif
}

} // namespace

void LevelLoader::OnCreate()
{
    if (instance && instance.get() != this) {
        tf::Destroy(&gameObject());
        return;
    }
    instance = tf::Ref<LevelLoader>(this);
    engine().DontDestroyOnLoad(&gameObject());
}

void LevelLoader::OnStart()
{
    // A second loader starts before its removal takes effect; only the first one routes.
    if (instance.get() != this) return;
    const bool tutorialDone = _onboardingStatus && _onboardingStatus->Get();
    const int levelNo = LevelNoInt ? LevelNoInt->Get() : kFirstLevelNo;
    if (tutorialDone && levelNo > 1) {
        LoadScene(kMapSceneIndex);
        return;
    }
    if (HomeStatusINT) HomeStatusINT->Set(2);
    LoadScene(kGameSceneIndex);
}

void LevelLoader::OnPause()
{
    if (HomeStatusINT) HomeStatusINT->Set(2);
}

void LevelLoader::OnResume()
{
    if (HomeStatusINT) HomeStatusINT->Set(2);
}

void LevelLoader::OnQuit()
{
    if (HomeStatusINT) HomeStatusINT->Set(2);
}

void LevelLoader::LoadMapScene() { LoadScene(kMapSceneIndex); }

void LevelLoader::LoadGameLevel() { LoadScene(kGameSceneIndex); }

void LevelLoader::ReloadCurrentScene() { LoadScene(engine().activeSceneIndex()); }

void LevelLoader::LoadScene(int no)
{
    if (SceneContoller* controller = SceneContoller::Instance()) {
        controller->LoadScene(no);
        return;
    }
    // Without the transition (a scene started on its own, in a tool) the load still happens.
    engine().LoadScene(no);
}

bool LevelLoader::DebugKeysEnabled()
{
    if (gDebugKeys < 0) gDebugKeys = DebugKeysFromBuild() ? 1 : 0;
    return gDebugKeys == 1;
}

void LevelLoader::SetDebugKeys(bool on) { gDebugKeys = on ? 1 : 0; }

} // namespace tenfold
