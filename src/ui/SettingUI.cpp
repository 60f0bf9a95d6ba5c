#include "ui/SettingUI.h"
#include "ui/OnboardingOverlay.h"
#include "ui/RecordPanel.h"

#include <algorithm>
#include <utility>

#include "config/Texts.h"
#include "feel/GameHaptics.h"
#include "feel/GameSounds.h"
#include "feel/Preferences.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tenfold {

void SettingUI::Wire(tf::Button* settings, tf::Button* hapticSwitch, std::string onPicture, std::string offPicture,
                     tf::GameObject* holderObject)
{
    settingsButton = settings;
    hapticButton = hapticSwitch;
    hapticOn = std::move(onPicture);
    hapticOff = std::move(offPicture);
    holder = holderObject;
}

void SettingUI::WireSound(tf::Button* soundSwitch) { soundButton = soundSwitch; }

void SettingUI::WireComfort(tf::Button* reduceMotionSwitch, tf::Button* largeTextSwitch, tf::Button* language,
                            tf::Text* languageNameText)
{
    reduceMotionButton = reduceMotionSwitch;
    largeTextButton = largeTextSwitch;
    languageButton = language;
    languageName = languageNameText;
}

void SettingUI::WireHome(tf::Button* button, std::function<void()> home)
{
    homeButton = button;
    home_ = std::move(home);
}

void SettingUI::GoHome()
{
    if (!home_) return;
    haptic::Light();
    sound::Button();
    // Play goes on for the way out (the transition, or the win it leads through).
    Close();
    home_();
}

void SettingUI::WireRestart(tf::Button* button, std::function<void()> restart)
{
    restartButton = button;
    restart_ = std::move(restart);
}

void SettingUI::Restart()
{
    if (!restart_) return;
    haptic::Light();
    sound::Button();
    restart_();
}

void SettingUI::WireRecord(tf::Button* button) { recordButton = button; }

void SettingUI::ShowRecord()
{
    haptic::Light();
    sound::Button();
    if (record) record->Open();
}

void SettingUI::Close()
{
    if (setting) FlipHolder();
}

void SettingUI::OnStart()
{
    haptic = engine().saveStore().GetBool(HapticController::kHapticKey, true);
    ShowHapticPicture();
    sound = engine().saveStore().GetBool(kSoundKey, true);
    ShowSoundPicture();
    Preferences::Apply(engine());
    reduceMotion = Preferences::ReduceMotion(engine());
    largeText = Preferences::LargeText(engine());
    ShowComfort();
    const tf::Ref<SettingUI> self(this);
    if (reduceMotionButton)
        reduceMotionButton->onClick.AddListener([self] {
            if (self) self->ReduceMotionBtnListner();
        });
    if (largeTextButton)
        largeTextButton->onClick.AddListener([self] {
            if (self) self->LargeTextBtnListner();
        });
    if (languageButton)
        languageButton->onClick.AddListener([self] {
            if (self) self->LanguageBtnListner();
        });
    if (settingsButton)
        settingsButton->onClick.AddListener([self] {
            if (self) self->SettingButtonListner();
        });
    if (hapticButton)
        hapticButton->onClick.AddListener([self] {
            if (self) self->HapticBtnListner();
        });
    if (soundButton)
        soundButton->onClick.AddListener([self] {
            if (self) self->SoundBtnListner();
        });
    if (homeButton)
        homeButton->onClick.AddListener([self] {
            if (self) self->GoHome();
        });
    if (restartButton)
        restartButton->onClick.AddListener([self] {
            if (self) self->Restart();
        });
    if (recordButton)
        recordButton->onClick.AddListener([self] {
            if (self) self->ShowRecord();
        });
}

void SettingUI::SettingButtonListner()
{
    haptic::Light();
    sound::Button();
    FlipHolder();
}

// A toggle rather than a forced close: called while the holder is closed, it opens it.
void SettingUI::DisableSettingHolder() { FlipHolder(); }

void SettingUI::HapticBtnListner()
{
    // The press itself is felt under the switch as it was: turning haptics off gives one last tap.
    HapticController& haptics = HapticController::Instance();
    haptics.HapticLight();
    sound::Button();
    haptic = !haptic;
    ShowHapticPicture();
    // The controller changes the running game and the store keeps the choice for the next OnStart,
    // so both need the new value.
    haptics.HapticOn = haptic;
    engine().saveStore().SetBool(HapticController::kHapticKey, haptic);
}

void SettingUI::SoundBtnListner()
{
    haptic::Light();
    // No click for this press: off is silence at once, on is heard as the confirmation.
    sound = !sound;
    ShowSoundPicture();
    SoundController::Instance().SetSoundOn(sound);
    engine().saveStore().SetBool(kSoundKey, sound);
}

void SettingUI::ReduceMotionBtnListner()
{
    haptic::Light();
    sound::Button();
    reduceMotion = !reduceMotion;
    Preferences::SetReduceMotion(engine(), reduceMotion);
    ShowComfort();
}

void SettingUI::LargeTextBtnListner()
{
    haptic::Light();
    sound::Button();
    largeText = !largeText;
    Preferences::SetLargeText(engine(), largeText);
    ShowComfort();
}

void SettingUI::LanguageBtnListner()
{
    haptic::Light();
    sound::Button();
    const std::vector<TextLanguage>& languages = Texts::Table().languages;
    if (languages.empty()) return;
    std::size_t at = 0;
    while (at < languages.size() && languages[at].code != Texts::Language()) ++at;
    Preferences::SetLanguage(engine(), languages[(at + 1) % languages.size()].code);
    ShowComfort();
}

void SettingUI::ShowComfort()
{
    const auto show = [this](const tf::Ref<tf::Button>& button, bool on) {
        if (!button) return;
        if (tf::Image* picture = button->gameObject().GetComponent<tf::Image>())
            picture->SetSprite(on ? hapticOn : hapticOff);
    };
    show(reduceMotionButton, reduceMotion);
    show(largeTextButton, largeText);
    if (languageName)
        for (const TextLanguage& l : Texts::Table().languages)
            if (l.code == Texts::Language()) languageName->SetText(l.name);
}

void SettingUI::ShowSoundPicture()
{
    if (!soundButton) return;
    // Both switches share one pair of pictures, the ones given to Wire as on and off.
    if (tf::Image* picture = soundButton->gameObject().GetComponent<tf::Image>())
        picture->SetSprite(sound ? hapticOn : hapticOff);
}

void SettingUI::FlipHolder()
{
    setting = !setting;
    if (holder) holder->SetActive(setting);
    // Open, the settings stand over the first level's tutorial card, its arrow and its hand.
    if (tf::Canvas* canvas = holder ? tf::Canvas::RootOf(*holder) : nullptr) {
        if (setting) shutSortOrder_ = canvas->sortOrder;
        canvas->sortOrder = setting ? std::max(shutSortOrder_, kOnboardingSortOrder + 1) : shutSortOrder_;
    }
    // Nothing on the board changes under the open settings: a drag fires nothing, a merge waits.
    engine().SetPlayPaused(setting);
}

void SettingUI::ShowHapticPicture()
{
    if (!hapticButton) return;
    if (tf::Image* picture = hapticButton->gameObject().GetComponent<tf::Image>())
        picture->SetSprite(haptic ? hapticOn : hapticOff);
}

} // namespace tenfold
