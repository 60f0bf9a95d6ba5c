// Renders what the audio service played as a device would have mixed it, offline: for listening
// to a whole run and for checking that loud moments stay under full scale.
#pragma once

#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/SoundDef.h"

namespace tf {

// Each play sounds from its time at its pitch and gain until it ends, its voice is taken by a
// later play, or a stop (times in `stops`) silences everything; the master gain comes last. The
// timeline starts at time 0 and runs to the end of the last sound.
void MixDown(const SoundBank& bank, const std::vector<PlayedSound>& plays, std::vector<float>& out,
             const std::vector<double>& stops = {});

} // namespace tf
