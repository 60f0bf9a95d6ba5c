/*
 * Maps a step count, held within 0 to riseSteps, to a frequency ratio (12 semitones give 2) and
 * finds the first sound of a given name.
 */
#include "platform/audio/SoundDef.h"

#include <algorithm>
#include <cmath>

namespace tf {

float SoundDef::Pitch(int step) const
{
    const int clamped = std::clamp(step, 0, std::max(0, riseSteps));
    return std::pow(2.0f, rise * static_cast<float>(clamped) / 12.0f);
}

const SoundDef* SoundBank::Find(const std::string& soundName) const
{
    for (const SoundDef& s : sounds)
        if (s.name == soundName) return &s;
    return nullptr;
}

} // namespace tf
