// The texts: every key in every language with the same slots, looked up in the language chosen,
// and a texts file that breaks that refused with a line naming the key and the language.
#include <gtest/gtest.h>

#include <functional>

#include "ContentFolder.h"
#include "config/Texts.h"

namespace tenfold {
namespace {

using nlohmann::json;

// Exercises the text table as loaded content and as a live lookup. The refusal cases parse the
// shipped texts, spoil one thing, write the result into a ContentFolder's directory and expect the
// loader to name the spot. The lookup test instead installs a small table in Texts, whose table
// and language are shared by the whole process, and so has to put the shipped one back.
json ShippedTexts()
{
    return json::parse(test::ReadText(std::filesystem::path(test::ShippedContentDir()) / kTextsFile));
}

// Returns a reference into doc, so callers edit the document in place. A key that is not there
// throws, which fails the case instead of letting it run on unspoilt texts.
json& Text(json& doc, const char* key)
{
    for (json& t : doc["texts"])
        if (t["key"] == key) return t;
    throw std::runtime_error(std::string("no text ") + key);
}

// breakIt gets both the parsed texts and the folder, since a case may spoil another file that
// refers to a text, as the tutorial one does.
struct BadTexts {
    const char* name;
    std::function<void(json& texts, test::ContentFolder&)> breakIt;
    const char* says;
};

// Each says is a piece of one error line, and some stop before the line's end. An empty
// translation is expected to be reported as missing, just like an absent one. For a doubled
// language the later entry is blamed: languages[3] takes the code "de" that languages[1] already
// has.
const BadTexts kBad[] = {
    {"MissingTranslation", [](json& t, test::ContentFolder&) { Text(t, "win.next").erase("pl"); },
     "texts.json: texts \"win.next\".pl: is missing: every text needs every language"},
    {"EmptyTranslation", [](json& t, test::ContentFolder&) { Text(t, "fail.retry")["ru"] = ""; },
     "texts.json: texts \"fail.retry\".ru: is missing"},
    {"SlotLost", [](json& t, test::ContentFolder&) { Text(t, "fail.price")["de"] = "Weiter kostet {price} Münzen"; },
     "texts.json: texts \"fail.price\".de: has other {...} slots than the en text"},
    {"SlotMisspelt", [](json& t, test::ContentFolder&) { Text(t, "hud.level")["tr"] = "Seviye {no}"; },
     "texts.json: texts \"hud.level\".tr: has other {...} slots"},
    {"KeyTwice", [](json& t, test::ContentFolder&) { t["texts"].push_back(t["texts"][0]); },
     "the key \"hud.level\" is given twice"},
    {"LanguageTwice", [](json& t, test::ContentFolder&) { t["languages"][3]["code"] = "de"; },
     "texts.json: languages[3].code: \"de\" is given twice"},
    {"LanguageWithoutItsName", [](json& t, test::ContentFolder&) { t["languages"][2]["name"] = ""; },
     "texts.json: languages[2].name: is empty"},
    {"TutorialNamesNoText",
     [](json&, test::ContentFolder& f) { f.Doc("tutorial.json")["drop_hint"] = "tutorial.dorp"; },
     "tutorial.json: drop_hint: names the text \"tutorial.dorp\", which texts.json lacks"},
    {"NoLanguages", [](json& t, test::ContentFolder&) { t["languages"] = json::array(); },
     "texts.json: languages: at least one language is needed"},
};

class BadTextsTest : public testing::TestWithParam<BadTexts> {};

TEST_P(BadTextsTest, IsRefusedNamingTheKeyAndTheLanguage)
{
    const BadTexts& c = GetParam();
    test::ContentFolder folder(c.name);
    json texts = ShippedTexts();
    c.breakIt(texts, folder);
    const std::string dir = folder.Write();
    // Comes after Write, which provides the directory and must not overwrite the spoilt file. The
    // stream is a temporary, so it is flushed and closed at the end of this statement, before Load
    // reads the file.
    std::ofstream(std::filesystem::path(dir) / kTextsFile, std::ios::binary) << texts.dump(4);
    GameContent out;
    std::vector<ContentError> errors;
    ASSERT_FALSE(ContentLoader::Load(dir, out, errors));
    std::string all;
    bool found = false;
    for (const ContentError& e : errors) {
        all += "  " + e.Format() + "\n";
        found = found || e.Format().find(c.says) != std::string::npos;
    }
    EXPECT_TRUE(found) << "got:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadTextsTest, testing::ValuesIn(kBad),
                         [](const testing::TestParamInfo<BadTexts>& p) { return std::string(p.param.name); });

TEST(TextsTest, TheShippedTextsSpeakTenLanguagesWithEveryKeyInEach)
{
    GameContent content;
    std::vector<ContentError> errors;
    ASSERT_TRUE(ContentLoader::Load(test::ShippedContentDir(), content, errors));
    std::string codes;
    // Joined in table order, so the comparison checks the order as well as the set. English has to
    // come first, as lookups fall back to the first language.
    for (const TextLanguage& l : content.Texts.languages) codes += l.code + " ";
    EXPECT_EQ(codes, "en de fr es it pt nl pl tr ru ");
    EXPECT_GE(content.Texts.texts.size(), 25u);
}

TEST(TextsTest, LooksUpInTheLanguageChosenFillsSlotsAndFallsBackToTheFirst)
{
    // A copy, kept to restore the shared table at the end. The checks in between are EXPECTs,
    // since a fatal one would return early and leave the small table installed for later tests.
    const TextTable shipped = Texts::Table();
    TextTable t;
    t.languages = {{"en", "English"}, {"de", "Deutsch"}};
    t.texts["hud.level"] = {{"en", "Level {n}"}, {"de", "Stufe {n}"}};
    t.texts["only.en"] = {{"en", "Only English"}};
    Texts::Install(t);
    // Read after Install, so the rise checked below can come only from SetLanguage.
    const std::uint64_t before = Texts::Version();
    EXPECT_TRUE(Texts::SetLanguage("de"));
    EXPECT_GT(Texts::Version(), before) << "labels must know to look again";
    EXPECT_EQ(Texts::Format("hud.level", {{"n", "12"}}), "Stufe 12");
    EXPECT_EQ(Texts::Get("only.en"), "Only English");
    // A key the table lacks comes back unchanged, so plain words can be passed where a key is
    // expected.
    EXPECT_EQ(Texts::Get("Words as they stand"), "Words as they stand");
    EXPECT_FALSE(Texts::SetLanguage("xx"));
    // The refused code "xx" leaves the earlier choice in force.
    EXPECT_EQ(Texts::Language(), "de");
    Texts::Install(shipped);
    Texts::SetLanguage("en");
}

} // namespace
} // namespace tenfold
