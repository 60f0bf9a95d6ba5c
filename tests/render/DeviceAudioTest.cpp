// The device backend through OpenAL Soft, with the window host's libraries. OpenAL Soft's file
// writer stands in for a sound card: what the game plays is mixed by the library into a WAV
// file, read back here. Without a device the engine keeps its silent service with one info line.
// OpenAL Soft reads its configuration once per process, so each case runs in a forked child.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets/ContentLoader.h"
#include "platform/audio/Audio.h"
#include "platform/audio/SoundBankLoader.h"
#include "platform/core/Engine.h"
#include "platform/services/Log.h"
#ifdef TENFOLD_DEVICE_AUDIO
#include "platform/audio/OpenAlAudio.h"
#endif

namespace tf {
namespace {

namespace fs = std::filesystem;

fs::path Temp(const std::string& name) { return fs::temp_directory_path() / (name + std::to_string(getpid())); }

// Points OpenAL Soft at its file writer; an empty file leaves the writer without a file to open.
void UseFileWriter(const fs::path& conf, const std::string& file)
{
    std::ofstream(conf) << "[general]\ndrivers = wave\n[wave]\n" << (file.empty() ? "" : "file = " + file + "\n");
    setenv("ALSOFT_CONF", conf.c_str(), 1);
}

// The peak of a WAV file's samples, as a share of full scale (16-bit or float data).
double WavPeak(const fs::path& file, std::size_t& samples)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    samples = 0;
    int bits = 16;
    double peak = 0;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        std::uint32_t size = 0;
        std::memcpy(&size, &b[at + 4], 4);
        const std::string id(&b[at], 4);
        if (id == "fmt ") std::memcpy(&bits, &b[at + 22], 2), bits &= 0xffff;
        if (id == "data") {
            const std::size_t end = std::min(b.size(), at + 8 + size);
            for (std::size_t i = at + 8; i + bits / 8 <= end; i += static_cast<std::size_t>(bits / 8), ++samples) {
                double v = 0;
                if (bits == 16) {
                    std::int16_t s = 0;
                    std::memcpy(&s, &b[i], 2);
                    v = s / 32768.0;
                } else {
                    float f = 0;
                    std::memcpy(&f, &b[i], 4);
                    v = f;
                }
                peak = std::max(peak, std::fabs(v));
            }
            break;
        }
        at += 8 + size + (size & 1);
    }
    return peak;
}

class DeviceAudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
#ifndef TENFOLD_DEVICE_AUDIO
        GTEST_SKIP() << "built without OpenAL";
#endif
        // Forked, not run again from the start: the child writes where the parent will read.
        GTEST_FLAG_SET(death_test_style, "fast");
    }
};

#ifdef TENFOLD_DEVICE_AUDIO

TEST_F(DeviceAudioTest, WhatTheGamePlaysIsMixedByTheLibrary)
{
    const fs::path conf = Temp("tenfold_alsoft_"), wav = Temp("tenfold_mixed_");
    fs::remove(wav);
    EXPECT_EXIT(
        {
            UseFileWriter(conf, wav.string());
            std::string why;
            std::unique_ptr<Audio> audio = OpenDeviceAudio(why);
            if (!audio || !audio->audible()) std::exit(2);
            ContentLoader loader(TENFOLD_CONTENT_DIR);
            SoundBank bank;
            std::vector<ContentError> errors;
            if (!LoadSoundBank(loader, bank, errors)) std::exit(3);
            audio->Load(bank); // synthesized into the library's buffers
            audio->Play(audio->Find("confirm"));
            audio->Play(audio->Find("transfer"), 1, 1.5f);
            if (audio->VoicesSounding() == 0) std::exit(4);
            // The writer mixes at the pace of a sound card: wait for the library to say it is done.
            for (int i = 0; i < 6000 && audio->VoicesSounding() > 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (audio->VoicesSounding() > 0) std::exit(5);
            audio.reset(); // closing the device finishes the file
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    std::size_t samples = 0;
    const double peak = WavPeak(wav, samples);
    // At least the confirmation's 0.16 s, in stereo, at the writer's rate.
    EXPECT_GT(samples, 2u * 44100u * 16u / 100u);
    EXPECT_GT(peak, 0.05) << "nothing was heard";
    EXPECT_LT(peak, 0.99) << "clipped";
    fs::remove(wav);
    fs::remove(conf);
}

TEST_F(DeviceAudioTest, WithoutADeviceTheGamePlaysOnSilentlyWithOneInfoLine)
{
    const fs::path conf = Temp("tenfold_alsoft_none_");
    EXPECT_EXIT(
        {
            UseFileWriter(conf, "");
            Engine engine;
            Audio* silent = &engine.audio();
            const std::string line = InstallDeviceAudio(engine);
            if (line != "Sound: no audio device; playing on silently") std::exit(2);
            if (&engine.audio() != silent || engine.audio().audible()) std::exit(3);
            int info = 0;
            for (const LogLine& l : engine.log().lines()) {
                if (l.level == LogLevel::Error) std::exit(4);
                info += l.text == line ? 1 : 0;
            }
            std::exit(info == 1 ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
    fs::remove(conf);
}

#endif

} // namespace
} // namespace tf
