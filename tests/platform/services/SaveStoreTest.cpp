/*
 * Checks that a save store returns ints, bools and JSON records as written, remembers the type of
 * each entry, and answers an absent key or a wrong type with the caller's default. The fixture
 * owns an engine, a temporary folder and the store; tests write through the store, pass through
 * Reopened() and read from what that returns. ErrorLines counts error entries in the engine's log,
 * which is how a quiet default is told apart from a reported one. Two plain tests at the end use a
 * store with no engine and replace the one an engine holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/services/FileSaveStore.h"
#include "platform/services/Log.h"
#include "platform/services/SaveStore.h"
#include "support/TempFolder.h"

namespace tf {
namespace {

struct Progress {
    int level = 0;
    std::vector<int> stacks;
    // Lets the tests compare a whole record with its fallback in one step.
    bool operator==(const Progress&) const = default;
};
void to_json(nlohmann::json& j, const Progress& p) { j = {{"level", p.level}, {"stacks", p.stacks}}; }
// Both at() and get_to() throw, on a missing key or a value of the wrong type, and that is how a
// malformed record makes itself known to the store.
void from_json(const nlohmann::json& j, Progress& p)
{
    j.at("level").get_to(p.level);
    j.at("stacks").get_to(p.stacks);
}

int ErrorLines(Engine& e)
{
    const auto& lines = e.log().lines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.level == LogLevel::Error; }));
}

// Every behaviour of the store runs against each backend; for the file one, "reopen" reads the
// entries back through a second instance, so what is checked is what reached the disk.
enum class Backend { Memory, File };

class SaveStoreTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override { store = Make(); }
    std::unique_ptr<SaveStore> Make() const
    {
        if (GetParam() == Backend::Memory) return std::make_unique<MemorySaveStore>();
        return std::make_unique<FileSaveStore>(folder / "save.json");
    }
    // For the file backend this destroys the previous instance, so references from before the call
    // dangle; use the returned one. Memory keeps its instance, since its entries live nowhere
    // else.
    SaveStore& Reopened()
    {
        if (GetParam() == Backend::File) store = Make();
        return *store;
    }

    // Members are destroyed in reverse order, so the store goes first, while its folder and the
    // engine still exist.
    Engine engine;
    test::TempFolder folder;
    std::unique_ptr<SaveStore> store;
};

TEST_P(SaveStoreTest, EachTypeRoundTrips)
{
    const std::vector<int> ints = {0, 1, -1, 42, INT_MAX, INT_MIN};
    for (size_t i = 0; i < ints.size(); ++i) store->SetInt("i" + std::to_string(i), ints[i]);
    store->SetBool("on", true);
    store->SetBool("off", false);
    const std::vector<nlohmann::json> records = {
        nlohmann::json::object(), {{"a", 1}, {"b", {1, 2, 3}}}, nlohmann::json::array({"x", nullptr, 2.5}), "text", 7,
    };
    for (size_t i = 0; i < records.size(); ++i) store->SetRecord("r" + std::to_string(i), records[i]);
    ASSERT_TRUE(store->Save());

    SaveStore& back = Reopened();
    // The default 99 is not among the stored values, so a lost entry cannot pass as a correct one.
    // The bools below use the opposite of what was stored for the same reason.
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(back.GetInt("i" + std::to_string(i), 99), ints[i]) << i;
    EXPECT_TRUE(back.GetBool("on", false));
    EXPECT_FALSE(back.GetBool("off", true));
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(back.GetRecord("r" + std::to_string(i), nullptr), records[i]) << i;
    EXPECT_EQ(ErrorLines(engine), 0);
}

TEST_P(SaveStoreTest, AbsentKeysGiveTheDefaultQuietly)
{
    EXPECT_EQ(store->GetInt("nope", 7), 7);
    EXPECT_TRUE(store->GetBool("nope", true));
    EXPECT_FALSE(store->GetBool("nope", false));
    EXPECT_EQ(store->GetRecord("nope", {{"d", 1}}), (nlohmann::json{{"d", 1}}));
    EXPECT_EQ(store->GetRecord("nope", Progress{3, {1}}), (Progress{3, {1}}));
    EXPECT_FALSE(store->HasKey("nope"));
    EXPECT_EQ(ErrorLines(engine), 0);
}

TEST_P(SaveStoreTest, ReadingAnotherTypeGivesTheDefaultWithOneErrorLine)
{
    // Each entry is read below as the types it does not have, with a default that differs from the
    // stored value.
    store->SetInt("int", 5);
    store->SetBool("bool", true);
    store->SetRecord("record", {{"a", 1}});
    store->SetRecord("recordInt", 5); // a record holding a number is still a record
    SaveStore& s = Reopened();

    const std::vector<std::pair<std::string, std::function<bool()>>> reads = {
        {"int as bool", [&] { return s.GetBool("int", false) == false; }},
        {"int as record", [&] { return s.GetRecord("int", "d") == "d"; }},
        {"bool as int", [&] { return s.GetInt("bool", -3) == -3; }},
        {"bool as record", [&] { return s.GetRecord("bool", 1.5) == 1.5; }},
        {"record as int", [&] { return s.GetInt("record", 11) == 11; }},
        {"record as bool", [&] { return s.GetBool("record", true) == true; }},
        {"number record as int", [&] { return s.GetInt("recordInt", 11) == 11; }},
        {"int as typed record",
         [&] {
             return s.GetRecord("int", Progress{2, {}}) == Progress{2, {}};
         }},
    };
    for (const auto& [what, read] : reads) {
        // The log keeps growing through the loop, so the count is taken afresh before each read
        // and must rise by exactly one.
        const int before = ErrorLines(engine);
        EXPECT_TRUE(read()) << what;
        EXPECT_EQ(ErrorLines(engine), before + 1) << what;
    }
    // The mismatch changed nothing stored.
    EXPECT_EQ(s.GetInt("int", 0), 5);
    EXPECT_TRUE(s.GetBool("bool", false));
}

TEST_P(SaveStoreTest, TypedRecordsGoThroughTheirConversions)
{
    const Progress p{12, {3, 1, 4}};
    store->SetRecord("progress", p);
    // The level is text where an int is expected, so from_json throws and the read must give the
    // whole fallback, not a half-filled Progress.
    store->SetRecord("broken", {{"level", "twelve"}});
    SaveStore& s = Reopened();
    EXPECT_EQ(s.GetRecord("progress", Progress{}), p);
    // Read as plain JSON, the entry shows what to_json produced.
    EXPECT_EQ(s.GetRecord("progress", nullptr), (nlohmann::json{{"level", 12}, {"stacks", {3, 1, 4}}}));

    const Progress fallback{1, {9}};
    EXPECT_EQ(s.GetRecord("broken", fallback), fallback);
    EXPECT_EQ(ErrorLines(engine), 1);
}

TEST_P(SaveStoreTest, KeysDeleteAndDumpReflectTheEntries)
{
    store->SetInt("b", 2);
    store->SetBool("a", true);
    store->SetRecord("c", {1});
    store->SetInt("b", 3);      // overwrite keeps one entry
    store->SetBool("c", false); // a new write may change the type
    // Keys come back sorted, not in the order written, which was b, a, c.
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(store->DeleteKey("a"));
    EXPECT_FALSE(store->DeleteKey("a"));

    SaveStore& s = Reopened();
    EXPECT_EQ(s.Keys(), (std::vector<std::string>{"b", "c"}));
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_EQ(s.Dump(),
              (nlohmann::json{{"b", {{"type", "int"}, {"value", 3}}}, {"c", {{"type", "bool"}, {"value", false}}}}));
}

// Names the two runs Memory and File in the test output instead of by index.
INSTANTIATE_TEST_SUITE_P(Backends, SaveStoreTest, testing::Values(Backend::Memory, Backend::File),
                         [](const auto& p) { return p.param == Backend::Memory ? "Memory" : "File"; });

TEST(SaveStoreWithoutEngine, MismatchDoesNotNeedAnEngine)
{
    // The mismatch has no log to go to here, yet the default must still come back.
    ASSERT_FALSE(Engine::HasCurrent());
    MemorySaveStore s;
    s.SetBool("k", true);
    EXPECT_EQ(s.GetInt("k", 4), 4);
}

TEST(SaveStoreInEngine, EngineStoreIsReplaceable)
{
    Engine e;
    e.saveStore().SetInt("k", 1);
    EXPECT_EQ(e.saveStore().GetInt("k", 0), 1);
    e.SetSaveStore(std::make_unique<MemorySaveStore>());
    EXPECT_FALSE(e.saveStore().HasKey("k"));
}

} // namespace
} // namespace tf
