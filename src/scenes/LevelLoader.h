// Routes the player at boot (to the map, or straight into a level) and offers the scene loads the
// rest of the game asks for; keeps the home status that tells the map how it was reached. One
// instance, from the boot scene on, lives across every scene load.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Locator.h"
#include "platform/core/Ref.h"
#include "rules/PlayView.h"

namespace tf {
class SharedBool;
class SharedInt;
} // namespace tf

namespace tenfold {

// The flow's side of the rules' view: the map after a win, a reload for a retry.
class LevelLoader : public PlayView {
public:
    tf::SharedInt* HomeStatusINT = nullptr;
    tf::SharedInt* LevelNoInt = nullptr;
    tf::SharedBool* _onboardingStatus = nullptr;

    // The one live loader, or null.
    static LevelLoader* Instance() { return tf::Locator<LevelLoader>::Find(); }

    void OnCreate() override;
    // The boot decision.
    void OnStart() override;
    // Leaving or coming back to the app means the map was not reached by a win.
    void OnPause() override;
    void OnResume() override;
    void OnQuit() override;

    void LoadMapScene();
    void LoadGameLevel();
    void ReloadCurrentScene();

    // The game scene's debug keys R, S and C: on in debug builds; in release builds only with
    // TENFOLD_DEBUG_KEYS=1 in the environment, or once SetDebugKeys(true) has been called.
    static bool DebugKeysEnabled();
    static void SetDebugKeys(bool on);

    bool ReturnToMap() override
    {
        LoadMapScene();
        return true;
    }
    bool Reload() override
    {
        ReloadCurrentScene();
        return true;
    }

private:
    void LoadScene(int no);
    // At boot: the level in progress in the save, if any, continues where it stood.
    bool ContinueStoredLevel(int levelNo);
};

} // namespace tenfold
