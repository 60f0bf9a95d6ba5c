/*
 * Plays the voices chosen by Audio on OpenAL sources, one source per voice index and one buffer
 * per SoundId. OpenDeviceAudio opens the device and context and hands both to an OpenAlAudio,
 * which owns them from then on; InstallDeviceAudio gives that object to the engine or logs why
 * there is none. Load on the base class reaches BackendLoad, which fills the buffers, and this
 * must happen before BackendPlay indexes them. The AL calls act on the current context, so it is
 * made current before the object is built.
 */
#include "platform/audio/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifndef __EMSCRIPTEN__
#include <AL/alext.h>
#endif

#include <cstdint>
#include <utility>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <unistd.h>
#endif

#include "platform/audio/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/services/Log.h"

namespace tf {

namespace {

#ifndef __EMSCRIPTEN__
// The sound libraries under OpenAL Soft print their own complaints while they look for a
// device; a machine without one is normal here (CI, a server), and one info line says so.
class QuietStderr {
public:
    // Points descriptor 2 at /dev/null for the lifetime of the object. This affects the whole
    // process, so the scope should stay short.
    QuietStderr()
    {
        saved_ = dup(2);
        const int sink = open("/dev/null", O_WRONLY);
        // Redirects only when the old descriptor was saved, since otherwise there would be no way
        // back.
        if (saved_ >= 0 && sink >= 0) dup2(sink, 2);
        if (sink >= 0) close(sink);
    }
    ~QuietStderr()
    {
        // Without a saved copy nothing was redirected, so there is nothing to restore.
        if (saved_ < 0) return;
        dup2(saved_, 2);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};
#endif

class OpenAlAudio final : public Audio {
public:
    OpenAlAudio(ALCdevice* device, ALCcontext* context) : device_(device), context_(context)
    {
        // The base class records plays by default; turning it off keeps a long session from piling
        // up entries.
        recording = false;
        alGenSources(kAudioVoices, sources_);
    }
    ~OpenAlAudio() override
    {
        // The order matters: OpenAL refuses to delete a buffer still attached to a source, so the
        // sources go first. The context must stop being current before it is destroyed, and the
        // device can close only once its context is gone.
        StopSources();
        alDeleteSources(kAudioVoices, sources_);
        if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    bool audible() const override { return true; }
    int VoicesSounding() const override
    {
        int n = 0;
        for (ALuint s : sources_) {
            ALint state = 0;
            alGetSourcei(s, AL_SOURCE_STATE, &state);
            n += state == AL_PLAYING ? 1 : 0;
        }
        return n;
    }

protected:
    void BackendLoad(const SoundBank& bank) override
    {
        // Detaches the old buffers so that they can be deleted. OpenAL refuses this on a playing
        // or paused source; Audio::Load has already called StopAll, which stops them.
        for (ALuint s : sources_) alSourcei(s, AL_BUFFER, 0);
        if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
        // Same order as bank.sounds, so a SoundId indexes this list directly.
        buffers_.assign(bank.sounds.size(), 0);
        if (buffers_.empty()) return;
        alGenBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
        std::vector<float> samples;
        std::vector<std::int16_t> pcm;
        for (std::size_t i = 0; i < bank.sounds.size(); ++i) {
            Synthesize(bank.sounds[i], bank.sampleRate, samples);
            ToPcm16(samples, pcm);
            // The size is in bytes, two for each 16-bit sample: 24000 samples are 48000 bytes.
            alBufferData(buffers_[i], AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2),
                         bank.sampleRate);
        }
    }

    void BackendPlay(int voice, SoundId id, float gain, float pitch) override
    {
        const ALuint source = sources_[voice];
        // A source must be stopped before its buffer can change, and the voice may have been taken
        // over while still sounding.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers_[static_cast<std::size_t>(id)]));
        alSourcef(source, AL_GAIN, gain);
        alSourcef(source, AL_PITCH, pitch);
        alSourcePlay(source);
    }

    void BackendStopAll() override { StopSources(); }

    void BackendPause() override
    {
        // Only voices still playing are held, so that resuming does not replay finished ones.
        held_ = 0;
        for (ALuint s : sources_) {
            ALint state = 0;
            alGetSourcei(s, AL_SOURCE_STATE, &state);
            if (state == AL_PLAYING) heldSources_[held_++] = s;
        }
        for (ALsizei i = 0; i < held_; ++i) alSourcePause(heldSources_[i]);
    }

    void BackendResume() override
    {
        for (ALsizei i = 0; i < held_; ++i) alSourcePlay(heldSources_[i]);
        held_ = 0;
    }

    void BackendMasterGain(float gain) override { alListenerf(AL_GAIN, gain); }

private:
    // One source at a time: the list forms (alSourceStopv and the like) of Emscripten's OpenAL
    // take a source's name for the source itself and throw, which ended the page's start-up.
    void StopSources()
    {
        for (ALuint s : sources_) alSourceStop(s);
    }

    ALCdevice* device_;
    ALCcontext* context_;
    ALuint sources_[kAudioVoices] = {};
    ALuint heldSources_[kAudioVoices] = {};
    ALsizei held_ = 0;
    std::vector<ALuint> buffers_;
};

} // namespace

std::unique_ptr<Audio> OpenDeviceAudio(std::string& why)
{
    ALCdevice* device = nullptr;
    {
#ifndef __EMSCRIPTEN__
        // Lives only in this block, so stderr is back before the result is checked or anything is
        // logged.
        const QuietStderr quiet;
#endif
        device = alcOpenDevice(nullptr);
    }
    if (!device) {
        why = "no audio device";
        return nullptr;
    }
    // OpenAL Soft can hold the mix under full scale itself; the browser's mixer has no such switch.
    ALCint attributes[3] = {0, 0, 0};
#ifdef ALC_OUTPUT_LIMITER_SOFT
    // The list is key, value pairs ended by a zero. Left untouched it is empty; with the limiter
    // filled in, attributes[2] remains as the end mark.
    if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter")) {
        attributes[0] = ALC_OUTPUT_LIMITER_SOFT;
        attributes[1] = ALC_TRUE;
    }
#endif
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        // The context may exist yet have failed to become current, and it has to go before its
        // device closes.
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        why = "the audio device would not start";
        return nullptr;
    }
    return std::make_unique<OpenAlAudio>(device, context);
}

std::string InstallDeviceAudio(Engine& engine)
{
    std::string why;
    std::unique_ptr<Audio> audio = OpenDeviceAudio(why);
    if (audio) {
        engine.SetAudio(std::move(audio));
        return {};
    }
    const std::string line = "Sound: " + why + "; playing on silently";
    engine.log().Info(line);
    return line;
}

} // namespace tf
