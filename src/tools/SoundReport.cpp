#include "tools/SoundReport.h"

#include <cmath>

#include "platform/audio/Audio.h"

namespace tenfold {

namespace {
double Round4(double v) { return std::round(v * 10000.0) / 10000.0; }
} // namespace

nlohmann::ordered_json SoundReport(const tf::Audio& audio)
{
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const tf::PlayedSound& p : audio.played())
        out.push_back({{"t", Round4(p.time)}, {"sound", audio.Name(p.id)}, {"pitch", Round4(p.pitch)}});
    return out;
}

} // namespace tenfold
