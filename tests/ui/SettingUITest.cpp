// The settings holder: the settings button opens and closes it, the haptic button switches the
// haptic front on and off with its picture, and the choice is kept under "Haptic".
#include <gtest/gtest.h>

#include <string>

#include "feel/HapticController.h"
#include "feel/SoundController.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/services/Haptics.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/SettingUI.h"
#include "ui/SettingUIHolder.h"

namespace tenfold {
namespace {

// These tests click the settings buttons on a headless engine and compare what each switch shows,
// what its controller holds and what the store keeps. Haptics and sounds are recorded by the
// engine's services, so a press is judged by how many effects it adds. A test has to create the
// interface first, through Build or a registered scene, because the settings pointer starts null
// and the lookups dereference whatever they find. Anything stored beforehand must be written
// before that, since the switches load at start.
class SettingUITest : public ::testing::Test {
protected:
    // A HUD canvas with the settings on it; `stored` is what an earlier run left under "Haptic".
    void Build(int stored = -1)
    {
        // The default of -1 leaves the key unwritten, as on a first run, while 0 stores off and 1
        // stores on.
        if (stored >= 0) engine().saveStore().SetBool("Haptic", stored == 1);
        tf::GameObject* canvas = engine().CreateObject("Canvas");
        canvas->AddComponent<tf::Canvas>();
        settings = BuildSettingUI(engine(), *canvas);
        host.Step();
    }

    tf::Engine& engine() { return host.engine(); }
    tf::Button& ButtonNamed(const char* name) { return *engine().FindObject(name)->GetComponent<tf::Button>(); }
    // The lookup also has to find inactive objects, since the holder and the buttons in it are
    // read while it is closed.
    tf::GameObject& Holder() { return *engine().FindObject(kSettingsHolderObject); }
    // The haptic button lives in the holder, so the holder is open while it is pressed.
    void PressHaptic()
    {
        // The settings button toggles, so clicking it without looking would close a holder that is
        // already open. When it does open the holder, that click may add a tap of its own to the
        // count.
        if (!settings->SettingsState()) ButtonNamed(kSettingsButtonObject).Click();
        ButtonNamed(kHapticButtonObject).Click();
    }
    std::string Picture() { return engine().FindObject(kHapticButtonObject)->GetComponent<tf::Image>()->sprite; }
    // The cast is unchecked and relies on the headless host using the logging haptics. The count
    // runs from the start or from the last ClearPlayed.
    size_t Played() { return static_cast<tf::LoggingHaptics&>(engine().haptics()).played().size(); }
    void ClearPlayed() { static_cast<tf::LoggingHaptics&>(engine().haptics()).Clear(); }

    tf::HeadlessHost host;
    // Not owned here: the object belongs to the scene, and building the scene again replaces the
    // pointer.
    SettingUI* settings = nullptr;
};

TEST_F(SettingUITest, WithNothingStoredHapticsStartOnAndTheButtonShowsOn)
{
    Build();
    EXPECT_TRUE(settings->HapticState());
    EXPECT_EQ(Picture(), kHapticOnPicture);
    EXPECT_TRUE(HapticController::Instance().HapticOn);
    EXPECT_FALSE(settings->SettingsState());
    EXPECT_FALSE(Holder().activeSelf());
}

TEST_F(SettingUITest, ASwitchStoredOffIsShownOff)
{
    Build(0);
    EXPECT_FALSE(settings->HapticState());
    EXPECT_EQ(Picture(), kHapticOffPicture);
    EXPECT_FALSE(HapticController::Instance().HapticOn);
}

TEST_F(SettingUITest, TheSettingsButtonOpensAndClosesTheHolderWithALightTap)
{
    Build();
    tf::Button& open = ButtonNamed(kSettingsButtonObject);
    open.Click();
    EXPECT_TRUE(settings->SettingsState());
    EXPECT_TRUE(Holder().activeSelf());
    open.Click();
    EXPECT_FALSE(settings->SettingsState());
    EXPECT_FALSE(Holder().activeSelf());
    // One tap for opening and one for closing. The log count below shows that both were light
    // ones.
    EXPECT_EQ(Played(), 2u);
    EXPECT_EQ(engine().log().Count("TrueHaptic LightImpact"), 2);

    // The bare flip, for a close control of the scene's own: no tap.
    settings->DisableSettingHolder();
    // Despite its name the call flips the holder, so the closed one is now open.
    EXPECT_TRUE(Holder().activeSelf());
    EXPECT_EQ(Played(), 2u);
}

TEST_F(SettingUITest, SwitchingOffPlaysOneLastLightTapThenNothingUntilSwitchedOn)
{
    Build();
    ButtonNamed(kSettingsButtonObject).Click();
    // The holder is opened before the records are cleared, so PressHaptic clicks the haptic button
    // alone and the counts below belong to that press.
    ClearPlayed();
    engine().log().Clear();

    PressHaptic();
    EXPECT_EQ(Played(), 1u) << "the press that switches off is felt";
    EXPECT_EQ(engine().log().Count("TrueHaptic LightImpact"), 1);
    EXPECT_EQ(Picture(), kHapticOffPicture);
    EXPECT_FALSE(HapticController::Instance().HapticOn);
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // the check. The later checks of stored values do the same.
    EXPECT_FALSE(engine().saveStore().GetBool("Haptic", true));

    // Off: the settings button, and any other part of the game, play nothing.
    ButtonNamed(kSettingsButtonObject).Click();
    // Two clicks close the holder and open it again, leaving it ready for the next haptic press.
    ButtonNamed(kSettingsButtonObject).Click();
    HapticController::Instance().HapticMedium();
    EXPECT_EQ(Played(), 1u);

    PressHaptic();
    // The tap follows the state before the press: on when switching off, so it is felt, and off
    // when switching on, so it is silent.
    EXPECT_EQ(Played(), 1u) << "the press that switches on is not felt";
    EXPECT_EQ(Picture(), kHapticOnPicture);
    EXPECT_TRUE(HapticController::Instance().HapticOn);
    EXPECT_TRUE(engine().saveStore().GetBool("Haptic", false));
    HapticController::Instance().HapticMedium();
    EXPECT_EQ(Played(), 2u);
}

TEST_F(SettingUITest, TheChoiceOutlivesTheSceneAndTheController)
{
    // The builder stores the new settings object on each load, so the pointer follows the scene
    // that is current.
    engine().RegisterScene(2, "Game", [this](tf::Engine& e) {
        tf::GameObject* canvas = e.CreateObject("Canvas");
        canvas->AddComponent<tf::Canvas>();
        settings = BuildSettingUI(e, *canvas);
    });
    engine().LoadSceneNow(2);
    host.Step();
    PressHaptic();
    ASSERT_FALSE(HapticController::Instance().HapticOn);

    // As after a restart: the controller gone, the scene built again; only the store remembers.
    tf::Destroy(&HapticController::Instance().gameObject());
    // The frame lets the destruction finish. If the old controller were still there, its own off
    // state could hide a choice that was never loaded from the store.
    host.Step();
    ASSERT_FALSE(HapticController::HasInstance());
    engine().LoadSceneNow(2);
    host.Step();
    EXPECT_FALSE(settings->HapticState());
    EXPECT_EQ(Picture(), kHapticOffPicture);
    EXPECT_FALSE(HapticController::Instance().HapticOn);
}

TEST_F(SettingUITest, TheSoundSwitchBesideVibrationIsSavedSilencesAndConfirms)
{
    // Written before Build, which leaves the haptic key alone here, so only sound starts off.
    engine().saveStore().SetBool(SettingUI::kSoundKey, false);
    Build();
    auto picture = [this] { return engine().FindObject(kSoundButtonObject)->GetComponent<tf::Image>()->sprite; };
    tf::Audio& audio = engine().audio();
    EXPECT_FALSE(settings->SoundState()) << "loaded at start";
    // The sound button uses the same on and off pictures as the haptic one.
    EXPECT_EQ(picture(), kHapticOffPicture);
    EXPECT_FALSE(SoundController::Instance().SoundOn);
    // Both switches are in the one holder.
    EXPECT_EQ(engine().FindObject(kSoundButtonObject)->transform().parent()->parent(),
              engine().FindObject(kHapticButtonObject)->transform().parent()->parent());

    ButtonNamed(kSettingsButtonObject).Click();
    EXPECT_TRUE(audio.played().empty()) << "sound is off: the settings button is not heard";
    ButtonNamed(kSoundButtonObject).Click();
    EXPECT_TRUE(settings->SoundState());
    EXPECT_EQ(picture(), kHapticOnPicture);
    EXPECT_TRUE(engine().saveStore().GetBool(SettingUI::kSoundKey, false));
    // Unlike the haptic switch, sound confirms the press that turns it on, so the new state must
    // apply before the sound is played.
    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.Name(audio.played()[0].id), "confirm");

    SoundController::Instance().Play(Sound::Win);
    // Makes sure the fanfare is really sounding, as otherwise finding no busy voice after the
    // switch would prove nothing.
    ASSERT_GT(audio.VoicesBusy(), 0);
    ButtonNamed(kSoundButtonObject).Click();
    EXPECT_FALSE(settings->SoundState());
    EXPECT_FALSE(engine().saveStore().GetBool(SettingUI::kSoundKey, true));
    EXPECT_EQ(audio.VoicesBusy(), 0) << "the fanfare stops with the switch";
    // The two entries are the confirmation and the fanfare, so the press that switched off added
    // none.
    EXPECT_EQ(audio.played().size(), 2u) << "the press that switched off is not heard";
    ButtonNamed(kSettingsButtonObject).Click();
    EXPECT_EQ(audio.played().size(), 2u);
}

} // namespace
} // namespace tenfold
