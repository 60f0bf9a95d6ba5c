// The level generator: what a seed makes is fixed on every host and unmoved by the levels that
// follow the hand-made ones; each level it makes passes the checker, keeps confusable colours
// apart, declares its band and shows the ideas asked of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "config/ContentChecker.h"
#include "config/ContentFolder.h"
#include "config/ContentLoader.h"
#include "config/LevelGenerator.h"
#include "config/Palette.h"
#include "support/ShippedContent.h"

namespace tenfold {
namespace {

using tenfold::testing::Shipped;

// The loops below cover just the bands listed here, so a band added to Difficulty is untested by
// them until it joins this array.
constexpr Difficulty kBands[] = {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard, Difficulty::VeryHard};

// Gathers the colour ids a level can put in front of the player, from its targets, its allowed
// colours and its pre-placed coins. The set drops repeats, so targets 2 and 0 with allowed 0, 2, 5
// come back as 0, 2, 5, in ascending order.
std::vector<int> Colours(const LevelData& l)
{
    std::set<int> ids;
    // kAnyColor marks a target that accepts every colour; it is no palette entry, so it must not
    // reach the palette check.
    for (const TargetCoinData& t : l.TargetCoins)
        if (t.CoinTypeNeeded.ColorNo != kAnyColor) ids.insert(t.CoinTypeNeeded.ColorNo);
    for (const ProbilityOfColors& a : l.AllowedColors) ids.insert(a.ColorData.ColorNo);
    for (const PreBoardData& b : l.AllPreBoardDatas) ids.insert(b.CoinData.CoinTypeNeeded.ColorNo);
    return {ids.begin(), ids.end()};
}

TEST(LevelGenerator, EveryLevelPassesTheCheckerKeepsColoursApartAndDeclaresItsBand)
{
    for (const Difficulty band : kBands) {
        std::set<std::uint64_t> distinct;
        for (std::uint64_t seed = 0; seed < 40; ++seed) {
            SCOPED_TRACE(std::string(DifficultyName(band)) + " seed " + std::to_string(seed));
            const LevelData l = GenerateLevel(Shipped(), band, seed);
            std::string why;
            EXPECT_TRUE(PassesContentCheck(Shipped(), l, &why)) << why;
            EXPECT_TRUE(Palette::Faults(Shipped().Game.AllColorData, Colours(l)).empty());
            EXPECT_EQ(l.difficulty, band);
            // Levels are told apart by digest, so equal digests count once; up to ten of the forty
            // seeds may repeat an earlier level.
            distinct.insert(LevelDigest(l));
        }
        // Forty seeds give many levels, not a few repeated.
        EXPECT_GE(distinct.size(), 30u) << DifficultyName(band);
    }
}

TEST(LevelGenerator, ALevelShowsEveryIdeaAskedOfIt)
{
    int made = 0;
    for (const Difficulty band : kBands)
        for (const LevelIdea idea : kLevelIdeas) {
            LevelData l;
            std::string error;
            // LevelCandidate serves as a probe here: false means the band cannot offer the idea,
            // and the pair is skipped rather than failed.
            if (!LevelCandidate(Shipped(), band, 11, {idea}, l, error)) continue; // no hand-made level of that kind
            ++made;
            for (std::uint64_t seed = 0; seed < 10; ++seed) {
                SCOPED_TRACE(std::string(DifficultyName(band)) + " " + LevelIdeaName(idea));
                EXPECT_TRUE(ShowsIdea(Shipped(), GenerateLevel(Shipped(), band, seed, {idea}), idea));
            }
        }
    // Without this floor the skip above could pass the test with hardly a pair checked.
    EXPECT_GE(made, 14);
    // Every idea can be had at the normal band.
    for (const LevelIdea idea : kLevelIdeas) {
        LevelData l;
        std::string error;
        EXPECT_TRUE(LevelCandidate(Shipped(), Difficulty::Normal, 3, {idea}, l, error)) << error;
    }
    LevelData l;
    std::string error;
    // Two ideas asked for together must both hold in one candidate. The easy band has none for
    // this pair, and the error must name both ideas in the order they were asked for.
    EXPECT_FALSE(
        LevelCandidate(Shipped(), Difficulty::Easy, 3, {LevelIdea::AnyColour, LevelIdea::ShortColumns}, l, error));
    EXPECT_NE(error.find("any-colour short-columns"), std::string::npos) << error;
}

TEST(LevelGenerator, IdeaNamesReadBack)
{
    for (const LevelIdea idea : kLevelIdeas) {
        // The starting value always differs from the expected one, so a parser that returns true
        // without writing its result fails the comparison. For FewPieces the start is HalfBuilt;
        // for the other ideas it is FewPieces.
        LevelIdea back = idea == LevelIdea::FewPieces ? LevelIdea::HalfBuilt : LevelIdea::FewPieces;
        EXPECT_TRUE(ParseLevelIdea(LevelIdeaName(idea), back));
        EXPECT_EQ(back, idea);
    }
    // A name that does not parse must leave the caller's value alone. Here the name has a space
    // where the written names use a hyphen.
    LevelIdea untouched = LevelIdea::AnyColour;
    EXPECT_FALSE(ParseLevelIdea("half built", untouched));
    EXPECT_EQ(untouched, LevelIdea::AnyColour);
}

// The digests pin the level a seed and a date make: integer arithmetic only, so a host that
// differs (another compiler, the web build) makes the same level or fails here.
TEST(LevelGenerator, ASeedAndADateMakeTheSameLevelEverywhere)
{
    struct Case {
        Difficulty band;
        std::uint64_t seed;
        std::uint64_t digest;
    };
    const Case seeds[] = {
        {Difficulty::Normal, 1, 10267274003813589632ull},
        {Difficulty::Hard, 42, 9168874007439862765ull},
        {Difficulty::Easy, 7, 3740000896693755221ull},
        {Difficulty::VeryHard, 123456789, 18250886282508742700ull},
    };
    // Shipped content is an input too, so editing it can move these digests even when the
    // generator is unchanged. A mismatch prints the whole level as JSON to show what was made.
    for (const Case& c : seeds)
        EXPECT_EQ(LevelDigest(GenerateLevel(Shipped(), c.band, c.seed)), c.digest)
            << DifficultyName(c.band) << " seed " << c.seed << ": "
            << LevelToJson(GenerateLevel(Shipped(), c.band, c.seed));
    struct Day {
        int y, m, d;
        std::uint64_t seed, digest;
    };
    const Day days[] = {
        {2027, 1, 1, 18245266235988278216ull, 5222843700079354750ull},
        {2028, 2, 29, 13523785377909621533ull, 5647287376434940210ull},
        {2031, 12, 31, 4910414960947765148ull, 5405662583728130912ull},
    };
    // Seed and digest are checked separately, so a failure shows whether the date's seed moved or
    // only the level made for it.
    for (const Day& d : days) {
        SCOPED_TRACE(std::to_string(d.y) + "-" + std::to_string(d.m) + "-" + std::to_string(d.d));
        EXPECT_EQ(DailySeed(d.y, d.m, d.d), d.seed);
        EXPECT_EQ(LevelDigest(DailyLevel(Shipped(), d.y, d.m, d.d)), d.digest);
    }
}

TEST(LevelGenerator, EachDayHasItsOwnSeedAcrossMonthAndYearEnds)
{
    // One set spans the whole test: the 366 days of 2028 and one day of 2027 must give 367
    // different seeds.
    std::set<std::uint64_t> seen;
    const int lengths[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}; // 2028, a leap year
    for (int m = 1; m <= 12; ++m)
        for (int d = 1; d <= lengths[m - 1]; ++d) EXPECT_TRUE(seen.insert(DailySeed(2028, m, d)).second);
    // The day after 28 February 2027 is 1 March: the calendar, not the digits, orders days.
    EXPECT_TRUE(seen.insert(DailySeed(2027, 3, 1)).second);
    // The same date asked twice must agree, while neighbouring days across the new year must not.
    EXPECT_EQ(DailySeed(2027, 12, 31), DailySeed(2027, 12, 31));
    EXPECT_NE(DailySeed(2027, 12, 31), DailySeed(2028, 1, 1));
}

TEST(LevelGenerator, LevelsAddedAfterTheHandMadeOnesChangeNothingASeedMakes)
{
    // A copy is extended, so the shared shipped content stays as it is for the other tests.
    GameContent more = Shipped();
    LevelData odd = more.Game.All_Level_Targets.at(5);
    // Seven more pieces make the added level differ from the one it was copied from. It goes at
    // the end, so the existing levels keep their positions.
    odd.Total_No_Puzzles_Allowed += 7;
    more.Game.All_Level_Targets.push_back(odd);
    for (const Difficulty band : kBands)
        for (std::uint64_t seed = 0; seed < 5; ++seed)
            EXPECT_EQ(LevelDigest(GenerateLevel(more, band, seed)), LevelDigest(GenerateLevel(Shipped(), band, seed)));
}

TEST(LevelGenerator, TheEntryWrittenReadsBackAsTheSameLevel)
{
    for (const Difficulty band : kBands) {
        const LevelData made = GenerateLevel(Shipped(), band, 99);
        std::map<std::string, nlohmann::json> docs = test::ShippedDocuments();
        // The level goes through dump and parse so that the loader sees what reading the written
        // text back would give. The map is local, so the addition lasts for one band.
        docs.at(kLevelsFile)["levels"].push_back(nlohmann::json::parse(LevelToJson(made).dump()));
        GameContent loaded;
        std::vector<ContentError> errors, warnings;
        // This has to be fatal, because the checks below read the last loaded level and would have
        // none after a failed load.
        ASSERT_TRUE(ContentLoader::LoadDocuments(docs, loaded, errors, warnings))
            << (errors.empty() ? "" : errors.front().Format());
        // GoogleTest evaluates the streamed message only on failure, when warnings has a first
        // element to read.
        EXPECT_TRUE(warnings.empty()) << warnings.front().Format();
        // The entry was appended last, so it is the last level loaded.
        const LevelData& back = loaded.Game.All_Level_Targets.back();
        EXPECT_EQ(LevelDigest(back), LevelDigest(made)) << DifficultyName(band);
        EXPECT_EQ(back.stars, made.stars);
        // The sizes must match before the loop, which indexes both lists by the length of the made
        // one.
        ASSERT_EQ(back.AllowedColors.size(), made.AllowedColors.size());
        // Probabilities pass through decimal text, so they are compared within a few units of
        // float rounding, not bit for bit.
        for (std::size_t i = 0; i < made.AllowedColors.size(); ++i)
            EXPECT_FLOAT_EQ(back.AllowedColors[i].prob, made.AllowedColors[i].prob);
    }
}

} // namespace
} // namespace tenfold
