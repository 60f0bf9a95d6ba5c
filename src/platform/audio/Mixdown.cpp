/*
 * Rebuilds a recorded run as one mono track of floats. Each sound in the bank is synthesized once,
 * then every valid play is resampled at its pitch and added into the output, which grows as later
 * ends appear. Plays must be in the order they were recorded, because the search for the next play
 * on a voice only looks forward.
 */
#include "platform/audio/Mixdown.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundSynth.h"

namespace tf {

void MixDown(const SoundBank& bank, const std::vector<PlayedSound>& plays, std::vector<float>& out,
             const std::vector<double>& stops)
{
    out.clear();
    const double rate = bank.sampleRate;
    std::vector<std::vector<float>> rendered(bank.sounds.size());
    for (std::size_t i = 0; i < bank.sounds.size(); ++i) Synthesize(bank.sounds[i], bank.sampleRate, rendered[i]);

    for (std::size_t i = 0; i < plays.size(); ++i) {
        const PlayedSound& p = plays[i];
        if (p.id < 0 || static_cast<std::size_t>(p.id) >= rendered.size() || p.pitch <= 0) continue;
        const std::vector<float>& source = rendered[static_cast<std::size_t>(p.id)];
        // Length in seconds at this pitch: 48000 samples at rate 48000 and pitch 2 last 0.5 s.
        double end = p.time + static_cast<double>(source.size()) / rate / p.pitch;
        // A later play on the same voice, or a stop, cuts this one short.
        for (std::size_t j = i + 1; j < plays.size(); ++j)
            if (plays[j].voice == p.voice && plays[j].voice >= 0) {
                end = std::min(end, plays[j].time);
                break;
            }
        for (double stop : stops)
            if (stop >= p.time) end = std::min(end, stop);
        const std::size_t first = static_cast<std::size_t>(std::llround(p.time * rate));
        const std::size_t last = static_cast<std::size_t>(std::llround(end * rate));
        if (last > out.size()) out.resize(last, 0.0f);
        for (std::size_t k = first; k < last; ++k) {
            // Played faster or slower: read the source at the pitch, between its samples.
            const double at = static_cast<double>(k - first) * p.pitch;
            // At pitch 1.5 the fourth output sample reads position 4.5: a is 4, frac is 0.5, so it
            // is the mean of samples 4 and 5. Past the last sample the neighbour counts as
            // silence.
            const std::size_t a = static_cast<std::size_t>(at);
            if (a >= source.size()) break;
            const float next = a + 1 < source.size() ? source[a + 1] : 0.0f;
            const float frac = static_cast<float>(at - static_cast<double>(a));
            out[k] += p.gain * (source[a] + (next - source[a]) * frac);
        }
    }
    for (float& v : out) v *= bank.masterGain;
}

} // namespace tf
