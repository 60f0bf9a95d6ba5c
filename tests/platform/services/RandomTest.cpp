// The shared generator draws as std::mt19937_64 does, and its saved state is the text the standard
// libraries' streams wrote for it: saves made before keep loading and continue the same draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/Random.h"

namespace tf {
namespace {

std::vector<std::uint64_t> Draws(Random& r, int n)
{
    std::vector<std::uint64_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.Next());
    return out;
}

std::vector<std::uint64_t> Draws(std::mt19937_64& g, int n)
{
    std::vector<std::uint64_t> out;
    for (int i = 0; i < n; ++i) out.push_back(g());
    return out;
}

// Draws before the state is taken: none, within the first buffer, at its end and past it.
const int kDrawnBefore[] = {0, 1, 155, 311, 312, 313, 624, 1000};

TEST(Random, DrawsAsTheStandardMersenneTwisterDoes)
{
    for (const std::uint64_t seed : {0ULL, 1ULL, 42ULL, 0xFFFFFFFFFFFFFFFFULL}) {
        SCOPED_TRACE(seed);
        Random r(seed);
        std::mt19937_64 g(seed);
        EXPECT_EQ(Draws(r, 2000), Draws(g, 2000));
    }
}

// What this build's standard library wrote before (libstdc++'s buffer and place) is what it
// writes now, and a state written that way continues with the same draws.
TEST(Random, StateIsTheTextTheStandardStreamWroteAndContinuesTheDraws)
{
    for (const int drawn : kDrawnBefore) {
        SCOPED_TRACE(drawn);
        std::mt19937_64 g(2027);
        Random r(2027);
        Draws(g, drawn);
        Draws(r, drawn);
        std::ostringstream old;
        old << g;
#ifndef _LIBCPP_VERSION
        EXPECT_EQ(r.SaveState(), old.str());
#endif
        Random back(1);
        ASSERT_TRUE(back.LoadState(old.str()));
        EXPECT_EQ(Draws(back, 700), Draws(g, 700));
    }
}

// Saved, read into a fresh generator and drawn on, in either text: the same draws as the one saved.
TEST(Random, SaveAndLoadRoundTripInBothTexts)
{
    for (const Random::StateText text : {Random::StateText::LastWords, Random::StateText::Buffer})
        for (const int drawn : kDrawnBefore) {
            SCOPED_TRACE(drawn);
            Random a(7);
            Draws(a, drawn);
            const std::string state = a.SaveState(text);
            Random b(99);
            ASSERT_TRUE(b.LoadState(state));
            EXPECT_EQ(b.SaveState(text), state);
            EXPECT_EQ(Draws(b, 700), Draws(a, 700));
        }
}

// A state the web build wrote with its standard library (libc++: the last words drawn, oldest
// first) after 500 draws from seed 2027, and its next three draws.
TEST(Random, AStateTheWebBuildWroteLoadsAndContinuesItsDraws)
{
    std::ifstream file(std::string(TENFOLD_TEST_DIR) + "/services/data/random-state-web.txt");
    std::string state;
    ASSERT_TRUE(std::getline(file, state));
    std::vector<std::uint64_t> next;
    for (std::uint64_t v = 0; file >> v;) next.push_back(v);
    ASSERT_EQ(next.size(), 3u);
    Random r(1);
    ASSERT_TRUE(r.LoadState(state));
    EXPECT_EQ(Draws(r, 3), next);
    // Written again the web build's way, it is the same text.
    Random again(2027);
    Draws(again, 500);
    EXPECT_EQ(again.SaveState(Random::StateText::LastWords), state);
}

TEST(Random, TextThatIsNoStateIsRefusedAndLeavesTheGeneratorAlone)
{
    Random source(5);
    const std::string good = source.SaveState(Random::StateText::Buffer);
    const std::string words = good.substr(0, good.rfind(' '));
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"white space only", " \n\t "},
        {"too few numbers", "12 34 56"},
        {"one number too many", good + " 5"},
        {"a place past the buffer", words + " 313"},
        {"a word past 64 bits", "18446744073709551616" + good.substr(good.find(' '))},
        {"a negative word", "-1" + good.substr(good.find(' '))},
        {"a signed word", "+1" + good.substr(good.find(' '))},
        {"a letter after a word", words + "x 312"},
        {"words run together by a comma", words + ",312"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Random r(11);
        Draws(r, 400);
        const std::string before = r.SaveState();
        EXPECT_FALSE(r.LoadState(c.text));
        EXPECT_EQ(r.SaveState(), before);
    }
    // White space around and between the numbers is fine, as it was for the stream.
    Random r(1);
    EXPECT_TRUE(r.LoadState("\n " + words + "\t\t312 \n"));
}

} // namespace
} // namespace tf
