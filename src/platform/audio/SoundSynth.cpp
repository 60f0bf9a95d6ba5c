/*
 * Renders a sound sample by sample: a phase counted in periods drives the waveform, noise is
 * blended in, a one-pole filter shapes the result, and gain and envelope scale it. Sweep, note and
 * filter state carry over from one sample to the next, so samples must be made in order from the
 * first. The float samples then become 16-bit integers, which the WAV writer puts behind a 44-byte
 * header.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace tf {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A small fixed-seed generator: the same sound renders the same every time, on every host.
struct Noise {
    // Must not be zero: shifts and exclusive-ors would then give zero for ever. From a nonzero
    // seed the state never reaches it.
    std::uint32_t state = 0x9E3779B9u;
    float Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) * (2.0f / 4294967295.0f) - 1.0f;
    }
};

float Oscillator(Waveform wave, double phase, float duty, Noise& noise)
{
    switch (wave) {
    case Waveform::Sine:
        return static_cast<float>(std::sin(kTwoPi * phase));
    case Waveform::Square:
        return phase < duty ? 1.0f : -1.0f;
    case Waveform::Triangle:
        // Phase 0 gives -1, 0.25 gives 0, 0.5 gives 1, then back down.
        return static_cast<float>(1.0 - 4.0 * std::fabs(phase - 0.5));
    case Waveform::Saw:
        return static_cast<float>(2.0 * phase - 1.0);
    case Waveform::Noise:
        return noise.Next();
    }
    return 0;
}

// Attack and decay from the note's strike; the release closes the whole sound.
float Envelope(const SoundDef& s, double sinceStrike, double t)
{
    float level = s.sustain;
    // With attack 0.002, decay 0.03 and sustain 0.3, 0.017 s after the strike is halfway down the
    // decay: 1 - 0.7 * 0.5 = 0.65. A zero attack or decay skips its branch, so neither division
    // meets a zero.
    if (sinceStrike < s.attack)
        level = static_cast<float>(sinceStrike / s.attack);
    else if (sinceStrike < s.attack + s.decay)
        level = 1.0f - (1.0f - s.sustain) * static_cast<float>((sinceStrike - s.attack) / s.decay);
    const double untilEnd = s.length - t;
    // Scales whatever level the note has reached, so the release may overlap attack or decay.
    if (s.release > 0 && untilEnd < s.release) level *= static_cast<float>(std::max(0.0, untilEnd / s.release));
    return level;
}

void Put16(std::ofstream& out, std::uint16_t v)
{
    // Low byte first, as WAV requires, whatever the host's byte order.
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void Put32(std::ofstream& out, std::uint32_t v)
{
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

} // namespace

std::size_t SoundSampleCount(const SoundDef& sound, int sampleRate)
{
    return static_cast<std::size_t>(std::lround(std::max(0.0f, sound.length) * static_cast<float>(sampleRate)));
}

void Synthesize(const SoundDef& s, int sampleRate, std::vector<float>& out)
{
    const std::size_t n = SoundSampleCount(s, sampleRate);
    out.resize(n);
    if (n == 0 || sampleRate <= 0) return;
    const double rate = sampleRate;
    // The sweep multiplies the frequency by the same ratio every sample.
    const double endFrequency = s.frequencyEnd > 0 ? s.frequencyEnd : s.frequency;
    // The n-th root of the whole ratio: 660 to 990 Hz over 3528 samples multiplies by 1.5^(1/3528)
    // each time.
    const double sweepStep = std::pow(endFrequency / s.frequency, 1.0 / static_cast<double>(n));
    const double filterCoefficient = s.filter == SoundFilter::None ? 1.0 : 1.0 - std::exp(-kTwoPi * s.cutoff / rate);
    Noise noise;
    double frequency = s.frequency;
    double phase = 0;
    double low = 0; // the one-pole low-pass state
    std::size_t note = 0;
    double noteFactor = s.notes.empty() ? 1.0 : std::pow(2.0, s.notes[0] / 12.0);
    double strike = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        if (!s.notes.empty() && s.noteSeconds > 0) {
            // Capped at the last index, so the last note holds to the end.
            const std::size_t due = std::min(s.notes.size() - 1, static_cast<std::size_t>(t / s.noteSeconds));
            if (due != note) {
                note = due;
                noteFactor = std::pow(2.0, s.notes[note] / 12.0);
                strike = static_cast<double>(note) * s.noteSeconds;
            }
        }
        float x = Oscillator(s.wave, phase, s.duty, noise);
        if (s.noise > 0) x = (1.0f - s.noise) * x + s.noise * noise.Next();
        double y = x;
        if (s.filter != SoundFilter::None) {
            low += filterCoefficient * (x - low);
            // High-pass is what the low-pass leaves behind.
            y = s.filter == SoundFilter::LowPass ? low : x - low;
        }
        out[i] = static_cast<float>(y) * s.gain * Envelope(s, t - strike, t);
        phase += frequency * noteFactor / rate;
        // Keeps the phase in [0, 1), the range the waveforms expect; accumulating it avoids jumps
        // when the frequency changes.
        phase -= std::floor(phase);
        frequency *= sweepStep;
    }
}

void ToPcm16(const std::vector<float>& samples, std::vector<std::int16_t>& out)
{
    out.resize(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
}

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate, std::string& error)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    std::vector<std::int16_t> pcm;
    ToPcm16(samples, pcm);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    // Size of all that follows this field: 36 header bytes and the samples.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (std::int16_t v : pcm) Put16(out, static_cast<std::uint16_t>(v));
    // Forces buffered bytes out, so that a full disk shows in the test below.
    out.flush();
    if (!out) {
        error = "could not finish writing " + path;
        return false;
    }
    return true;
}

} // namespace tf
