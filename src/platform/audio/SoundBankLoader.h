// Reads the sound bank, content/sounds.json, checking every value so that a designer's slip is
// named (file, place, fault) instead of heard as a click or silence.
//
//   { "sample_rate": 44100, "master_gain": 0.9,
//     "sounds": { "transfer": { "wave": "triangle", "freq": 660, "freq_end": 990, "length": 0.08,
//                               "attack": 0.002, "decay": 0.03, "sustain": 0.3, "release": 0.03,
//                               "noise": 0.1, "filter": { "type": "lowpass", "cutoff": 5000 },
//                               "gain": 0.45, "voices": 3, "rise": 1, "rise_steps": 12 } } }
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/ContentError.h"
#include "platform/assets/ContentLoader.h"
#include "platform/audio/SoundDef.h"

namespace tf {

inline constexpr const char* kSoundBankFile = "sounds.json";

// On success `out` holds the bank; on failure it is left as it was and `errors` names every fault.
bool ReadSoundBank(const nlohmann::json& doc, SoundBank& out, std::vector<ContentError>& errors);
bool LoadSoundBank(ContentLoader& loader, SoundBank& out, std::vector<ContentError>& errors);

} // namespace tf
