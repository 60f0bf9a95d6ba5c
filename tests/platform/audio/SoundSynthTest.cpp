// Offline synthesis: every shipped sound renders audibly, under full scale, for the length its
// parameters give and ending without a click; the pitch, sweep, notes and filter do what they
// say (read back from the rendered samples); and a WAV file holds exactly the samples.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/assets/ContentLoader.h"
#include "platform/audio/SoundBankLoader.h"
#include "platform/audio/SoundSynth.h"

namespace tf {
namespace {

// The rate for sounds built in these tests; shipped sounds are rendered at their own bank's rate.
constexpr int kRate = 44100;

// The largest absolute sample in the half-open range from, to. The end is clamped to the buffer,
// so the default covers everything, and a range that starts past the end gives 0.
float Peak(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX)
{
    float peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i) peak = std::max(peak, std::fabs(s[i]));
    return peak;
}

// Root mean square level, summed in double to keep precision over many samples. An empty buffer
// gives 0 instead of dividing by zero.
double Rms(const std::vector<float>& s)
{
    double sum = 0;
    for (float v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

// The frequency heard between two times, from the rising zero crossings.
double FrequencyBetween(const std::vector<float>& s, double from, double to)
{
    // A tone rises through zero once a cycle, so 88 crossings in 0.2 seconds read as 440 Hz. The
    // count is a whole number, which limits the resolution to one over the window's length: 10 Hz
    // for a window of 0.1 seconds. The division uses the requested window, so it should lie inside
    // the buffer or the result reads low.
    const std::size_t a = static_cast<std::size_t>(from * kRate), b = static_cast<std::size_t>(to * kRate);
    int crossings = 0;
    for (std::size_t i = a + 1; i < b && i < s.size(); ++i) crossings += (s[i - 1] < 0 && s[i] >= 0) ? 1 : 0;
    return crossings / (to - from);
}

// The root is passed explicitly, so the default root and the environment play no part. EXPECT is
// used because ASSERT cannot return from a function with a result; a failed load still returns the
// bank, and the caller must check that it has sounds.
SoundBank ShippedBank()
{
    ContentLoader loader(TENFOLD_CONTENT_DIR);
    SoundBank bank;
    std::vector<ContentError> errors;
    EXPECT_TRUE(LoadSoundBank(loader, bank, errors)) << (errors.empty() ? "" : errors[0].Format());
    return bank;
}

TEST(SoundSynthTest, EveryShippedSoundIsHeardUnderFullScaleForItsLengthAndEndsWithoutAClick)
{
    const SoundBank bank = ShippedBank();
    ASSERT_FALSE(bank.sounds.empty());
    std::vector<float> samples;
    for (const SoundDef& sound : bank.sounds) {
        SCOPED_TRACE(sound.name);
        Synthesize(sound, bank.sampleRate, samples);
        // For example, 0.2 seconds at 22050 gives 4410 samples. Rounding matters because a float
        // product can land just under the whole number.
        EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::lround(sound.length * bank.sampleRate)));
        const float peak = Peak(samples);
        EXPECT_GT(peak, 0.05f) << "silent";
        EXPECT_GT(Rms(samples), 0.01) << "next to silent";
        // Under full scale even at the master gain of one, so no voice clips on its own.
        EXPECT_LT(peak, 0.99f);
        EXPECT_LE(peak, sound.gain * 1.01f) << "louder than its gain";
        // The last millisecond fades out: no click when the voice stops.
        EXPECT_LT(Peak(samples, samples.size() - bank.sampleRate / 1000), 0.02f);
        // Peak passes over NaN, since std::max keeps its first argument when the comparison is
        // false, so its upper bounds alone would not reveal one.
        for (float v : samples) ASSERT_TRUE(std::isfinite(v));
    }
}

// A sound and the frequency expected in two time windows. Steady tones expect the same value in
// both, while the sweep and the notes must differ between them.
struct PitchCase {
    const char* what;
    SoundDef sound;
    double earlyFrom, earlyTo, earlyHz;
    double lateFrom, lateTo, lateHz;
};

// A nearly flat tone: with no decay and full sustain it stays at its gain of 0.5 except for 5 ms
// at each end, so tests can change one parameter and measure its effect.
SoundDef Tone(float hz, float length)
{
    SoundDef s;
    s.name = "tone";
    s.frequency = hz;
    s.length = length;
    s.attack = 0.005f;
    s.decay = 0;
    s.sustain = 1;
    s.release = 0.005f;
    s.gain = 0.5f;
    return s;
}

TEST(SoundSynthTest, PitchSweepAndNotesAreThoseOfTheParameters)
{
    SoundDef sweep = Tone(440, 1);
    // Over one second the frequency is 440 * 2^t. The windows are judged at their midpoints, 0.05
    // and 0.95 seconds, which gives about 455 and 850 Hz.
    sweep.frequencyEnd = 880;
    SoundDef notes = Tone(440, 0.9f);
    // Semitones above the base frequency, starting at 0, 0.3 and 0.6 seconds. The windows used
    // below keep 20 ms clear of each note's edges and expect 880 and about 659 Hz.
    notes.notes = {0, 12, 7};
    notes.noteSeconds = 0.3f;
    SoundDef square = Tone(300, 0.5f);
    square.wave = Waveform::Square;
    SoundDef saw = Tone(500, 0.5f);
    saw.wave = Waveform::Saw;
    SoundDef triangle = Tone(250, 0.5f);
    triangle.wave = Waveform::Triangle;
    const std::vector<PitchCase> cases = {
        {"a held tone", Tone(440, 0.5f), 0.05, 0.25, 440, 0.25, 0.45, 440},
        // Exponential: the middle of the sweep is the geometric mean.
        {"a sweep up an octave", sweep, 0.0, 0.1, 440 * std::pow(2.0, 0.05), 0.9, 1.0, 440 * std::pow(2.0, 0.95)},
        {"an octave then a fifth", notes, 0.32, 0.58, 880, 0.62, 0.88, 440 * std::pow(2.0, 7 / 12.0)},
        {"a square wave", square, 0.05, 0.45, 300, 0.05, 0.45, 300},
        {"a saw wave", saw, 0.05, 0.45, 500, 0.05, 0.45, 500},
        {"a triangle wave", triangle, 0.05, 0.45, 250, 0.05, 0.45, 250},
    };
    std::vector<float> samples;
    for (const PitchCase& c : cases) {
        SCOPED_TRACE(c.what);
        Synthesize(c.sound, kRate, samples);
        EXPECT_NEAR(FrequencyBetween(samples, c.earlyFrom, c.earlyTo), c.earlyHz, c.earlyHz * 0.03);
        EXPECT_NEAR(FrequencyBetween(samples, c.lateFrom, c.lateTo), c.lateHz, c.lateHz * 0.03);
    }
}

TEST(SoundSynthTest, EnvelopeShapesTheLevelAndNotesStrikeAgain)
{
    // The envelope climbs until 0.1, falls to half level by 0.2, holds until 0.8 and fades out by
    // 1.0. With a gain of 0.8 the held level is 0.4.
    SoundDef s = Tone(1000, 1);
    s.attack = 0.1f;
    s.decay = 0.1f;
    s.sustain = 0.5f;
    s.release = 0.2f;
    s.gain = 0.8f;
    std::vector<float> samples;
    Synthesize(s, kRate, samples);
    // The peak over 10 ms, which is ten cycles at 1000 Hz, so it follows the envelope and not the
    // wave's phase. The samples are captured by reference, so the same helper reads the second
    // rendering too.
    auto window = [&](double t) {
        const std::size_t at = static_cast<std::size_t>(t * kRate);
        return Peak(samples, at, at + kRate / 100);
    };
    // The window runs from 0.045 to 0.055, centred on the middle of the attack. Its peak leans
    // towards the later, louder edge, hence the wider tolerance.
    EXPECT_NEAR(window(0.045), 0.8f * 0.5f, 0.06f) << "half way up the attack";
    EXPECT_NEAR(window(0.1), 0.8f, 0.03f) << "the top of the attack";
    EXPECT_NEAR(window(0.5), 0.4f, 0.02f) << "sustained";
    EXPECT_NEAR(window(0.895), 0.2f, 0.03f) << "half way down the release";

    // A second note strikes the attack again: full level right after it starts.
    s.notes = {0, 5};
    // The second note starts at 0.4 and reaches the top of its attack at 0.5, where the single
    // note was already down at 0.4. By 0.7 it has decayed to the sustain level again.
    s.noteSeconds = 0.4f;
    Synthesize(s, kRate, samples);
    EXPECT_NEAR(window(0.5), 0.8f, 0.04f);
    EXPECT_NEAR(window(0.7), 0.4f, 0.02f);
}

TEST(SoundSynthTest, FiltersKeepTheirSideOfTheCutoffAndNoiseIsRepeatable)
{
    SoundDef noise = Tone(440, 0.5f);
    noise.wave = Waveform::Noise;
    std::vector<float> open, low, high, again;
    Synthesize(noise, kRate, open);
    Synthesize(noise, kRate, again);
    EXPECT_EQ(open, again) << "the same parameters give the same samples";
    // Only the filter settings change from here on, so a difference in crossings comes from the
    // filter.
    noise.filter = SoundFilter::LowPass;
    noise.cutoff = 500;
    Synthesize(noise, kRate, low);
    noise.filter = SoundFilter::HighPass;
    noise.cutoff = 5000;
    Synthesize(noise, kRate, high);
    // White noise crosses zero about rate / 4 times a second; a low pass (one pole, gentle) far
    // fewer, a high pass more.
    const double whiteRate = FrequencyBetween(open, 0.05, 0.45);
    // At 44100 the white rate is about 11025, so the low pass must stay below roughly 4400 and the
    // high pass must exceed roughly 12100.
    EXPECT_LT(FrequencyBetween(low, 0.05, 0.45), whiteRate * 0.4);
    EXPECT_GT(FrequencyBetween(high, 0.05, 0.45), whiteRate * 1.1);

    // Noise mixed into a tone roughens it without moving its level past the gain.
    SoundDef mixed = Tone(440, 0.5f);
    // With a gain of 0.5 the peak must lie between 0.3 and 0.5, plus a small rounding allowance.
    // The buffer from the repeat check is reused for the result.
    mixed.noise = 0.5f;
    Synthesize(mixed, kRate, again);
    EXPECT_LE(Peak(again), mixed.gain + 1e-4f);
    EXPECT_GT(Peak(again), mixed.gain * 0.6f);
}

TEST(SoundSynthTest, AWavFileHoldsTheSamplesAsSixteenBitMono)
{
    const SoundDef s = Tone(440, 0.1f);
    std::vector<float> samples;
    Synthesize(s, kRate, samples);
    // The process id keeps test runs at the same time from writing to one file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tenfold_wav_" + std::to_string(getpid()) + ".wav")).string();
    std::string error;
    ASSERT_TRUE(WriteWav(path, samples, kRate, error)) << error;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses stop this from being parsed as a function declaration. The bytes are
    // copied to memory so the file can be removed before the checks, which may return early.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    // A 44-byte header and two bytes a sample: 4410 samples make 8864 bytes.
    ASSERT_EQ(bytes.size(), 44 + samples.size() * 2);
    // Values are put together byte by byte, lowest first as WAV stores them, so the check does not
    // depend on the host's byte order.
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | bytes[at + 3] << 24);
    };
    auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8); };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1) << "PCM";
    EXPECT_EQ(u16(22), 1) << "mono";
    EXPECT_EQ(u32(24), static_cast<std::uint32_t>(kRate));
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(u32(40), samples.size() * 2);
    std::vector<std::int16_t> pcm;
    ToPcm16(samples, pcm);
    // A cycle of 440 Hz takes about 100 samples, so steps of 97 shift through its phase and
    // compare different parts of the wave.
    for (std::size_t i = 0; i < pcm.size(); i += 97)
        ASSERT_EQ(static_cast<std::int16_t>(u16(44 + 2 * i)), pcm[i]) << "sample " << i;

    // A path that cannot be opened must give false and an error that names it.
    EXPECT_FALSE(WriteWav("/nonexistent-folder/x.wav", samples, kRate, error));
    EXPECT_NE(error.find("/nonexistent-folder/x.wav"), std::string::npos);
}

} // namespace
} // namespace tf
