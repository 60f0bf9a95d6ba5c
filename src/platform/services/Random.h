// The one shared pseudo-random generator. Play seeds it from the clock; tests and tools seed it
// so that any run can be repeated.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace tf {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
    void Seed(std::uint64_t seed) { gen_.seed(seed); }
    void SeedFromClock();

    // Uniform in [0, 1], both ends possible.
    float Value();
    // Uniform in [lo, hi], both ends possible.
    float Range(float lo, float hi);
    // Uniform in [lo, hi); lo when the range is empty.
    int Range(int lo, int hi);

    // The generator's whole state as text, and back: a saved level continues with the draws it
    // would have had. LoadState leaves the generator as it was and returns false on text it
    // cannot read.
    std::string SaveState() const;
    bool LoadState(const std::string& state);

private:
    std::mt19937_64 gen_;
};

Random& GameRandom();

} // namespace tf
