// What was heard in a run, for reports: each sound played, in order, with its time and pitch.
#pragma once

#include "nlohmann/json.hpp"

namespace tf {
class Audio;
}

namespace tenfold {

// [{"t": 1.2083, "sound": "transfer", "pitch": 1.1225}, ...]
nlohmann::ordered_json SoundReport(const tf::Audio& audio);

} // namespace tenfold
