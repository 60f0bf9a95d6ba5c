// The settings holder of the HUD: its open/close button, the haptics, sound, less-motion and
// larger-text switches, whose pictures follow them, and the language button, which steps through
// the languages and shows the one chosen by its own name. The player's choices are kept in the
// save store ("Haptic", "Sound" and those of Preferences).
#pragma once

#include <functional>
#include <string>

#include "feel/SoundController.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace tf {
class Button;
class GameObject;
class Text;
} // namespace tf

namespace tenfold {

class RecordPanel;

class SettingUI : public tf::Component {
public:
    // The save-store key of the sound switch.
    static constexpr const char* kSoundKey = SoundController::kSoundKey;

    // Scene wiring: the buttons, the switches' picture for each state, and the holder.
    void Wire(tf::Button* settings, tf::Button* hapticSwitch, std::string onPicture, std::string offPicture,
              tf::GameObject* holderObject);
    void WireSound(tf::Button* soundSwitch);
    void WireComfort(tf::Button* reduceMotionSwitch, tf::Button* largeTextSwitch, tf::Button* languageButton,
                     tf::Text* languageName);

    // Reads both switches, shows their pictures and connects the buttons.
    void OnStart() override;

    void SettingButtonListner();
    // The same open/close without the haptic, for a close control the scene may bind.
    void DisableSettingHolder();
    void HapticBtnListner();
    // Flips and saves the sound switch; off silences the game at once, on plays a confirmation.
    void SoundBtnListner();
    void ReduceMotionBtnListner();
    void LargeTextBtnListner();
    // The next language of the content's list, after the last the first.
    void LanguageBtnListner();

    // A way out of the level: the holder's Map button runs this (the scene flow loads the map).
    void WireHome(tf::Button* button, std::function<void()> home);
    void GoHome();
    // The holder's Restart button runs this (the scene asks first, then starts the level afresh).
    void WireRestart(tf::Button* button, std::function<void()> restart);
    void Restart();
    // Closes the holder if it is open, and play goes on.
    void Close();
    // The holder's record button opens the player's record over the game.
    void WireRecord(tf::Button* button);
    tf::Ref<RecordPanel> record;
    void ShowRecord();

    bool SettingsState() const { return setting; }
    bool HapticState() const { return haptic; }
    bool SoundState() const { return sound; }
    bool ReduceMotionState() const { return reduceMotion; }
    bool LargeTextState() const { return largeText; }

private:
    void FlipHolder();
    // The HUD's canvas order when the settings are shut.
    int shutSortOrder_ = 0;
    void ShowHapticPicture();
    void ShowSoundPicture();
    void ShowComfort();

    tf::Ref<tf::Button> settingsButton;
    tf::Ref<tf::Button> hapticButton;
    tf::Ref<tf::Button> soundButton;
    tf::Ref<tf::Button> reduceMotionButton;
    tf::Ref<tf::Button> largeTextButton;
    tf::Ref<tf::Button> languageButton;
    tf::Ref<tf::Text> languageName;
    std::string hapticOn;
    std::string hapticOff;
    tf::Ref<tf::GameObject> holder;
    tf::Ref<tf::Button> homeButton;
    std::function<void()> home_;
    tf::Ref<tf::Button> restartButton;
    tf::Ref<tf::Button> recordButton;
    std::function<void()> restart_;
    bool setting = false;
    bool haptic = true;
    bool sound = true;
    bool reduceMotion = false;
    bool largeText = false;
};

} // namespace tenfold
