/*
 * Turns each Sound into an id of the engine's sound bank and plays it while the switch is on.
 * Instance() or OnCreate, whichever comes first, reads the switch and calls Adopt, which records
 * the controller, keeps it across scenes and fills ids_. Play only indexes ids_, so it relies on
 * that adoption.
 */
#include "feel/SoundController.h"

#include <string>

#include "platform/assets/ContentLoader.h"
#include "platform/audio/SoundBankLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"

namespace tenfold {

namespace {

// Indexed by the enum's value, so the order must follow Sound: TargetMet is 8 and kNames[8] is
// "target_met".
constexpr const char* kNames[kSoundKinds] = {
    "pick", "shoot",      "land",       "transfer", "complete", "fly",    "smoke",    "arrive",  "target_met",
    "gift", "board_fail", "piece_fail", "win",      "reward",   "button", "map_next", "confirm",
};

} // namespace

const char* SoundName(Sound sound) { return kNames[static_cast<std::size_t>(sound)]; }

SoundController& SoundController::Instance()
{
    if (SoundController* live = tf::Locator<SoundController>::Find()) return *live;
    tf::Engine& engine = tf::Engine::Current();
    // One made inside a scene's construction may not have had its creation step yet.
    SoundController* controller = engine.FindObjectOfType<SoundController>();
    if (!controller) controller = engine.CreateObject(kObjectName)->AddComponent<SoundController>();
    // Adopting here lets the caller play at once, even while creation steps are held back.
    if (tf::Locator<SoundController>::Find() != controller) {
        controller->SoundOn = engine.saveStore().GetBool(kSoundKey, true);
        controller->Adopt();
    }
    return *controller;
}

void SoundController::OnCreate()
{
    // Already taken on by Instance() before its creation step came round.
    if (tf::Locator<SoundController>::Find() == this) return;
    SoundOn = engine().saveStore().GetBool(kSoundKey, true);
    if (tf::Locator<SoundController>::Has()) {
        // A second controller goes before Adopt, so the first stays recorded.
        tf::Destroy(&gameObject());
        return;
    }
    Adopt();
}

void SoundController::Adopt()
{
    tf::Locator<SoundController>::Replace(this);
    engine().DontDestroyOnLoad(&gameObject());
    TakeBank();
}

void SoundController::TakeBank()
{
    tf::Audio& audio = engine().audio();
    if (!audio.loaded()) {
        tf::SoundBank bank;
        std::vector<tf::ContentError> errors;
        tf::ContentLoader loader;
        if (!tf::LoadSoundBank(loader, bank, errors))
            // The game plays on silently; the content check names the same faults.
            for (const tf::ContentError& e : errors) tf::GameLog().Error(e.Format());
        audio.Load(bank);
    }
    // Done even when the bank was loaded earlier, since the ids belong to this controller.
    for (std::size_t i = 0; i < kSoundKinds; ++i) ids_[i] = audio.Find(kNames[i]);
}

void SoundController::Play(Sound sound, int step)
{
    if (!SoundOn) return;
    tf::Audio& audio = engine().audio();
    const tf::SoundId id = ids_[static_cast<std::size_t>(sound)];
    // A kind without a definition in the bank stays silent.
    if (const tf::SoundDef* def = audio.Def(id)) audio.Play(id, 1, def->Pitch(step));
}

void SoundController::SetSoundOn(bool on)
{
    // Setting the same value again neither stops sounds nor repeats the confirmation.
    if (on == SoundOn) return;
    // Set before Play, which would otherwise still find the switch off and drop the confirmation.
    SoundOn = on;
    if (!on)
        engine().audio().StopAll();
    else
        Play(Sound::Confirm);
}

} // namespace tenfold
