// The daily result's text to share: exactly what a player pastes, in the shipped English texts,
// and one distinct symbol for each shipped coin colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "config/DailyShare.h"
#include "config/Texts.h"
#include "support/ShippedContent.h"

namespace tenfold {
namespace {

using tenfold::testing::Shipped;

// Texts keeps its language outside the fixture, so the fixture sets it up around each test: the
// shipped texts go in first, then English is chosen, because the expected strings below are
// English.
class DailyShareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Texts::Install(Shipped().Texts);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing is compared in
        // the wrong language.
        ASSERT_TRUE(Texts::SetLanguage("en"));
    }
    // The language test ends on Russian; putting English back keeps that from reaching tests run
    // later in the same process.
    void TearDown() override { Texts::SetLanguage("en"); }
};

TEST_F(DailyShareTest, TheTextForAFixedGameIsExactlyWhatIsShared)
{
    // Shipped colours: 0 red, 1 blue, 2 yellow, 3 green, 4 purple, 5 orange, 6 pink, 7 teal.
    struct Case {
        const char* name;
        DailyShareFacts facts;
        std::string text;
    };
    // Facts read: date, won, stars, pieces left, colour ids. Ids 3, 3, 0 give green, green, red,
    // so order and repeats are kept. The last row carries 2 stars yet expects three hollow ones,
    // since a loss overrides the count, and having no ids it ends without a third line or a
    // trailing newline.
    const Case cases[] = {
        {"won with three stars",
         {{2027, 1, 2}, true, 3, 7, {0, 1, 2, 3, 4, 5, 6, 7}},
         "Tenfold daily 2027-01-02\n\u2605\u2605\u2605 7 pieces left\n"
         "\U0001F7E5\U0001F7E6\U0001F7E8\U0001F7E9\U0001F7EA\U0001F7E7\U0001FA77\U0001FA75"},
        {"won with one star and no piece left",
         {{2027, 12, 31}, true, 1, 0, {3, 3, 0}},
         "Tenfold daily 2027-12-31\n\u2605\u2606\u2606 0 pieces left\n\U0001F7E9\U0001F7E9\U0001F7E5"},
        {"lost, whatever pieces were left",
         {{2028, 2, 29}, false, 0, 4, {5}},
         "Tenfold daily 2028-02-29\n\u2606\u2606\u2606 Lost\n\U0001F7E7"},
        {"lost before any ten", {{2027, 3, 9}, false, 2, 0, {}}, "Tenfold daily 2027-03-09\n\u2606\u2606\u2606 Lost"},
    };
    for (const Case& c : cases) EXPECT_EQ(DailyShareText(c.facts, Shipped().Game.AllColorData), c.text) << c.name;
}

TEST_F(DailyShareTest, EveryShippedColourHasASymbolOfItsOwn)
{
    std::set<std::string> seen;
    // insert reports false in its second member for a symbol already in the set, so two colours
    // sharing one fail at the later colour.
    for (const ColorData& colour : Shipped().Game.AllColorData)
        EXPECT_TRUE(seen.insert(ColourSymbol(colour.col_material)).second) << "colour " << colour.ColorNo;
    // An id no colour has is still one symbol, not nothing.
    EXPECT_EQ(ColourSymbol(Shipped().Game.AllColorData, 99), "\u2B1C");
}

TEST_F(DailyShareTest, EveryLanguageFillsItsSlotsOnThreeLines)
{
    // The date holds no digit 5, so finding a 5 in the text proves that the pieces slot was
    // filled.
    const DailyShareFacts facts{{2027, 1, 2}, true, 2, 5, {0, 1}};
    for (const char* lang : {"en", "de", "fr", "es", "it", "pt", "nl", "pl", "tr", "ru"}) {
        ASSERT_TRUE(Texts::SetLanguage(lang));
        const std::string text = DailyShareText(facts, Shipped().Game.AllColorData);
        EXPECT_NE(text.find("2027-01-02"), std::string::npos) << lang;
        EXPECT_NE(text.find("5"), std::string::npos) << lang;
        EXPECT_EQ(text.find("{"), std::string::npos) << lang << ": a slot left unfilled";
        // Two newlines make three lines because the last line ends without one.
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << lang;
    }
}

} // namespace
} // namespace tenfold
