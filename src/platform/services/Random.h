// The one shared pseudo-random generator. Play seeds it from the clock; tests and tools seed it
// so that any run can be repeated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tf {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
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
    // The two texts the standard libraries' streams write (see SaveState); SaveState writes the
    // one of the library this build has. LastWords is Buffer when the words before the buffer are
    // unknown (a Buffer text read with its place inside it).
    enum class StateText { LastWords, Buffer };
    std::string SaveState(StateText text) const;

    // The 64-bit Mersenne Twister, draw for draw std::mt19937_64 (as the saved states are), with
    // its state at hand: the standard library only shows it through its streams, which would
    // bring the whole of them into the web build.
    std::uint64_t Next();
    static constexpr std::size_t kWords = 312;

private:
    void Twist();

    std::array<std::uint64_t, kWords> words_{};
    // The words before the latest twist: the last kWords drawn are past_ from next_ on, then
    // words_ up to next_. Unknown after a state read with a place inside its buffer.
    std::array<std::uint64_t, kWords> past_{};
    bool pastKnown_ = true;
    std::size_t next_ = kWords; // the next word of words_ to draw; kWords: twist first
};

Random& GameRandom();

} // namespace tf
