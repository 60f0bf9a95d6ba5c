// Offline synthesis of one sound into mono samples, and the 16-bit forms the audio library and
// a WAV file take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/SoundDef.h"

namespace tf {

// How many samples the sound lasts at this rate.
std::size_t SoundSampleCount(const SoundDef& sound, int sampleRate);

// Renders the sound into `out` (resized to SoundSampleCount), samples nominally in [-1, 1].
// The same parameters always give the same samples: the noise has a fixed seed.
void Synthesize(const SoundDef& sound, int sampleRate, std::vector<float>& out);

// Rounds to signed 16-bit, clamping anything outside full scale.
void ToPcm16(const std::vector<float>& samples, std::vector<std::int16_t>& out);

// A mono 16-bit PCM WAV file; false with `error` saying why.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error);

} // namespace tf
