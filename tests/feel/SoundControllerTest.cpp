// The sound front: every kind the game plays is in the shipped bank, the front gives the engine's
// service that bank once, nothing plays while the switch is off, switching off silences what is
// sounding at once, switching on plays the confirmation, and the switch comes from "Sound".
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "feel/SoundController.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"

namespace tenfold {
namespace {

// Each test gets a new fixture object and so its own host, which is why the counts of played()
// below start from zero. Nothing here loads a scene unless the test does it itself.
class SoundControllerTest : public ::testing::Test {
protected:
    tf::Engine& engine() { return host.engine(); }
    tf::Audio& audio() { return engine().audio(); }
    // Calling back() on an empty list is undefined, so silence gives an empty name and a failed
    // comparison instead of a crash.
    std::string LastHeard() { return audio().played().empty() ? "" : audio().Name(audio().played().back().id); }

    tf::HeadlessHost host;
};

TEST_F(SoundControllerTest, EveryKindIsInTheShippedBankUnderItsOwnName)
{
    SoundController& front = SoundController::Instance();
    ASSERT_TRUE(audio().loaded());
    EXPECT_EQ(audio().bank().sounds.size(), kSoundKinds) << "a sound in the bank that nothing plays";
    std::set<std::string> names;
    // The cast needs the values of Sound to run from 0 to kSoundKinds - 1 without gaps. Distinct
    // names that are all found, together with the equal count above, leave no sound in the bank
    // over.
    for (std::size_t i = 0; i < kSoundKinds; ++i) {
        const Sound kind = static_cast<Sound>(i);
        SCOPED_TRACE(SoundName(kind));
        EXPECT_TRUE(names.insert(SoundName(kind)).second) << "two kinds share a name";
        EXPECT_NE(audio().Find(SoundName(kind)), tf::kNoSound);
        front.Play(kind);
        EXPECT_EQ(LastHeard(), SoundName(kind));
    }
    EXPECT_EQ(audio().played().size(), kSoundKinds);
    for (const tf::LogLine& line : engine().log().lines()) EXPECT_NE(line.level, tf::LogLevel::Error) << line.text;
}

TEST_F(SoundControllerTest, StepsRaiseThePitchOfCountedSoundsOnly)
{
    SoundController& front = SoundController::Instance();
    // The raised steps are compared only with each other, so the pitch curve may be retuned as
    // long as step 0 gives 1 and later steps rise.
    front.Play(Sound::Transfer, 0);
    front.Play(Sound::Transfer, 4);
    front.Play(Sound::Transfer, 9);
    front.Play(Sound::Win, 9);
    const auto& heard = audio().played();
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_FLOAT_EQ(heard[0].pitch, 1);
    EXPECT_GT(heard[1].pitch, heard[0].pitch);
    EXPECT_GT(heard[2].pitch, heard[1].pitch);
    EXPECT_FLOAT_EQ(heard[3].pitch, 1) << "the fanfare does not follow a count";
}

TEST_F(SoundControllerTest, OffSilencesAtOnceAndPlaysNothingOnPlaysTheConfirmation)
{
    SoundController& front = SoundController::Instance();
    front.Play(Sound::Win);
    front.Play(Sound::Fly);
    host.Step();
    // Both sounds must still be sounding here, or the silence after the switch would prove
    // nothing.
    ASSERT_EQ(audio().VoicesBusy(), 2);

    front.SetSoundOn(false);
    EXPECT_EQ(audio().VoicesBusy(), 0) << "switching off stops what is sounding";
    front.Play(Sound::Button);
    front.Play(Sound::Transfer, 3);
    // The two entries are Win and Fly from before the switch. The confirmation below becomes the
    // third, and the repeated call must leave it at three.
    EXPECT_EQ(audio().played().size(), 2u);

    front.SetSoundOn(true);
    EXPECT_EQ(LastHeard(), "confirm");
    front.SetSoundOn(true);
    EXPECT_EQ(audio().played().size(), 3u) << "already on: no second confirmation";
}

TEST_F(SoundControllerTest, TheSwitchIsReadFromTheStoreAndOneFrontLivesAcrossScenes)
{
    // Stored before the scene is loaded, because the front that the scene creates takes its switch
    // from here.
    engine().saveStore().SetBool(SoundController::kSoundKey, false);
    engine().RegisterScene(
        1, "Map", [](tf::Engine& e) { e.CreateObject(SoundController::kObjectName)->AddComponent<SoundController>(); });
    engine().LoadSceneNow(1);
    host.Step();
    SoundController& first = SoundController::Instance();
    EXPECT_FALSE(first.SoundOn);
    first.Play(Sound::Button);
    EXPECT_TRUE(audio().played().empty());

    // Set on the field and not through SetSoundOn, while this test stored false. A front rebuilt
    // by the second load would therefore show up as off.
    first.SoundOn = true;
    engine().LoadSceneNow(1); // the second one that scene brings removes itself
    host.Step();
    EXPECT_EQ(&SoundController::Instance(), &first);
    EXPECT_TRUE(first.SoundOn);
    EXPECT_EQ(engine().FindObjectsOfType<SoundController>().size(), 1u);
}

} // namespace
} // namespace tenfold
