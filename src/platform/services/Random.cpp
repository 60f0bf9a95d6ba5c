/*
 * Draws floats and integers from one 64-bit Mersenne Twister. Each draw moves the shared sequence
 * on, so repeating a run takes the same seed and the same order of calls.
 */
#include "platform/services/Random.h"

#include <chrono>

#include "platform/core/Engine.h"

namespace tf {

void Random::SeedFromClock()
{
    gen_.seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
              static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

float Random::Value()
{
    // 24 bits over the closed interval: 0 and 1 are both reachable.
    constexpr std::uint32_t kMax = (1u << 24) - 1;
    // The top 24 of 64 bits: as many as a float holds exactly, so the conversion does not round.
    const auto bits = static_cast<std::uint32_t>(gen_() >> 40);
    return static_cast<float>(bits) / static_cast<float>(kMax);
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

int Random::Range(int lo, int hi)
{
    if (hi <= lo) return lo;
    // Subtracting in 64 bits avoids overflow when the bounds are far apart. Range(3, 7) has a span
    // of 4 and gives 3 to 6.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<std::int64_t>(gen_() % span));
}

Random& GameRandom() { return Engine::Current().random(); }

} // namespace tf
