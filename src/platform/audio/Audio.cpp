/*
 * Keeps the books on which voice plays what and until when, and passes the resulting commands to
 * the virtual backend hooks. Play checks the id through Def, drops near-simultaneous repeats, lets
 * PickVoice choose a slot, then calls BackendPlay and records the play. A voice is busy while its
 * end lies after now_, so SetTime must advance for voices to run out.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <cmath>

namespace tf {

namespace {
// Name returns a reference, so its fallback must be an object that outlives the call.
const std::string kUnknown = "?";
}

Audio::Audio() { played_.reserve(256); }

void Audio::Load(const SoundBank& bank)
{
    // Runs before loaded_ is set, so a first load records no stop.
    StopAll();
    bank_ = bank;
    loaded_ = true;
    BackendLoad(bank_);
    SetMasterGain(bank_.masterGain);
}

SoundId Audio::Find(std::string_view soundName) const
{
    for (std::size_t i = 0; i < bank_.sounds.size(); ++i)
        if (bank_.sounds[i].name == soundName) return static_cast<SoundId>(i);
    return kNoSound;
}

const SoundDef* Audio::Def(SoundId id) const
{
    if (id < 0 || static_cast<std::size_t>(id) >= bank_.sounds.size()) return nullptr;
    return &bank_.sounds[static_cast<std::size_t>(id)];
}

const std::string& Audio::Name(SoundId id) const
{
    const SoundDef* def = Def(id);
    return def ? def->name : kUnknown;
}

// Needs a valid id, which Play has checked. With a limit of 2 and plays begun at 0.0 on voice 0
// and 0.1 on voice 1, a third play takes voice 0 even if others are free.
int Audio::PickVoice(SoundId id) const
{
    const SoundDef& def = bank_.sounds[static_cast<std::size_t>(id)];
    int own = 0, oldestOwn = -1, free = -1, soonest = 0;
    for (int v = 0; v < kAudioVoices; ++v) {
        const Voice& voice = voices_[static_cast<std::size_t>(v)];
        const bool busy = voice.end > now_;
        if (busy && voice.id == id) {
            ++own;
            if (oldestOwn < 0 || voice.start < voices_[static_cast<std::size_t>(oldestOwn)].start) oldestOwn = v;
        }
        if (!busy && free < 0) free = v;
        if (voice.end < voices_[static_cast<std::size_t>(soonest)].end) soonest = v;
    }
    // A burst of one sound stays within its own voices, however many plays it brings.
    if (own >= def.voices && oldestOwn >= 0) return oldestOwn;
    return free >= 0 ? free : soonest;
}

void Audio::Play(SoundId id, float gain, float pitch)
{
    const SoundDef* def = Def(id);
    if (!def || paused_ || pitch <= 0) return;
    for (const Voice& voice : voices_)
        if (voice.id == id && voice.end > now_ && now_ - voice.start < kUnisonSeconds &&
            std::fabs(voice.pitch - pitch) < 1e-3f * pitch)
            return;
    const int v = PickVoice(id);
    Voice& voice = voices_[static_cast<std::size_t>(v)];
    voice.id = id;
    voice.start = now_;
    voice.pitch = pitch;
    // Pitch shortens the play: 0.5 s at pitch 2 ends after 0.25 s.
    voice.end = now_ + static_cast<double>(def->length) / static_cast<double>(pitch);
    gain = std::clamp(gain, 0.0f, 1.0f);
    BackendPlay(v, id, gain, pitch);
    if (recording && played_.size() < recordCapacity) played_.push_back({now_, id, gain, pitch, v});
}

void Audio::StopAll()
{
    for (Voice& voice : voices_) voice.end = std::min(voice.end, now_);
    if (recording && loaded_ && stops_.size() < recordCapacity) stops_.push_back(now_);
    BackendStopAll();
}

void Audio::SetMasterGain(float gain)
{
    masterGain_ = std::clamp(gain, 0.0f, 1.0f);
    BackendMasterGain(masterGain_);
}

void Audio::Pause()
{
    // A second Pause must not reach the backend: OpenAlAudio would find nothing playing and forget
    // the sources it holds.
    if (paused_) return;
    paused_ = true;
    BackendPause();
}

void Audio::Resume()
{
    if (!paused_) return;
    paused_ = false;
    BackendResume();
}

int Audio::VoicesBusy() const
{
    int n = 0;
    for (const Voice& voice : voices_) n += voice.end > now_ ? 1 : 0;
    return n;
}

int Audio::VoicesBusy(SoundId id) const
{
    int n = 0;
    for (const Voice& voice : voices_) n += voice.end > now_ && voice.id == id ? 1 : 0;
    return n;
}

} // namespace tf
