// The offline mix of what was played: each play at its time, pitch and gain, cut short where its
// voice was taken or everything stopped, under the master gain.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/Mixdown.h"
#include "platform/audio/SoundSynth.h"

namespace tf {
namespace {

constexpr int kRate = 8000;

SoundBank Bank()
{
    SoundBank bank;
    bank.sampleRate = kRate;
    bank.masterGain = 0.5f;
    SoundDef s;
    s.name = "beep";
    s.frequency = 200;
    s.length = 0.5f;
    s.attack = 0.001f;
    s.decay = 0;
    s.sustain = 1;
    s.release = 0.001f;
    s.gain = 0.8f;
    bank.sounds = {s};
    return bank;
}

// Where the mix is last audible, in seconds.
double LastSound(const std::vector<float>& mix)
{
    for (std::size_t i = mix.size(); i-- > 0;)
        if (std::fabs(mix[i]) > 1e-3f) return static_cast<double>(i) / kRate;
    return 0;
}

float PeakBetween(const std::vector<float>& mix, double from, double to)
{
    float peak = 0;
    for (std::size_t i = static_cast<std::size_t>(from * kRate); i < mix.size() && i < to * kRate; ++i)
        peak = std::max(peak, std::fabs(mix[i]));
    return peak;
}

TEST(MixdownTest, PlaysSoundAtTheirTimesPitchesAndGainsUntilTheirVoiceIsTaken)
{
    const SoundBank bank = Bank();
    struct Case {
        const char* what;
        std::vector<PlayedSound> plays;
        std::vector<double> stops;
        double lastSound;
        float peak;
    };
    const std::vector<Case> cases = {
        {"one play", {{1.0, 0, 1, 1, 0}}, {}, 1.5, 0.4f},
        {"an octave up lasts half as long", {{1.0, 0, 1, 2, 0}}, {}, 1.25, 0.4f},
        {"at half gain", {{1.0, 0, 0.5f, 1, 0}}, {}, 1.5, 0.2f},
        {"its voice taken by a later play", {{1.0, 0, 1, 1, 0}, {1.2, 0, 0.25f, 2, 0}}, {}, 1.45, 0.4f},
        {"two voices overlap", {{1.0, 0, 1, 1, 0}, {1.2, 0, 1, 1, 1}}, {}, 1.7, 0.8f},
        {"stopped", {{1.0, 0, 1, 1, 0}}, {1.1}, 1.1, 0.4f},
        {"a stop before it does not touch it", {{1.0, 0, 1, 1, 0}}, {0.5}, 1.5, 0.4f},
    };
    std::vector<float> mix;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MixDown(bank, c.plays, mix, c.stops);
        EXPECT_NEAR(LastSound(mix), c.lastSound, 0.01);
        EXPECT_NEAR(PeakBetween(mix, 0, 10), c.peak, 0.02f);
        EXPECT_LT(PeakBetween(mix, 0, 0.999), 1e-6f) << "silent before the first play";
    }
    // Played an octave up, the pitch of the mix doubles.
    MixDown(bank, {{0.0, 0, 1, 2, 0}}, mix);
    int crossings = 0;
    for (std::size_t i = 1; i < static_cast<std::size_t>(0.2 * kRate); ++i)
        crossings += mix[i - 1] < 0 && mix[i] >= 0 ? 1 : 0;
    EXPECT_NEAR(crossings / 0.2, 400, 15);
}

} // namespace
} // namespace tf
