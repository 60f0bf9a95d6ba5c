// The settings holder of the HUD: its open/close button and the haptics and sound on/off
// buttons, whose pictures follow their switches. The player's choices are kept in the save store
// under "Haptic" and "Sound".
#pragma once

#include <functional>
#include <string>

#include "feel/SoundController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tf {
class Button;
class GameObject;
} // namespace tf

namespace tenfold {

class SettingUI : public tf::Component {
public:
    // The save-store key of the sound switch.
    static constexpr const char* kSoundKey = SoundController::kSoundKey;

    // Scene wiring: the buttons, the switches' picture for each state, and the holder.
    void Wire(tf::Button* settings, tf::Button* hapticSwitch, std::string onPicture, std::string offPicture,
              tf::GameObject* holderObject);
    void WireSound(tf::Button* soundSwitch);

    // Reads both switches, shows their pictures and connects the buttons.
    void OnStart() override;

    void SettingButtonListner();
    // The same open/close without the haptic, for a close control the scene may bind.
    void DisableSettingHolder();
    void HapticBtnListner();
    // Flips and saves the sound switch; off silences the game at once, on plays a confirmation.
    void SoundBtnListner();

    // A way out of the level: the holder's Map button runs this (the scene flow loads the map).
    void WireHome(tf::Button* button, std::function<void()> home);
    void GoHome();

    bool SettingsState() const { return setting; }
    bool HapticState() const { return haptic; }
    bool SoundState() const { return sound; }

private:
    void FlipHolder();
    void ShowHapticPicture();
    void ShowSoundPicture();

    tf::Ref<tf::Button> settingsButton;
    tf::Ref<tf::Button> hapticButton;
    tf::Ref<tf::Button> soundButton;
    std::string hapticOn;
    std::string hapticOff;
    tf::Ref<tf::GameObject> holder;
    tf::Ref<tf::Button> homeButton;
    std::function<void()> home_;
    bool setting = false;
    bool haptic = true;
    bool sound = true;
};

} // namespace tenfold
