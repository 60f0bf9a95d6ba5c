// The audio service: named sounds played on a few voices, each play with its own gain and pitch
// under a master gain. Voices are handed out here, by the game clock, the same on every backend:
// a sound never has more voices than its bank entry allows (a new play takes over its oldest),
// and when all are busy the voice nearest its end is taken. A play of a sound that already
// started at the same pitch within a few milliseconds joins it instead of doubling its level
// (two tens completing in one frame are one chime, not one twice as loud). Plays can be
// recorded with their times, for the headless host and tests. Nothing is allocated when a sound plays (the
// recording grows in amortized steps and stops at its capacity).
//
// On its own the service is the silent backend (NullAudio): it keeps the books and plays
// nothing. A backend with a device (OpenAlAudio) makes its buffers when a bank is loaded and
// starts a voice on each play.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/SoundDef.h"

namespace tf {

using SoundId = int;
inline constexpr SoundId kNoSound = -1;

struct PlayedSound {
    double time = 0;
    SoundId id = kNoSound;
    float gain = 1;
    float pitch = 1;
    int voice = -1;
};

class Audio {
public:
    Audio();
    virtual ~Audio() = default;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Takes the bank (replacing any earlier one); a backend with a device synthesizes it now.
    void Load(const SoundBank& bank);
    bool loaded() const { return loaded_; }
    const SoundBank& bank() const { return bank_; }
    SoundId Find(std::string_view soundName) const;
    const SoundDef* Def(SoundId id) const;
    const std::string& Name(SoundId id) const;

    // Within this many seconds, the same sound at the same pitch is one sound.
    static constexpr double kUnisonSeconds = 0.01;

    // Plays a loaded sound; an unknown id, or a play while paused, does nothing.
    void Play(SoundId id, float gain = 1, float pitch = 1);
    // Silences every voice at once.
    void StopAll();
    void SetMasterGain(float gain);
    float masterGain() const { return masterGain_; }
    // Holds every voice where it is (the window or page was hidden) and lets them go on.
    void Pause();
    void Resume();
    bool paused() const { return paused_; }

    // The game clock, set by the engine every frame: voices end by it.
    void SetTime(double now) { now_ = now; }
    double time() const { return now_; }
    // Voices still sounding at the current time, in all and for one sound.
    int VoicesBusy() const;
    int VoicesBusy(SoundId id) const;

    // True when a device plays the sounds; the silent backend says false.
    virtual bool audible() const { return false; }
    // Voices the device itself is still playing (by its own clock, not the game's); the silent
    // backend answers by the game clock.
    virtual int VoicesSounding() const { return VoicesBusy(); }

    bool recording = true;
    std::size_t recordCapacity = 100000;
    const std::vector<PlayedSound>& played() const { return played_; }
    // When everything was silenced at once, recorded with the plays.
    const std::vector<double>& stops() const { return stops_; }
    void ClearPlayed()
    {
        played_.clear();
        stops_.clear();
    }

protected:
    virtual void BackendLoad(const SoundBank&) {}
    virtual void BackendPlay(int /*voice*/, SoundId, float /*gain*/, float /*pitch*/) {}
    virtual void BackendStopAll() {}
    virtual void BackendPause() {}
    virtual void BackendResume() {}
    virtual void BackendMasterGain(float) {}

private:
    struct Voice {
        SoundId id = kNoSound;
        double start = 0;
        double end = 0;
        float pitch = 1;
    };
    int PickVoice(SoundId id) const;

    SoundBank bank_;
    bool loaded_ = false;
    std::array<Voice, kAudioVoices> voices_{};
    float masterGain_ = 1;
    bool paused_ = false;
    double now_ = 0;
    std::vector<PlayedSound> played_;
    std::vector<double> stops_;
};

// The silent backend, for machines and pages without an audio device.
class NullAudio final : public Audio {};

} // namespace tf
