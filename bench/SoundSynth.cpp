// Start-up synthesis of the whole shipped sound bank (content/sounds.json) into the 16-bit
// samples the audio library takes, as the device backend does when the game starts. Goal: at
// most 20 ms for all of them. A second benchmark shows one play costs next to nothing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/assets/ContentLoader.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundBankLoader.h"
#include "platform/audio/SoundSynth.h"

namespace {

constexpr double kGoalMs = 20;

tf::SoundBank ShippedBank()
{
    tf::ContentLoader loader;
    tf::SoundBank bank;
    std::vector<tf::ContentError> errors;
    if (!tf::LoadSoundBank(loader, bank, errors)) {
        for (const tf::ContentError& e : errors) std::fprintf(stderr, "%s\n", e.Format().c_str());
        std::abort();
    }
    return bank;
}

void BM_SynthesizeAllSounds(benchmark::State& state)
{
    const tf::SoundBank bank = ShippedBank();
    std::vector<float> samples;
    std::vector<std::int16_t> pcm;
    std::size_t total = 0;
    for (auto _ : state) {
        total = 0;
        for (const tf::SoundDef& sound : bank.sounds) {
            tf::Synthesize(sound, bank.sampleRate, samples);
            tf::ToPcm16(samples, pcm);
            benchmark::DoNotOptimize(pcm.data());
            total += pcm.size();
        }
    }
    state.counters["sounds"] = static_cast<double>(bank.sounds.size());
    state.counters["seconds_of_sound"] = static_cast<double>(total) / bank.sampleRate;
}
BENCHMARK(BM_SynthesizeAllSounds)->Unit(benchmark::kMillisecond);

// A burst of plays on the service's books (the silent backend), recording off as on a device.
void BM_PlayBurst(benchmark::State& state)
{
    tf::NullAudio audio;
    audio.recording = false;
    audio.Load(ShippedBank());
    const tf::SoundId transfer = audio.Find("transfer");
    double now = 0;
    for (auto _ : state) {
        now += 0.001;
        audio.SetTime(now);
        audio.Play(transfer, 1, 1.1f);
    }
}
BENCHMARK(BM_PlayBurst);

class GoalReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.benchmark_name() == "BM_SynthesizeAllSounds")
                std::printf("%s: %.2f ms for the whole bank (goal: at most %.0f ms)\n", r.benchmark_name().c_str(),
                            r.GetAdjustedRealTime(), kGoalMs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
