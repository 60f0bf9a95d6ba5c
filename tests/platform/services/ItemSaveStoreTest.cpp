// The web build's save reader (ItemSaveStore over the browser's local storage), run here over
// items in memory: bounded like the file store's, a damaged item copied aside whole and truly
// reported, newer saves kept, and tabs of one profile never writing older progress over newer.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/assets/JsonFile.h"
#include "platform/core/Engine.h"
#include "platform/services/ItemSaveStore.h"
#include "platform/services/Log.h"

namespace tf {
namespace {

using nlohmann::json;

constexpr const char* kItem = "tenfold.save";

// Several stores on one storage, as tabs of one profile.
class SharedStorage final : public ItemStorage {
public:
    explicit SharedStorage(MemoryItemStorage& s) : s_(s) {}
    Status Read(const std::string& item, std::size_t maxBytes, std::string& text) override
    {
        return s_.Read(item, maxBytes, text);
    }
    bool Write(const std::string& item, const std::string& text) override { return s_.Write(item, text); }
    bool Copy(const std::string& from, const std::string& to) override { return s_.Copy(from, to); }
    bool Has(const std::string& item) override { return s_.Has(item); }

private:
    MemoryItemStorage& s_;
};

json Int(long long v) { return {{"type", "int"}, {"value", v}}; }

std::string Save(int level, int coins)
{
    return json{{"version", 1}, {"entries", {{"DataLevelNo", Int(level)}, {"DataTotalCoins", Int(coins)}}}}.dump();
}

struct ItemCase {
    const char* name;
    std::string item;
    std::string previous; // empty: none
    bool full;            // every write refused
    int level;            // -1: none readable
    bool copiedAside;     // the item's text, whole, under "<item>.broken"
    bool writes;          // a change is stored (false: the item is left as it was)
    const char* says;     // part of the one error line; null: no error line
};

std::string WithNul()
{
    std::string s = Save(30, 500);
    s.insert(s.find("DataLevelNo") + 4, 1, '\0');
    return s;
}

const ItemCase kCases[] = {
    {"Missing", "", "", false, -1, false, true, nullptr},
    {"Good", Save(30, 500), "", false, 30, false, true, nullptr},
    {"NestedAThousandDeep",
     "{\"version\": 1, \"entries\": {\"DataLevelNo\": {\"type\": \"record\", \"value\": " + std::string(1000, '[') +
         std::string(1000, ']') + "}}}",
     Save(29, 480), false, 29, true, true, "nested deeper than 32 levels"},
    {"NulInside", WithNul(), Save(29, 480), false, 29, true, true, "is not valid JSON"},
    {"InvalidUtf8", "{\"version\": 1, \"entries\": {\"Data\xff\": 1}}", "", false, -1, true, true, "\\xFF"},
    {"TooLarge", "{\"version\": 1, \"entries\": {}, \"pad\": \"" + std::string(5 << 20, 'x') + "\"}", "", false, -1,
     true, true, "is too large"},
    {"DamagedWithTheStorageFull", "{ not json", "", true, -1, false, false, "could not be copied aside"},
    {"TypeFlipped", json{{"version", 1}, {"entries", {{"DataLevelNo", {{"type", "inu"}, {"value", 30}}}}}}.dump(),
     Save(29, 480), false, 29, true, true, "has unknown type \"inu\""},
    {"NewerVersion", json{{"version", 2}, {"more", 1}, {"entries", {{"DataLevelNo", Int(30)}}}}.dump(), "", false, 30,
     false, true, nullptr},
};

class ItemSaveStoreCases : public testing::TestWithParam<ItemCase> {
protected:
    int Errors()
    {
        const auto lines = engine.log().lines();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.level == LogLevel::Error; }));
    }
    Engine engine;
};

TEST_P(ItemSaveStoreCases, IsReadWithinBoundsAndNothingIsLost)
{
    const ItemCase& c = GetParam();
    auto owned = std::make_unique<MemoryItemStorage>();
    MemoryItemStorage& storage = *owned;
    if (!c.item.empty()) storage.items[kItem] = c.item;
    if (!c.previous.empty()) storage.items[std::string(kItem) + ".prev"] = c.previous;
    storage.full = c.full;
    std::vector<std::string> warnings;
    ItemSaveStore s(std::move(owned), kItem, {}, [&](const std::string& w) { warnings.push_back(w); });

    EXPECT_EQ(Errors(), c.says ? 1 : 0);
    if (c.says) {
        const std::string line = engine.log().lines().back().text;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        EXPECT_EQ(Printable(line), line) << "the line is printable UTF-8";
        EXPECT_LT(line.size(), 600u);
        // It says where the item went only when it went there.
        EXPECT_EQ(line.find("copied to") != std::string::npos, c.copiedAside) << line;
    }
    EXPECT_EQ(s.GetInt("DataLevelNo", -1), c.level);
    if (c.copiedAside) {
        ASSERT_EQ(s.asideItem(), std::string(kItem) + ".broken");
        EXPECT_EQ(storage.items[s.asideItem()], c.item) << "copied whole, NULs and all";
    } else {
        EXPECT_FALSE(storage.Has(std::string(kItem) + ".broken"));
    }

    s.SetBool("Haptic", false);
    if (c.writes) {
        SaveStore::Document doc;
        std::string why;
        ASSERT_EQ(SaveStore::ReadDocument(storage.items[kItem], doc, why), SaveStore::Reading::Read) << why;
        EXPECT_EQ(doc.entries["Haptic"]["value"], false);
        if (c.level > 0) {
            EXPECT_EQ(doc.entries["DataLevelNo"]["value"], c.level);
        }
        if (std::string(c.name) == "NewerVersion") {
            EXPECT_EQ(doc.version, 2);
            EXPECT_EQ(doc.others["more"], 1);
        }
    } else {
        EXPECT_EQ(storage.items[kItem], c.item) << "the only copy is never written over";
        EXPECT_FALSE(s.persistent());
        EXPECT_EQ(warnings.size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ItemSaveStoreCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ItemCase>& p) { return std::string(p.param.name); });

TEST(ItemSaveStoreTabs, ATabNeverWritesOlderProgressOverNewer)
{
    Engine engine;
    MemoryItemStorage storage;
    storage.items[kItem] = Save(1, 50);
    ItemSaveStore tabA(std::make_unique<SharedStorage>(storage));
    ItemSaveStore tabB(std::make_unique<SharedStorage>(storage));
    for (ItemSaveStore* t : {&tabA, &tabB}) {
        t->SetMergeRule("DataLevelNo", SaveMerge::Highest);
        t->SetMergeRule("DataTotalCoins", SaveMerge::Sum);
    }
    // Tab A wins level 1: level 2, 164 coins.
    tabA.SetInt("DataTotalCoins", 164);
    tabA.SetInt("DataLevelNo", 2);
    // Tab B, still on level 1 with 50 coins, flips its haptic switch.
    tabB.SetBool("Haptic", false);
    const json stored = json::parse(storage.items[kItem]);
    EXPECT_EQ(stored["entries"]["DataLevelNo"]["value"], 2);
    EXPECT_EQ(stored["entries"]["DataTotalCoins"]["value"], 164);
    EXPECT_EQ(stored["entries"]["Haptic"]["value"], false);
    // The item before the last write is kept as the previous generation.
    EXPECT_EQ(json::parse(storage.items[std::string(kItem) + ".prev"])["entries"].count("Haptic"), 0u);
}

} // namespace
} // namespace tf
