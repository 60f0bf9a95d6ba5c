// The settings holder of the HUD: its open/close button and the haptics on/off button, whose
// picture follows the switch. The player's choice is kept in the save store under "Haptic".
#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tf {
class Button;
class GameObject;
} // namespace tf

namespace tenfold {

class SettingUI : public tf::Component {
public:
    // The save-store key of the sound switch; see SoundBtnListner.
    static constexpr const char* kSoundKey = "Sound";

    // Scene wiring: the two buttons, the haptic button's picture for each state, and the holder.
    void Wire(tf::Button* settings, tf::Button* hapticSwitch, std::string onPicture, std::string offPicture,
              tf::GameObject* holderObject);

    // Reads the haptics switch, shows its picture and connects the buttons.
    void OnStart() override;

    void SettingButtonListner();
    // The same open/close without the haptic, for a close control the scene may bind.
    void DisableSettingHolder();
    void HapticBtnListner();
    // Flips and saves the sound switch. The game has no sound yet, so no control is connected to it
    // and nothing reads the key.
    void SoundBtnListner();

    // A way out of the level: the holder's Map button runs this (the scene flow loads the map).
    void WireHome(tf::Button* button, std::function<void()> home);
    void GoHome();

    bool SettingsState() const { return setting; }
    bool HapticState() const { return haptic; }

private:
    void FlipHolder();
    void ShowHapticPicture();

    tf::Ref<tf::Button> settingsButton;
    tf::Ref<tf::Button> hapticButton;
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
