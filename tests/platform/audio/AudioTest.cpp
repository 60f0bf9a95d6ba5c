// The audio service's books: voices handed out by the game clock within each sound's limit and
// the service's polyphony, plays recorded with their times, stop, pause and master gain, and the
// engine keeping the service in step with its own clock, pause and a device given later.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

namespace tf {
namespace {

SoundDef Def(const std::string& name, float length, int voices)
{
    SoundDef s;
    s.name = name;
    s.length = length;
    s.voices = voices;
    return s;
}

// A backend that remembers what it was told, as a device would be.
class SpyAudio final : public Audio {
public:
    std::vector<std::string> calls;

protected:
    void BackendLoad(const SoundBank& b) override { calls.push_back("load " + std::to_string(b.sounds.size())); }
    void BackendPlay(int voice, SoundId id, float gain, float pitch) override
    {
        calls.push_back("play " + std::to_string(voice) + " " + Name(id) + " " + std::to_string(gain) + " " +
                        std::to_string(pitch));
    }
    void BackendStopAll() override { calls.push_back("stop"); }
    void BackendPause() override { calls.push_back("pause"); }
    void BackendResume() override { calls.push_back("resume"); }
    void BackendMasterGain(float g) override { calls.push_back("master " + std::to_string(g)); }
};

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bank.masterGain = 0.8f;
        bank.sounds = {Def("tick", 0.1f, 3), Def("boom", 1.0f, 1), Def("chime", 0.5f, 8)};
        audio.Load(bank);
        tick = audio.Find("tick");
        boom = audio.Find("boom");
        chime = audio.Find("chime");
    }

    SoundBank bank;
    SpyAudio audio;
    SoundId tick = kNoSound, boom = kNoSound, chime = kNoSound;
};

TEST_F(AudioTest, ABurstOfOneSoundStaysWithinItsVoicesAndEveryPlayIsRecorded)
{
    audio.SetTime(2.0);
    for (int i = 0; i < 10; ++i) audio.Play(tick, 1, 1 + 0.1f * static_cast<float>(i));
    EXPECT_EQ(audio.VoicesBusy(tick), 3);
    EXPECT_EQ(audio.VoicesBusy(), 3) << "the other voices stay free for other sounds";
    ASSERT_EQ(audio.played().size(), 10u);
    std::set<int> voices;
    for (const PlayedSound& p : audio.played()) {
        voices.insert(p.voice);
        EXPECT_EQ(p.time, 2.0);
        EXPECT_EQ(p.id, tick);
    }
    EXPECT_EQ(voices.size(), 3u);
    EXPECT_FLOAT_EQ(audio.played()[9].pitch, 1.9f);

    // A new play of the sound takes over its oldest voice.
    audio.SetTime(2.01);
    const int oldest = audio.played()[7].voice;
    audio.Play(tick);
    EXPECT_EQ(audio.played().back().voice, oldest);
    EXPECT_EQ(audio.VoicesBusy(tick), 3);
}

TEST_F(AudioTest, TheSameSoundStartedTogetherIsHeardOnceNotTwiceAsLoud)
{
    audio.SetTime(1);
    audio.Play(chime);
    audio.Play(chime); // two tens completing in one frame
    EXPECT_EQ(audio.VoicesBusy(chime), 1);
    EXPECT_EQ(audio.played().size(), 1u) << "heard once";
    audio.Play(chime, 1, 1.5f); // another pitch is another sound
    audio.Play(tick);
    EXPECT_EQ(audio.played().size(), 3u);
    audio.SetTime(1 + Audio::kUnisonSeconds * 2); // soon after, but heard apart
    audio.Play(chime);
    EXPECT_EQ(audio.VoicesBusy(chime), 3);
    EXPECT_EQ(audio.played().size(), 4u);
}

TEST_F(AudioTest, AVoiceLastsTheSoundsLengthOverItsPitch)
{
    audio.SetTime(1.0);
    audio.Play(boom, 1, 2.0f); // an octave up: half as long
    audio.SetTime(1.49);
    EXPECT_EQ(audio.VoicesBusy(boom), 1);
    audio.SetTime(1.51);
    EXPECT_EQ(audio.VoicesBusy(boom), 0);
    audio.Play(boom);
    audio.SetTime(2.49);
    EXPECT_EQ(audio.VoicesBusy(boom), 1);
}

TEST_F(AudioTest, WhenEveryVoiceIsBusyTheOneNearestItsEndIsTaken)
{
    audio.SetTime(0);
    for (int i = 0; i < kAudioVoices; ++i) {
        audio.SetTime(0.02 * i);
        audio.Play(chime); // voice i ends at 0.5 + 0.02 i
    }
    ASSERT_EQ(audio.VoicesBusy(), kAudioVoices);
    audio.SetTime(0.2);
    audio.Play(boom);
    EXPECT_EQ(audio.played().back().voice, audio.played()[0].voice);
    EXPECT_EQ(audio.VoicesBusy(), kAudioVoices);
    EXPECT_EQ(audio.VoicesBusy(boom), 1);
}

TEST_F(AudioTest, StopPauseAndMasterGainReachTheBackend)
{
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"stop", "load 3", "master 0.800000"}));
    EXPECT_FLOAT_EQ(audio.masterGain(), 0.8f);
    audio.calls.clear();

    audio.SetTime(5);
    audio.Play(chime, 2.0f, 0.5f); // a gain above one is held at one
    audio.Play(tick);
    audio.StopAll();
    EXPECT_EQ(audio.VoicesBusy(), 0) << "stopped at once";
    audio.Pause();
    audio.Pause();
    audio.Play(boom); // nothing plays while the game is away
    audio.Resume();
    audio.SetMasterGain(3);
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"play 0 chime 1.000000 0.500000", "play 1 tick 1.000000 1.000000",
                                                     "stop", "pause", "resume", "master 1.000000"}));
    EXPECT_EQ(audio.played().size(), 2u);

    // Unknown sounds and a pitch of nothing are ignored.
    audio.Play(kNoSound);
    audio.Play(99);
    audio.Play(tick, 1, 0);
    EXPECT_EQ(audio.played().size(), 2u);
    EXPECT_EQ(audio.Name(99), "?");
}

TEST_F(AudioTest, RecordingCanBeTurnedOffAndStopsAtItsCapacity)
{
    audio.recordCapacity = 4;
    for (int i = 0; i < 6; ++i) {
        audio.SetTime(0.1 * i);
        audio.Play(tick);
    }
    EXPECT_EQ(audio.played().size(), 4u);
    audio.ClearPlayed();
    audio.recording = false;
    audio.Play(tick);
    EXPECT_TRUE(audio.played().empty());
}

TEST(AudioEngineTest, TheEngineKeepsItsServiceOnItsClockAndPausedWithIt)
{
    Engine engine;
    EXPECT_FALSE(engine.audio().audible()) << "silent until a host gives it a device";
    SoundBank bank;
    bank.sounds = {Def("tick", 0.1f, 2)};
    engine.audio().Load(bank);
    engine.Step(0.25f);
    engine.Step(0.25f);
    EXPECT_DOUBLE_EQ(engine.audio().time(), 0.5);
    engine.audio().Play(0);
    EXPECT_DOUBLE_EQ(engine.audio().played().back().time, 0.5);

    engine.Pause();
    EXPECT_TRUE(engine.audio().paused());
    // A device that opens later takes the bank the silent service already had.
    auto device = std::make_unique<SpyAudio>();
    SpyAudio* spy = device.get();
    engine.SetAudio(std::move(device));
    EXPECT_EQ(&engine.audio(), spy);
    EXPECT_TRUE(spy->loaded());
    EXPECT_EQ(spy->Find("tick"), 0);
    EXPECT_TRUE(spy->paused()) << "it starts as paused as the engine";
    EXPECT_DOUBLE_EQ(spy->time(), 0.5);
    engine.Resume();
    EXPECT_FALSE(spy->paused());
    engine.SetAudio(nullptr);
    EXPECT_EQ(&engine.audio(), spy);
}

} // namespace
} // namespace tf
