/*
 * Turns the sounds an audio service has played into JSON rows, and turns such rows back into mixed
 * samples by replaying them.
 */
#include "tools/SoundReport.h"

#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/Mixdown.h"

namespace tenfold {

namespace {
double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }
} // namespace

nlohmann::ordered_json SoundReport(const tf::Audio& audio)
{
    // Starts as an array so that a run without sounds gives [] and not null.
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const tf::PlayedSound& p : audio.played())
        out.push_back({{"t", Round4(p.time)}, {"sound", audio.Name(p.id)}, {"pitch", Round4(p.pitch)}});
    return out;
}

void MixReport(const nlohmann::json& sounds, const tf::SoundBank& bank, std::vector<float>& out)
{
    tf::NullAudio audio;
    audio.Load(bank);
    for (const nlohmann::json& s : sounds) {
        // Play is given no time, so the clock has to be moved first.
        audio.SetTime(s.value("t", 0.0));
        audio.Play(audio.Find(s.value("sound", std::string())), 1, s.value("pitch", 1.0f));
    }
    tf::MixDown(audio.bank(), audio.played(), out);
}

} // namespace tenfold
