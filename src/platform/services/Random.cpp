#include "platform/services/Random.h"

#include <chrono>
#include <sstream>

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
    const auto bits = static_cast<std::uint32_t>(gen_() >> 40);
    return static_cast<float>(bits) / static_cast<float>(kMax);
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

int Random::Range(int lo, int hi)
{
    if (hi <= lo) return lo;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<std::int64_t>(gen_() % span));
}

std::string Random::SaveState() const
{
    std::ostringstream out;
    out << gen_;
    return out.str();
}

bool Random::LoadState(const std::string& state)
{
    std::istringstream in(state);
    std::mt19937_64 read;
    in >> read;
    if (in.fail()) return false;
    // Nothing but white space may follow the state.
    in >> std::ws;
    if (!in.eof()) return false;
    gen_ = read;
    return true;
}

Random& GameRandom() { return Engine::Current().random(); }

} // namespace tf
