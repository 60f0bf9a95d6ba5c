// What was heard in a run, for reports: each sound played, in order, with its time and pitch.
#pragma once

#include <vector>

#include "nlohmann/json.hpp"

namespace tf {
class Audio;
struct SoundBank;
} // namespace tf

namespace tenfold {

// [{"t": 1.2083, "sound": "transfer", "pitch": 1.1225}, ...]
nlohmann::ordered_json SoundReport(const tf::Audio& audio);

// The sounds of a report mixed down as they were heard: each is played again at its time on a
// silent service with the bank, so that it finds the voice it had. Sounds the bank lacks are
// skipped.
void MixReport(const nlohmann::json& sounds, const tf::SoundBank& bank, std::vector<float>& out);

} // namespace tenfold
