// The level value's text form: it reads back what it wrote, and every damaged record gets a
// one-line answer naming the place, never a crash or a silently wrong value.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/Random.h"
#include "rules/LevelState.h"

namespace tenfold {
namespace {

// Builds one fully populated level record and sends it through text and back. The round trip test
// compares the parsed copy with Sample's value, the damage test breaks one place in Sample's JSON
// per case and expects FromJson to refuse it, and the last test gives Parse raw text that holds no
// usable record. The damage cases index into Sample's cells, targets and pieces, so changing its
// numbers or their order changes the expected messages. The generator test stands apart and covers
// the random state text that the record carries.
LevelState Sample()
{
    LevelState s;
    s.level = 7;
    s.columns = 6;
    s.rows = 6;
    // Each entry is cell index, colour and amount. 35 is the last cell of a 6 by 6 board, so the
    // damage case can use 36 as the first index off it.
    s.cells = {{0, 2, 3}, {35, 1, 9}, {8, 4, 1}};
    s.targets = {{2, 1}, {-1, 3}};
    s.piecesToDeal = 11;
    LevelState::Piece piece;
    piece.shape.name = "ell";
    // The column counts, 1 + 2, have to match the three stacks given below; erasing one stack is
    // refused as 2 against 3.
    piece.shape.columns[0] = 1;
    piece.shape.columns[1] = 2;
    // Quarters and halves are exact in binary floating point, so the equality checks do not depend
    // on decimal rounding.
    piece.shape.NextOffset = {-0.25f, 0, 0.5f};
    piece.shape.MinMaxValue = {-1.5f, 2.25f};
    piece.stacks = {{1, 2}, {3, 1}, {2, 3}};
    s.inPlay = piece;
    s.scripted = {piece};
    tf::Random random(42);
    // One draw moves the generator on, so the saved state is not simply that of a fresh seed.
    random.Value();
    s.random = random.SaveState();
    s.secondChancesUsed = 1;
    s.coins = 250;
    s.tutorialStep = 2;
    s.daily = 20270102;
    s.tenColours = {3, 0, 7};
    return s;
}

TEST(LevelStateText, ReadsBackExactlyWhatItWrote)
{
    const LevelState s = Sample();
    std::string error;
    const std::optional<LevelState> back = LevelState::Parse(s.ToJson().dump(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, s);
    EXPECT_FALSE(back->next) << "no next piece stays none";
    EXPECT_EQ(back->inPlay->shape.MinMaxValue.y, 2.25f);
    EXPECT_EQ(back->ToJson()["board"]["CellSaveDatas"][1],
              nlohmann::ordered_json::parse(R"({"cellIndex":35,"Color":1,"PassengerDatas":[{"Amount":9}]})"))
        << "the board record's cells carry their colour";
}

TEST(LevelStateText, TheGeneratorContinuesWithTheDrawsItWouldHaveMade)
{
    tf::Random a(7);
    for (int i = 0; i < 5; ++i) a.Value();
    // The different seed means that the equal draws below can only come from the loaded state.
    tf::Random b(99);
    ASSERT_TRUE(b.LoadState(a.SaveState()));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
    const std::string before = b.SaveState();
    EXPECT_FALSE(b.LoadState("12 34 not a state"));
    // A good state followed by one more number is refused as well, so trailing text counts as
    // damage.
    EXPECT_FALSE(b.LoadState(before + " 5"));
    EXPECT_EQ(b.SaveState(), before) << "a state that does not read leaves the generator alone";
}

TEST(LevelStateText, EachDamagedRecordIsRefusedWithItsPlace)
{
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"newer version", [](nlohmann::json& j) { j["version"] = 2; }, "level state.version: 2 is not a version"},
        {"no board", [](nlohmann::json& j) { j.erase("board"); }, "level state.board: is missing"},
        {"cell off the board", [](nlohmann::json& j) { j["board"]["CellSaveDatas"][0]["cellIndex"] = 36; },
         "board.CellSaveDatas[0].cellIndex: 36 is off a board of 36 cells"},
        {"two stacks on one cell", [](nlohmann::json& j) { j["board"]["CellSaveDatas"][1]["cellIndex"] = 0; },
         "board.CellSaveDatas[1].cellIndex: names a cell that entry 0 names too"},
        {"empty stack", [](nlohmann::json& j) { j["board"]["CellSaveDatas"][2]["PassengerDatas"][0]["Amount"] = 0; },
         "board.CellSaveDatas[2].PassengerDatas[0].Amount: is out of range (0)"},
        {"colour as text", [](nlohmann::json& j) { j["board"]["CellSaveDatas"][0]["Color"] = "red"; },
         "board.CellSaveDatas[0].Color: is not a whole number"},
        {"two amounts",
         [](nlohmann::json& j) {
             // Sample's entry already has one amount, so this makes two.
             j["board"]["CellSaveDatas"][0]["PassengerDatas"].push_back({{"Amount", 1}});
         },
         "board.CellSaveDatas[0].PassengerDatas: has 2 entries, not 1"},
        {"waiting off the board",
         [](nlohmann::json& j) {
             // A waiting entry's cellIndex is a column, not a cell: with six columns, 0 to 5 are
             // good and 6 is the first refused, though 6 would be a valid board cell.
             j["board"]["ContainersinHold"] = {{{"cellIndex", 6}, {"Color", 1}, {"PassengerDatas", {{{"Amount", 1}}}}}};
         },
         "board.ContainersinHold[0].cellIndex: 6 is not a column of the board"},
        {"piece with a stack too few", [](nlohmann::json& j) { j["inPlay"]["stacks"].erase(0); },
         "level state.inPlay.stacks: has 2 stacks; the shape holds 3"},
        {"shape column of 12", [](nlohmann::json& j) { j["scripted"][0]["shape"]["columns"][1] = 12; },
         "scripted[0].shape.columns[1]: is not a stack count from 0 to 9"},
        {"target below zero", [](nlohmann::json& j) { j["targets"][0]["remaining"] = -1; },
         "targets[0].remaining: is out of range (-1)"},
        {"tutorial flag as a number", [](nlohmann::json& j) { j["tutorial"]["done"] = 1; },
         "tutorial.done: is not true or false"},
        {"level beyond an int", [](nlohmann::json& j) { j["level"] = 1LL << 40; },
         "level state.level: is out of range"},
        {"daily date below zero", [](nlohmann::json& j) { j["daily"] = -3; },
         "level state.daily: is out of range (-3)"},
        {"a ten's colour as text", [](nlohmann::json& j) { j["tens"][1] = "red"; },
         "level state.tens[1]: is not a colour id"},
        {"not an object", [](nlohmann::json& j) { j = nlohmann::json::array(); }, "level state: is not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for each case keeps one case's damage out of the next.
        nlohmann::json j = Sample().ToJson();
        c.damage(j);
        std::string error;
        EXPECT_FALSE(LevelState::FromJson(j, error));
        // A search from position 0 can match only at the start, so the expected message is a
        // prefix and the error may go on after it.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

TEST(LevelStateText, TextThatIsNoRecordIsRefusedInOneLine)
{
    // The bracket text is balanced, so only its depth of 40 is at fault. The blanks are one byte
    // over the limit and get the size message, not the JSON one. In the last case the brackets sit
    // inside a string, where they do not count as nesting, so reading gets as far as the missing
    // level.
    const std::pair<std::string, const char*> cases[] = {
        {"{\"version\": 1,", "level state: not JSON"},
        {std::string(40, '[') + std::string(40, ']'), "level state: nested deeper than 16 levels"},
        {std::string((1 << 20) + 1, ' '), "level state: larger than 1048576 bytes"},
        {"{\"version\": 1, \"text\": \"[[[[[[[[[[[[[[[[[[[[\"}", "level state.level: is missing"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(LevelState::Parse(text, error));
        EXPECT_EQ(error, message);
    }
}

} // namespace
} // namespace tenfold
