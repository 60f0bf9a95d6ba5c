// The coin colours stay apart for colour-blind players: every pair that can meet in a shipped
// level, under each simulated deficiency and in lightness; and the content check refuses a level
// that puts a confusable pair together.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ContentFolder.h"
#include "config/Palette.h"

namespace tenfold {
namespace {

using nlohmann::json;
using V = Palette::Vision;

// Loads content through ContentLoader and judges which coin colours may share a level. The first
// half reads the shipped content and measures colour pairs against Palette's own thresholds, after
// which fixed figures and greys check the measuring itself. The second half edits copies of the
// content documents in a ContentFolder, writes them out and loads the result, expecting either a
// refusal that names the pair or no complaint about one. A failed load in Shipped is recorded but
// does not stop the caller, which goes on with whatever content was filled in.
GameContent Shipped()
{
    GameContent content;
    std::vector<ContentError> errors;
    EXPECT_TRUE(ContentLoader::Load(test::ShippedContentDir(), content, errors));
    return content;
}

TEST(PaletteTest, EveryPairThatMeetsInAShippedLevelStaysApartUnderEveryVision)
{
    const GameContent content = Shipped();
    const auto& colors = content.Game.AllColorData;
    // Looks a colour up by its number, not its place in the list. An unknown number fails the test
    // but still returns a value, so the remaining pairs are measured too; a fatal ASSERT could not
    // be used here, since it needs a function returning void.
    const auto rgb = [&](int id) {
        for (const ColorData& c : colors)
            if (c.ColorNo == id) return Palette::Rgb{c.col_material.r, c.col_material.g, c.col_material.b};
        ADD_FAILURE() << "unknown colour " << id;
        return Palette::Rgb{};
    };
    int pairs = 0;
    for (std::size_t level = 0; level < content.Game.All_Level_Targets.size(); ++level) {
        const std::vector<int> ids = Palette::LevelColors(content, level);
        // Starting j after i takes each unordered pair once and never a colour with itself: three
        // ids give 3 pairs, each tried under every vision.
        for (std::size_t i = 0; i < ids.size(); ++i)
            for (std::size_t j = i + 1; j < ids.size(); ++j, ++pairs)
                for (V v : Palette::kVisions)
                    EXPECT_GE(Palette::Distance(rgb(ids[i]), rgb(ids[j]), v), Palette::Threshold(v))
                        << "level " << level + 1 << ": colours " << ids[i] << " and " << ids[j] << " under "
                        << Palette::Name(v);
    }
    // Eight colours form 8 * 7 / 2 = 28 pairs. The count runs over all levels, so a pair that
    // recurs counts again. It also fails when no levels were loaded, where the loops above would
    // pass without measuring anything.
    EXPECT_GT(pairs, 28) << "the levels meet most pairs of the eight colours";
}

// Figures measured on the colours the game shipped before: the simulation and the distance must
// reproduce them, or the floors above mean something else.
struct Known {
    Palette::Rgb a, b;
    V vision;
    float distance;
};
// Channels run from 0 to 1. Black against white fixes the top of the scale at 100, in colour and
// in greyscale; the greyscale figure for blue and purple is their lightness difference, 46 - 45 =
// 1.
const Known kKnown[] = {
    {{0.10f, 0.42f, 0.80f}, {0.56f, 0.30f, 0.74f}, V::Normal, 36},       // blue / purple
    {{0.10f, 0.42f, 0.80f}, {0.56f, 0.30f, 0.74f}, V::Protanopia, 5},    // blue / purple
    {{0.10f, 0.42f, 0.80f}, {0.56f, 0.30f, 0.74f}, V::Deuteranopia, 14}, // blue / purple
    {{0.93f, 0.45f, 0.66f}, {0.10f, 0.66f, 0.70f}, V::Protanopia, 9},    // pink / teal
    {{0.12f, 0.62f, 0.38f}, {0.10f, 0.66f, 0.70f}, V::Tritanopia, 9},    // green / teal
    {{0.95f, 0.52f, 0.10f}, {0.93f, 0.45f, 0.66f}, V::Tritanopia, 12},   // orange / pink
    {{0.10f, 0.42f, 0.80f}, {0.56f, 0.30f, 0.74f}, V::Greyscale, 1},     // lightness 46 and 45
    {{0, 0, 0}, {1, 1, 1}, V::Normal, 100},
    {{0, 0, 0}, {1, 1, 1}, V::Greyscale, 100},
};

TEST(PaletteTest, ReproducesPublishedAndMeasuredDistances)
{
    // The expected figures are whole numbers, so the tolerance covers rounding and little more: 36
    // accepts 35.4 to 36.6.
    for (const Known& k : kKnown)
        EXPECT_NEAR(Palette::Distance(k.a, k.b, k.vision), k.distance, 0.6f) << Palette::Name(k.vision);
}

// The simulated grey is compared with the original under normal vision; passing v to Distance as
// well would apply the deficiency to both sides and could hide a tint that Simulate adds.
TEST(PaletteTest, GreysLookTheSameToEveryVision)
{
    for (float grey : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f})
        for (V v : Palette::kVisions)
            EXPECT_LT(Palette::Distance({grey, grey, grey}, Palette::Simulate({grey, grey, grey}, v), V::Normal), 1.0f)
                << grey << " under " << Palette::Name(v);
}

// One way to spoil the content. breakIt edits the folder's documents before they are written, and
// all the fragments in says must turn up in a single error line. The name also becomes part of the
// test's name, so it must be unique and hold no spaces or punctuation.
struct BadLevel {
    const char* name;
    std::function<void(test::ContentFolder&)> breakIt;
    std::vector<const char*> says;
};

// Builds a level with just the given colours in the deal, equally weighted, and one target of
// colour 0. It has no board, so a case that needs one adds it, and colour 0 belongs to the level
// even when it is not in the list.
json Level(std::initializer_list<int> allowed)
{
    json level = {{"difficulty", "normal"},
                  {"Total_No_Puzzles_Allowed", 20},
                  {"targets", {{{"color", 0}, {"count", 1}}}},
                  {"allowed", json::array()}};
    for (int c : allowed) level["allowed"].push_back({{"color", c}, {"prob", 1}});
    return level;
}

// The id is used as a position in the colours list, so this relies on colour id standing at index
// id in colors.json.
void SetCoin(test::ContentFolder& f, int id, json rgb) { f.Doc("colors.json")["colors"][id]["coin"] = std::move(rgb); }

const BadLevel kBadLevels[] = {
    {"OldBlueAndPurpleUnderProtanopia",
     [](test::ContentFolder& f) {
         // These are the blue and purple of the known figures: 5 apart under protanopia where 20
         // is needed, and 1 in greyscale where 8 is needed. Both shortfalls are expected in the
         // same error line.
         SetCoin(f, 1, {0.10, 0.42, 0.80});
         SetCoin(f, 4, {0.56, 0.30, 0.74});
     },
     {"levels.json: levels[5]: puts blue and purple together", "under protanopia (at least 20 needed)",
      "under greyscale (at least 8 needed)"}},
    {"RedBesideANearRed",
     [](test::ContentFolder& f) {
         SetCoin(f, 5, {0.85, 0.05, 0.12});
     },
     {"levels.json: levels[11]: puts red and orange together", "under normal vision (at least 30 needed)"}},
    {"SameLightnessDifferentHue",
     [](test::ContentFolder& f) {
         // Teal given green's lightness: apart in hue, one grey in a grey picture.
         SetCoin(f, 7, {0.25, 0.56, 0.58});
     },
     {"puts green and teal together", "under greyscale (at least 8 needed)"}},
    {"PairOnlyInTheDeal",
     [](test::ContentFolder& f) {
         SetCoin(f, 2, {0.85, 0.02, 0.12});
         auto& levels = f.Doc("levels.json")["levels"];
         // The target is colour 0 and there is no board, so yellow, colour 2, enters this level
         // through the deal alone.
         levels[2] = Level({0, 2});
     },
     {"levels.json: levels[2]: puts red and yellow together"}},
    {"PairOnlyOnThePreBuiltBoard",
     [](test::ContentFolder& f) {
         SetCoin(f, 3, {0.10, 0.66, 0.64});
         json level = Level({0, 1});
         // Green and teal, 3 and 7, stand only in these stacks: the deal holds 0 and 1 and the
         // target is 0.
         level["board"] = {{{"x", 0}, {"y", 5}, {"color", 3}, {"count", 4}},
                           {{"x", 1}, {"y", 5}, {"color", 7}, {"count", 4}}};
         f.Doc("levels.json")["levels"][3] = level;
     },
     {"levels.json: levels[3]: puts green and teal together"}},
    {"PairOnlyInTheTutorial",
     [](test::ContentFolder& f) {
         SetCoin(f, 6, {0.85, 0.02, 0.10});
         // The edit is in the tutorial file, yet the error is expected against levels[0]: the
         // tutorial board's colours count with those of the first level.
         f.Doc("tutorial.json")["board"][0]["color"] = 6;
     },
     {"levels.json: levels[0]: puts red and pink together"}},
    {"PairOnlyAsTargets",
     [](test::ContentFolder& f) {
         SetCoin(f, 4, {0.12, 0.28, 0.50});
         json level = Level({1, 2});
         // Replaces the whole list, which drops the target of colour 0 that Level puts in.
         level["targets"] = {{{"color", 1}, {"count", 1}}, {{"color", 4}, {"count", 1}}};
         level["allowed"].push_back({{"color", 4}, {"prob", 1}});
         f.Doc("levels.json")["levels"][4] = level;
     },
     {"levels.json: levels[4]: puts blue and purple together"}},
};

class BadLevelTest : public testing::TestWithParam<BadLevel> {};

TEST_P(BadLevelTest, IsRefusedNamingTheLevelThePairAndTheVision)
{
    const BadLevel& c = GetParam();
    test::ContentFolder folder(c.name);
    c.breakIt(folder);
    GameContent out;
    std::vector<ContentError> errors;
    // Fatal, because after a successful load there would be no error lines worth searching.
    ASSERT_FALSE(ContentLoader::Load(folder.Write(), out, errors));
    std::string all;
    bool found = false;
    for (const ContentError& e : errors) {
        const std::string line = e.Format();
        all += "  " + line + "\n";
        // Starts afresh for each error, so fragments scattered over several lines do not add up to
        // a match. Other errors may stand beside the expected one, as a repainted coin can clash
        // in more levels than the case names.
        bool hasAll = true;
        for (const char* part : c.says) hasAll = hasAll && line.find(part) != std::string::npos;
        found = found || hasAll;
    }
    EXPECT_TRUE(found) << "got:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadLevelTest, testing::ValuesIn(kBadLevels),
                         [](const testing::TestParamInfo<BadLevel>& p) { return std::string(p.param.name); });

TEST(PaletteTest, ColoursThatNeverMeetMayBeAlike)
{
    // Two near-identical colours are fine while no level asks for both.
    test::ContentFolder folder("never_meet");
    auto& levels = folder.Doc("levels.json")["levels"];
    // Every use of colour 7 in the levels becomes colour 3, in deals, targets and boards, so that
    // the two no longer meet there.
    for (auto& level : levels) {
        for (auto& a : level["allowed"])
            if (a["color"] == 7) a["color"] = 3;
        for (auto& t : level["targets"])
            if (t["color"] == 7) t["color"] = 3;
        // Asked first because operator[] on a JSON object that can be changed would insert a null
        // board where the level has none.
        if (level.contains("board"))
            for (auto& b : level["board"])
                if (b["color"] == 7) b["color"] = 3;
    }
    folder.Doc("colors.json")["colors"][7]["coin"] = {0.36, 0.57, 0.27};
    GameContent out;
    std::vector<ContentError> errors;
    // The result is left unread: the test asks only that no error holds "together", the word that
    // refusals of a pair carry.
    ContentLoader::Load(folder.Write(), out, errors);
    for (const ContentError& e : errors) EXPECT_EQ(e.Format().find("together"), std::string::npos) << e.Format();
}

} // namespace
} // namespace tenfold
