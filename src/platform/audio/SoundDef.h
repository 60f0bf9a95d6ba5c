// One sound as a designer describes it: a waveform with its pitch and sweep (or a short run of
// notes), an envelope, a share of noise, a filter, a length and a level. The game synthesizes
// every sound from these at start-up; nothing is recorded or downloaded.
#pragma once

#include <string>
#include <vector>

namespace tf {

// Voices the audio service mixes at once, over all sounds.
inline constexpr int kAudioVoices = 8;

enum class Waveform { Sine, Square, Triangle, Saw, Noise };
enum class SoundFilter { None, LowPass, HighPass };

struct SoundDef {
    std::string name;
    Waveform wave = Waveform::Sine;
    float frequency = 440;  // Hz at the start
    float frequencyEnd = 0; // Hz at the end, swept exponentially; 0 holds the start pitch
    float duty = 0.5f;      // share of each period a square wave is high
    // Semitones above the pitch, played in turn, each for noteSeconds; the last holds to the end.
    // Each note strikes the envelope's attack and decay again.
    std::vector<float> notes;
    float noteSeconds = 0;
    // Envelope, seconds (sustain is a level from 0 to 1). The release ends the sound.
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.5f;
    float release = 0.05f;
    float length = 0.2f; // seconds
    float noise = 0;     // share of white noise mixed in, 0 to 1
    SoundFilter filter = SoundFilter::None;
    float cutoff = 0;  // Hz, for the filter
    float gain = 0.5f; // peak level before the master gain, under 1
    // Playback: at most this many voices play this sound at once (a new one takes the oldest).
    int voices = 2;
    // For sounds whose pitch follows a count: semitones per step, and the highest step.
    float rise = 0;
    int riseSteps = 12;

    float Pitch(int step) const;
};

struct SoundBank {
    int sampleRate = 44100;
    float masterGain = 1;
    std::vector<SoundDef> sounds;

    const SoundDef* Find(const std::string& soundName) const;
};

} // namespace tf
