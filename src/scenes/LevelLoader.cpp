/*
 * Decides which scene the player sees first and passes later scene changes on to the scene
 * controller. At start it tries the stored level in progress, then the map, and otherwise opens
 * the game scene. It reads the level number and tutorial flag from shared values, so the save
 * manager must have loaded them by then.
 */
#include "scenes/LevelLoader.h"

#include "config/AssetNames.h"
#include "config/DailyLevel.h"
#include "config/DebugKeys.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "rules/board/GridManager.h"
#include "save/BoardItemSaveData.h"
#include "scenes/FlowScenes.h"
#include "scenes/SceneContoller.h"

namespace tenfold {

void LevelLoader::OnCreate()
{
    if (tf::Locator<LevelLoader>::Has() && tf::Locator<LevelLoader>::Find() != this) {
        tf::Destroy(&gameObject());
        return;
    }
    tf::Locator<LevelLoader>::Replace(this);
    engine().DontDestroyOnLoad(&gameObject());
}

void LevelLoader::OnStart()
{
    // A second loader starts before its removal takes effect; only the first one routes.
    if (tf::Locator<LevelLoader>::Find() != this) return;
    // A missing flag counts as a tutorial not done, which leads to the game scene whatever the
    // level number.
    const bool tutorialDone = _onboardingStatus && _onboardingStatus->Get();
    const int levelNo = LevelNoInt ? LevelNoInt->Get() : kFirstLevelNo;
    if (tutorialDone && ContinueStoredLevel(levelNo)) return;
    // Level 1 skips the map even when the tutorial is done.
    if (tutorialDone && levelNo > 1) {
        LoadScene(kMapSceneIndex);
        return;
    }
    if (HomeStatusINT) HomeStatusINT->Set(2);
    LoadScene(kGameSceneIndex);
}

bool LevelLoader::ContinueStoredLevel(int levelNo)
{
    BoardItemSaveData record(BoardItemSaveData::kDefaultSaveName);
    const std::optional<LevelState> level = record.TakeStoredLevel();
    if (!level) return false;
    // A record of another level than the saved one (a second game on the save moved on) is
    // not this player's level in progress.
    if (!level->replay && level->daily == 0 && level->level != levelNo) {
        record.ClearLevel();
        return false;
    }
    std::string problem;
    // The state is queued before the game scene is loaded. If it is refused, the record is cleared
    // so the next start does not meet it again, and OnStart goes on to its usual choice.
    if (!GridManager::QueueRestore(*level, problem)) {
        tf::GameLog().Error("LevelLoader: the level in progress cannot be continued (" + problem +
                            "); it starts afresh");
        record.ClearLevel();
        return false;
    }
    // Both values are set each time, with 0 for the kind that does not apply, so nothing from an
    // earlier level remains.
    tf::AssetRegistry::Int(kReplayLevelAsset, 0).Set(level->replay ? level->level : 0);
    tf::AssetRegistry::Int(kDailyDateAsset, 0).Set(level->daily);
    if (HomeStatusINT) HomeStatusINT->Set(2);
    LoadScene(kGameSceneIndex);
    return true;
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
    // The controller covers the screen before it loads, so through it the scene change comes later
    // than this call.
    if (SceneContoller* controller = SceneContoller::Instance()) {
        controller->LoadScene(no);
        return;
    }
    // Without the transition (a scene started on its own, in a tool) the load still happens.
    engine().LoadScene(no);
}

bool LevelLoader::DebugKeysEnabled() { return debug_keys::Enabled(); }

void LevelLoader::SetDebugKeys(bool on) { debug_keys::Set(on); }

} // namespace tenfold
