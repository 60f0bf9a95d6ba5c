#include "platform/services/Random.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/core/Engine.h"

namespace tf {

namespace {

// std::mt19937_64's parameters.
constexpr std::size_t kShift = 156;
constexpr std::uint64_t kXorMask = 0xb5026f5aa96619e9ULL;
constexpr std::uint64_t kUpper = ~std::uint64_t{0} << 31;
constexpr std::uint64_t kLower = ~kUpper;

std::uint64_t Mix(std::uint64_t upperOf, std::uint64_t lowerOf, std::uint64_t shifted)
{
    const std::uint64_t y = (upperOf & kUpper) | (lowerOf & kLower);
    return shifted ^ (y >> 1) ^ ((y & 1) ? kXorMask : 0);
}

// The unsigned decimal numbers of a text parted by white space; false on anything else.
bool ReadNumbers(const std::string& text, std::vector<std::uint64_t>& out)
{
    const char* p = text.c_str();
    for (;;) {
        while (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
        if (*p == '\0') return true;
        if (*p < '0' || *p > '9') return false;
        char* end = nullptr;
        errno = 0;
        const unsigned long long v = std::strtoull(p, &end, 10);
        if (errno == ERANGE) return false;
        if (*end != '\0' && *end != ' ' && *end != '\n' && *end != '\t' && *end != '\r' && *end != '\v' && *end != '\f')
            return false;
        out.push_back(v);
        p = end;
    }
}

} // namespace

void Random::Seed(std::uint64_t seed)
{
    words_[0] = seed;
    for (std::size_t i = 1; i < kWords; ++i)
        words_[i] = 6364136223846793005ULL * (words_[i - 1] ^ (words_[i - 1] >> 62)) + i;
    next_ = kWords;
    pastKnown_ = true;
}

void Random::Twist()
{
    past_ = words_;
    pastKnown_ = true;
    for (std::size_t k = 0; k < kWords - kShift; ++k) words_[k] = Mix(words_[k], words_[k + 1], words_[k + kShift]);
    for (std::size_t k = kWords - kShift; k < kWords - 1; ++k)
        words_[k] = Mix(words_[k], words_[k + 1], words_[k + kShift - kWords]);
    words_[kWords - 1] = Mix(words_[kWords - 1], words_[0], words_[kShift - 1]);
    next_ = 0;
}

std::uint64_t Random::Next()
{
    if (next_ >= kWords) Twist();
    std::uint64_t z = words_[next_++];
    z ^= (z >> 29) & 0x5555555555555555ULL;
    z ^= (z << 17) & 0x71d67fffeda60000ULL;
    z ^= (z << 37) & 0xfff7eee000000000ULL;
    z ^= z >> 43;
    return z;
}

void Random::SeedFromClock()
{
    Seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
         static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

float Random::Value()
{
    // 24 bits over the closed interval: 0 and 1 are both reachable.
    constexpr std::uint32_t kMax = (1u << 24) - 1;
    const auto bits = static_cast<std::uint32_t>(Next() >> 40);
    return static_cast<float>(bits) / static_cast<float>(kMax);
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

int Random::Range(int lo, int hi)
{
    if (hi <= lo) return lo;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return static_cast<int>(lo + static_cast<std::int64_t>(Next() % span));
}

// The text is what the standard library's stream wrote for its generator, so that saves read
// either way: libc++ (the web build) the last kWords words drawn, oldest first; libstdc++ (the
// native builds) its buffer of words, then the place of the next one in it. Both are read on
// every host.
std::string Random::SaveState() const
{
#ifdef _LIBCPP_VERSION
    return SaveState(StateText::LastWords);
#else
    return SaveState(StateText::Buffer);
#endif
}

std::string Random::SaveState(StateText text) const
{
    // Written in place: a word of 20 digits would be a heap string of its own through to_string,
    // and the state is written at every rest the game keeps.
    std::string out((kWords + 1) * 21, '\0'); // every word and the place, each at most 20 digits and a space
    char* at = out.data();
    char* const end = at + out.size();
    const auto put = [&at, end, &out](std::uint64_t v) {
        if (at != out.data()) *at++ = ' ';
        at = std::to_chars(at, end, v).ptr;
    };
    if (text == StateText::LastWords && (pastKnown_ || next_ == kWords)) {
        for (std::size_t i = next_; i < kWords; ++i) put(past_[i]);
        for (std::size_t i = 0; i < next_; ++i) put(words_[i]);
    } else {
        for (const std::uint64_t w : words_) put(w);
        put(next_);
    }
    out.resize(static_cast<std::size_t>(at - out.data()));
    return out;
}

bool Random::LoadState(const std::string& state)
{
    std::vector<std::uint64_t> numbers;
    if (!ReadNumbers(state, numbers)) return false;
    if (numbers.size() == kWords) {
        // The last words drawn: the next draw twists them.
        std::copy(numbers.begin(), numbers.end(), words_.begin());
        next_ = kWords;
        pastKnown_ = true;
        return true;
    }
    if (numbers.size() != kWords + 1 || numbers[kWords] > kWords) return false;
    std::copy(numbers.begin(), numbers.begin() + kWords, words_.begin());
    next_ = static_cast<std::size_t>(numbers[kWords]);
    // Words of the buffer already drawn were made from ones no longer there.
    pastKnown_ = next_ == kWords;
    return true;
}

Random& GameRandom() { return Engine::Current().random(); }

} // namespace tf
