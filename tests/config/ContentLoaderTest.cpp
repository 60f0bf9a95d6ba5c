/*
 * Checks that the shipped content loads and keeps its design rules, that broken content is refused
 * with the right file, place and reason, and that omitted fields take their defaults. Most fault
 * tests edit a ContentFolder copy, write it out and load that folder, while others hand parsed
 * documents to LoadDocuments or a built record to ContentChecker. The errors come back as a list,
 * which the tests compare by file, place and text. Loads that should be refused start from marked
 * output in the table-driven tests, to show that nothing is half filled in.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "ContentFolder.h"
#include "config/ContentChecker.h"
#include "config/ContentLoader.h"

namespace tenfold {
namespace {

using nlohmann::json;
using test::ContentFolder;

// Joins the formatted errors, one indented line each, for the messages of failed expectations. An
// empty list gives an empty text.
std::string Report(const std::vector<ContentError>& errors)
{
    std::string text;
    for (const ContentError& e : errors) text += "  " + e.Format() + "\n";
    return text;
}

// A JSON pointer in the loader's own terms: /levels/3/board/1/x is levels[3].board[1].x.
std::string Place(const std::string& pointer)
{
    // Walks the pointer token by token, starting at 1 to step over the leading slash. For
    // /levels/3/x the text grows from levels to levels[3] to levels[3].x. An empty pointer skips
    // the loop and gives an empty place, which is how the loader names the top level.
    std::string place;
    for (size_t at = 1; at <= pointer.size();) {
        size_t end = pointer.find('/', at);
        // The last token has no slash after it, so it runs to the end of the pointer.
        if (end == std::string::npos) end = pointer.size();
        const std::string token = pointer.substr(at, end - at);
        // A token of digits alone is taken for a list index. An object key made of digits would be
        // mistaken for one, so this holds only while the content has no such keys.
        const bool index = !token.empty() && token.find_first_not_of("0123456789") == std::string::npos;
        // The first token gets no dot before it, since there is nothing yet to join it to.
        place += index ? "[" + token + "]" : (place.empty() ? token : "." + token);
        at = end + 1;
    }
    return place;
}

// True for cells that share an edge: (2, 5) and (3, 5) differ by 1. Diagonal cells such as (2, 5)
// and (3, 6) differ by 2, and a cell compared with itself by 0, so both give false.
bool Adjacent(const GridCoordinate& a, const GridCoordinate& b)
{
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
}

TEST(ShippedContent, LoadsWithoutFaultsOrWarnings)
{
    GameContent content;
    std::vector<ContentError> errors, warnings;
    // The overload with a warnings list is used so that misspelt keys in the shipped files fail
    // the test too, although they would not stop a load.
    ASSERT_TRUE(ContentLoader::Load(test::ShippedContentDir(), content, errors, warnings)) << Report(errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(warnings.empty()) << Report(warnings);

    const GameData& game = content.Game;
    EXPECT_GE(game.All_Level_Targets.size(), 10u);
    // Stops the test when there are fewer than eight colours, as the next line indexes the first
    // eight.
    ASSERT_GE(game.AllColorData.size(), 8u);
    // Each colour's id equals its position in the list. The colour reference test below relies on
    // this when it uses an id as an index.
    for (int id = 0; id < 8; ++id) EXPECT_EQ(game.AllColorData[static_cast<size_t>(id)].ColorNo, id);
    EXPECT_EQ(content.Scene.Column, 6);
    EXPECT_EQ(content.Scene.Row, 6);
    EXPECT_FLOAT_EQ(content.Scene.NextScale, 0.5f) << "the next piece is shown at half size";
}

TEST(ShippedContent, PiecesCoverOneTwoAndThreeColumnsAndDoubleDepth)
{
    GameContent content;
    std::vector<ContentError> errors;
    ASSERT_TRUE(ContentLoader::Load(test::ShippedContentDir(), content, errors)) << Report(errors);
    std::set<int> spans;
    bool deep = false;
    for (const PieceShape& s : content.Game.AllShapesUsed) {
        // The centre column counts without being looked at, because the loader refuses a piece
        // whose centre is empty. Columns {0, 1, 0} span 1 and {1, 2, 1} span 3.
        spans.insert(1 + (s.columns[0] > 0) + (s.columns[2] > 0));
        deep = deep || s.columns[0] == 2 || s.columns[1] == 2 || s.columns[2] == 2;
    }
    // Compares the whole set, so a missing width fails; how many shapes share a width does not
    // matter.
    EXPECT_EQ(spans, (std::set<int>{1, 2, 3}));
    EXPECT_TRUE(deep);
}

TEST(ShippedContent, EarlyLevelsStayEasyAndSomeLevelsStartWithStacks)
{
    GameContent content;
    std::vector<ContentError> errors;
    ASSERT_TRUE(ContentLoader::Load(test::ShippedContentDir(), content, errors)) << Report(errors);
    const auto& levels = content.Game.All_Level_Targets;
    for (size_t i = 0; i < 5; ++i) {
        const LevelData& l = levels[i];
        // Adds the level's number, counted from 1 as players see it, to a failure in the loop,
        // where the bare index would be one lower.
        SCOPED_TRACE("level " + std::to_string(i + 1));
        EXPECT_GE(l.TargetCoins.size(), 1u);
        EXPECT_LE(l.TargetCoins.size(), 3u);
        // Few stacks per target, a middling number of pieces and two or three colours together
        // keep the first five levels easy. A change to levels.json that leaves these ranges fails
        // here, even though the loader would accept it.
        for (const TargetCoinData& t : l.TargetCoins) EXPECT_LE(t.Count, 2);
        EXPECT_GE(l.Total_No_Puzzles_Allowed, 15);
        EXPECT_LE(l.Total_No_Puzzles_Allowed, 30);
        EXPECT_GE(l.AllowedColors.size(), 2u);
        EXPECT_LE(l.AllowedColors.size(), 3u);
    }
    int withStacks = 0;
    size_t mostColours = 0;
    for (const LevelData& l : levels) {
        // The comparison yields a bool, which adds 1 for a level that starts with stacks and 0 for
        // one that does not.
        withStacks += !l.AllPreBoardDatas.empty();
        mostColours = std::max(mostColours, l.AllowedColors.size());
    }
    EXPECT_GE(withStacks, 3);
    // An exact value, not a bound: the most colourful level has to deal five colours, neither more
    // nor fewer.
    EXPECT_EQ(mostColours, 5u);
}

TEST(ShippedContent, ColourReferencesResolveToTheColourRecords)
{
    GameContent content;
    std::vector<ContentError> errors;
    ASSERT_TRUE(ContentLoader::Load(test::ShippedContentDir(), content, errors)) << Report(errors);
    const auto& colors = content.Game.AllColorData;
    // Compares a reference's filled-in copy with the record it names, using a few fields as
    // samples: the picture, one coin colour part, the symbol and one trail colour part.
    const auto same = [&](const ColorData& ref) {
        // Any colour has no record in the list, and its negative id would not do as an index, so
        // it is enough that a picture was filled in.
        if (ref.ColorNo == kAnyColor) return !ref.UiStackImage.empty();
        const ColorData& c = colors.at(static_cast<size_t>(ref.ColorNo));
        return ref.UiStackImage == c.UiStackImage && ref.col_material.r == c.col_material.r &&
               ref.col_material.symbol == c.col_material.symbol && ref.TrailColor.g == c.TrailColor.g;
    };
    for (const LevelData& l : content.Game.All_Level_Targets) {
        for (const TargetCoinData& t : l.TargetCoins) EXPECT_TRUE(same(t.CoinTypeNeeded)) << t.CoinTypeNeeded.ColorNo;
        for (const ProbilityOfColors& a : l.AllowedColors) EXPECT_TRUE(same(a.ColorData)) << a.ColorData.ColorNo;
        // Stacks on the starting board hold copies as well; a copy left unresolved would differ
        // from its record here.
        for (const PreBoardData& b : l.AllPreBoardDatas) EXPECT_TRUE(same(b.CoinData.CoinTypeNeeded));
    }
}

// The first tutorial piece must have an obvious first merge: two touching stacks of its colour
// whose coins, with the piece's, make a stack of ten.
TEST(ShippedContent, TutorialSetsUpAFirstMergeThatCompletes)
{
    GameContent content;
    std::vector<ContentError> errors;
    ASSERT_TRUE(ContentLoader::Load(test::ShippedContentDir(), content, errors)) << Report(errors);
    const PieceData& t = content.Tutorial;
    ASSERT_GE(t.AllShapes.size(), 2u);
    // With a single stack in the first piece, the first coin entry describes the whole piece.
    ASSERT_EQ(t.AllShapes[0].ShapeToSpawn.StackCount(), 1);
    const ContainerCoinData first = t.AllShapes[0].CoinsData.at(0);
    bool found = false;
    // Tries each pair of starting stacks in both orders. A stack paired with itself drops out, as
    // Adjacent is false for equal cells. Stacks of 4 and 3 with a piece of 3 would just pass,
    // since 4 + 3 + 3 = 10.
    for (const PreBoardData& a : t.AllPreBoardDatas)
        for (const PreBoardData& b : t.AllPreBoardDatas)
            found = found || (a.CoinData.CoinTypeNeeded.ColorNo == first.Coin_Color_Id &&
                              b.CoinData.CoinTypeNeeded.ColorNo == first.Coin_Color_Id &&
                              Adjacent(a.GridCoordinate, b.GridCoordinate) &&
                              a.CoinData.Count + b.CoinData.Count + first.Coin_Amount >= 10);
    EXPECT_TRUE(found);
}

// One fault put into a copy of the shipped content; the loader must refuse it, blame the right
// file and place, and say what is wrong.
struct BrokenCase {
    // Serves both as the test's name and as the tag of its temporary folder, so it has to be
    // unique and free of spaces and punctuation.
    const char* name;
    // The file that must be blamed, compared exactly. It need not be the file that breakIt edits:
    // a narrower board is blamed on the piece that no longer fits.
    const char* file;
    // Breaks the copy and returns the place the fault must be blamed on.
    std::function<std::string(ContentFolder&)> breakIt;
    // A part of the fault's text, searched for and not compared whole, so the wording around it
    // may change.
    const char* what;
    // Faults expected in all: one, unless the edit truly breaks more than one thing; 0 for many.
    size_t faults = 1;
};

// A complete colour record with a grey coin and no trail colour. The id and the symbol are left to
// the caller, because those are what the cases make clash.
json ColorEntry(int id, const char* symbol)
{
    return {{"ColorNo", id}, {"coin", {0.5, 0.5, 0.5}}, {"symbol", symbol}, {"hud_image", "stack_grey"}};
}

// One starting stack as levels.json and tutorial.json write it.
json Stack(int x, int y, int color, int count) { return {{"x", x}, {"y", y}, {"color", color}, {"count", count}}; }

// Appends to a list and returns its path in the file.
std::string Append(json& list, const std::string& path, json value)
{
    // The new entry is last, so its index is the size after the append less one: the ninth entry
    // of colors is colors[8]. The cases thus need no knowledge of how long the shipped lists are.
    list.push_back(std::move(value));
    return path + "[" + std::to_string(list.size() - 1) + "]";
}

// Each row's lambda runs later, inside its own test and on a fresh copy, so the cases cannot
// affect one another. With faults left at 1, an edit must cause no second error, which is why the
// other values in an added entry have to be valid.
std::vector<BrokenCase> BrokenCases()
{
    return {
        {"DuplicateColourId", "colors.json",
         [](ContentFolder& c) {
             // Only the id clashes. Were the symbol in use too, there would be two errors instead
             // of the expected one.
             return Append(c.Doc("colors.json")["colors"], "colors", ColorEntry(3, "spiral")) + ".ColorNo";
         },
         "colour id 3 is already used by colors[3]"},
        {"DuplicateSymbol", "colors.json",
         [](ContentFolder& c) {
             // The reverse of the case above: a free id with a symbol that is already taken.
             return Append(c.Doc("colors.json")["colors"], "colors", ColorEntry(8, "circle")) + ".symbol";
         },
         "symbol \"circle\" is already used by colors[0]"},
        {"NegativeColourId", "colors.json",
         [](ContentFolder& c) {
             // The id is below 0 and is not -1 either, the number that stands for any colour in a
             // target.
             return Append(c.Doc("colors.json")["colors"], "colors", ColorEntry(-2, "spiral")) + ".ColorNo";
         },
         "colour ids start at 0"},
        {"ColourPartAboveOne", "colors.json",
         [](ContentFolder& c) {
             c.Doc("colors.json")["colors"][2]["coin"][1] = 1.5;
             return std::string("colors[2].coin[1]");
         },
         "colour parts run from 0 to 1"},
        {"MissingTargetColour", "levels.json",
         [](ContentFolder& c) {
             // One error is expected, so a target whose colour is unknown must not also be
             // reported as one that can never be met.
             c.Doc("levels.json")["levels"][1]["targets"][0]["color"] = 42;
             return std::string("levels[1].targets[0].color");
         },
         "colour 42 is not in colors.json"},
        {"MissingAllowedColour", "levels.json",
         [](ContentFolder& c) {
             c.Doc("levels.json")["levels"][0]["allowed"][1]["color"] = 42;
             return std::string("levels[0].allowed[1].color");
         },
         "colour 42 is not in colors.json", 2 /* and blue, a target, is no longer dealt */},
        {"MissingBoardColour", "levels.json",
         [](ContentFolder& c) {
             c.Doc("levels.json")["levels"][2]["board"][1]["color"] = 42;
             return std::string("levels[2].board[1].color");
         },
         "colour 42 is not in colors.json"},
        {"MissingTutorialColour", "tutorial.json",
         [](ContentFolder& c) {
             c.Doc("tutorial.json")["pieces"][1]["coins"][0]["color"] = 42;
             return std::string("pieces[1].coins[0].color");
         },
         "colour 42 is not in colors.json"},
        {"AnyColourOnTheBoard", "levels.json",
         [](ContentFolder& c) {
             // The cell (0, 0) has to be free in the shipped level, or a shared coordinate would
             // be reported as well.
             return Append(c.Doc("levels.json")["levels"][0]["board"], "levels[0].board", Stack(0, 0, kAnyColor, 2)) +
                    ".color";
         },
         "can only be a level target"},
        {"LoopLevelZero", "game.json",
         [](ContentFolder& c) {
             c.Doc("game.json")["Loop_Level_From"] = 0;
             return std::string("Loop_Level_From");
         },
         "0 is not a level number"},
        {"LoopLevelPastTheLast", "game.json",
         [](ContentFolder& c) {
             // Levels count from 1, so the size of the list is the last valid number and one more
             // is the first invalid one. The value follows levels.json and stays right when levels
             // are added.
             c.Doc("game.json")["Loop_Level_From"] = c.Doc("levels.json")["levels"].size() + 1;
             return std::string("Loop_Level_From");
         },
         "is not a level number: levels.json has levels 1 to"},
        {"CoordinateOffTheBoard", "levels.json",
         [](ContentFolder& c) {
             // Columns run from 0 to 5, so 6 is the first one off the board. The blame falls on
             // the whole entry, because the pair of numbers is at fault.
             return Append(c.Doc("levels.json")["levels"][3]["board"], "levels[3].board", Stack(6, 2, 1, 3));
         },
         "coordinate (6, 2) is off the 6 x 6 board"},
        {"NegativeCoordinate", "tutorial.json",
         [](ContentFolder& c) { return Append(c.Doc("tutorial.json")["board"], "board", Stack(3, -1, 1, 3)); },
         "coordinate (3, -1) is off the 6 x 6 board"},
        {"SharedCoordinate", "levels.json",
         [](ContentFolder& c) {
             json& board = c.Doc("levels.json")["levels"][3]["board"];
             // Stack takes plain ints, so the coordinates are read out of board[0] before the list
             // grows.
             return Append(board, "levels[3].board", Stack(board[0]["x"], board[0]["y"], 1, 2));
         },
         "is already taken by levels[3].board[0]"},
        {"SharedTutorialCoordinate", "tutorial.json",
         [](ContentFolder& c) {
             json& board = c.Doc("tutorial.json")["board"];
             return Append(board, "board", Stack(board[1]["x"], board[1]["y"], 1, 2));
         },
         "is already taken by board[1]"},
        {"BoardStackOfTen", "levels.json",
         [](ContentFolder& c) {
             // Just past the upper end: ten coins make a completed stack, so a starting stack
             // stops at 9.
             c.Doc("levels.json")["levels"][2]["board"][0]["count"] = 10;
             return std::string("levels[2].board[0].count");
         },
         "holds 1 to 9 coins, found 10"},
        {"EmptyBoardStack", "levels.json",
         [](ContentFolder& c) {
             c.Doc("levels.json")["levels"][2]["board"][0]["count"] = 0;
             return std::string("levels[2].board[0].count");
         },
         "holds 1 to 9 coins, found 0"},
        {"LevelWithNoPieces", "levels.json",
         [](ContentFolder& c) {
             c.Doc("levels.json")["levels"][4]["Total_No_Puzzles_Allowed"] = 0;
             return std::string("levels[4].Total_No_Puzzles_Allowed");
         },
         "a level needs at least 1 piece, found 0"},
        {"TutorialLevelTooShort", "levels.json",
         [](ContentFolder& c) {
             // One piece satisfies the general minimum of 1 but is too few for the two scripted
             // pieces that the tutorial deals in this level.
             c.Doc("levels.json")["levels"][0]["Total_No_Puzzles_Allowed"] = 1;
             return std::string("levels[0].Total_No_Puzzles_Allowed");
         },
         "level 1 hosts the tutorial"},
        {"LevelWithoutTargets", "levels.json",
         [](ContentFolder& c) {
             c.Doc("levels.json")["levels"][2]["targets"] = json::array();
             return std::string("levels[2].targets");
         },
         "at least one target"},
        {"TargetOfNoStacks", "levels.json",
         [](ContentFolder& c) {
             c.Doc("levels.json")["levels"][2]["targets"][0]["count"] = 0;
             return std::string("levels[2].targets[0].count");
         },
         "at least 1 completed stack"},
        {"TargetColourNeverDealt", "levels.json",
         [](ContentFolder& c) {
             // Colour 7 does exist, so the reference itself is valid; the fault is that this level
             // neither deals it nor has it on the board in a way that could meet the target.
             c.Doc("levels.json")["levels"][2]["targets"][0]["color"] = 7;
             return std::string("levels[2].targets[0].color");
         },
         "can never be met"},
        {"NegativeWeight", "levels.json",
         [](ContentFolder& c) {
             c.Doc("levels.json")["levels"][2]["allowed"][0]["prob"] = -0.5;
             return std::string("levels[2].allowed[0].prob");
         },
         "cannot be negative"},
        {"AllWeightsZero", "levels.json",
         [](ContentFolder& c) {
             // A weight of 0 is allowed for a single colour, so the fault belongs to the list:
             // with a sum of 0 there is nothing to draw from.
             for (json& a : c.Doc("levels.json")["levels"][2]["allowed"]) a["prob"] = 0;
             return std::string("levels[2].allowed");
         },
         "add up to 0" /* the yellow target can still be met: yellow stands on the board */},
        {"NoLevels", "levels.json",
         [](ContentFolder& c) {
             c.Doc("levels.json")["levels"] = json::array();
             return std::string("levels");
         },
         "at least one level"},
        {"PieceWithEmptyCentre", "pieces.json",
         [](ContentFolder& c) {
             c.Doc("pieces.json")["pieces"][6]["columns"] = {1, 0, 1};
             return std::string("pieces[6].columns[1]");
         },
         "the centre column must hold at least one stack"},
        {"PieceColumnTooDeep", "pieces.json",
         [](ContentFolder& c) {
             c.Doc("pieces.json")["pieces"][6]["columns"] = {0, 3, 1};
             return std::string("pieces[6].columns[1]");
         },
         "holds 0 to 2 stacks, found 3"},
        {"DuplicatePieceName", "pieces.json",
         [](ContentFolder& c) {
             c.Doc("pieces.json")["pieces"][5]["name"] = "double";
             return std::string("pieces[5].name");
         },
         "already used by pieces[1]"},
        {"PieceWiderThanTheBoard", "pieces.json",
         [](ContentFolder& c) {
             // The edit is in game_scene.json but the error is expected in pieces.json, so this
             // covers a check across two files.
             c.Doc("game_scene.json")["Column"] = 2;
             return std::string("pieces[4].columns");
         },
         "spans 3 columns but the board (game_scene.json) has only 2", 0 /* and many stacks are off it */},
        {"NoPieceTemplates", "pieces.json",
         [](ContentFolder& c) {
             c.Doc("pieces.json")["pieces"] = json::array();
             return std::string("pieces");
         },
         "at least one piece template", 3 /* and both tutorial shapes are gone */},
        {"OneTutorialPiece", "tutorial.json",
         [](ContentFolder& c) {
             // Given an index, erase drops that one entry, here the second, and leaves a list of
             // one.
             c.Doc("tutorial.json")["pieces"].erase(1);
             return std::string("pieces");
         },
         "the tutorial deals two scripted pieces"},
        {"TutorialPieceShortOfCoins", "tutorial.json",
         [](ContentFolder& c) {
             // The piece keeps its two-stack shape but has coins for one stack, so the two numbers
             // no longer agree.
             c.Doc("tutorial.json")["pieces"][1]["coins"].erase(1);
             return std::string("pieces[1].coins");
         },
         "has 2 stacks but only 1 coin entries"},
        {"UnknownTutorialShape", "tutorial.json",
         [](ContentFolder& c) {
             c.Doc("tutorial.json")["pieces"][0]["shape"] = "blob";
             return std::string("pieces[0].shape");
         },
         "no piece template named \"blob\" in pieces.json"},
        {"TooFewSourceCells", "game_scene.json",
         [](ContentFolder& c) {
             c.Doc("game_scene.json")["Source_Cells_No"] = 3;
             return std::string("Source_Cells_No");
         },
         "at least 4 source cells"},
        {"NoColumns", "game_scene.json",
         [](ContentFolder& c) {
             // One error is expected here as well, so stacks must not also be blamed for lying off
             // a board that has no columns.
             c.Doc("game_scene.json")["Column"] = 0;
             return std::string("Column");
         },
         "at least 1 column"},
        {"CellLayerNotInMask", "game_scene.json",
         [](ContentFolder& c) {
             // The value is a mask with one bit per layer: layer 6 alone is 1 << 6 = 64, while 1
             // would be layer 0.
             c.Doc("game_scene.json")["Play_Cell_Layer"] = 1;
             return std::string("Play_Cell_Layer");
         },
         "must be 64 (layer 6 alone)"},
        {"MalformedJson", "levels.json",
         [](ContentFolder& c) {
             c.SetText("levels.json", "{\n    \"levels\": [\n        { \"Total_No_Puzzles_Allowed\": 3, }\n    ]\n}\n");
             // The stray brace follows 8 spaces, an opening brace and a space, the 26 characters
             // of the quoted key, the 4 of the colon, space, 3 and comma, and one more space: 41
             // in all, so it is column 42. The two lines before take 2 and 16 bytes with their
             // line ends, and 18 + 42 = 60. Editing the text above moves these numbers.
             return std::string("line 3, column 42 (byte 60)");
         },
         "unexpected '}'"},
        {"EmptyFile", "colors.json",
         [](ContentFolder& c) {
             c.SetText("colors.json", "");
             return std::string("line 1, column 1 (byte 1)");
         },
         "is empty"},
        {"TopLevelNotAnObject", "colors.json",
         [](ContentFolder& c) {
             c.SetText("colors.json", "[1, 2]");
             // An empty place means the file as a whole.
             return std::string("");
         },
         "expected an object"},
        {"MissingFile", "tutorial.json",
         [](ContentFolder& c) {
             c.Remove("tutorial.json");
             return std::string("");
         },
         "no such file"},
        {"TextForANumber", "levels.json",
         [](ContentFolder& c) {
             c.Doc("levels.json")["levels"][2]["Reward_Amound"] = "100";
             return std::string("levels[2].Reward_Amound");
         },
         "expected a whole number, found the text \"100\""},
        {"FractionForAWholeNumber", "levels.json",
         [](ContentFolder& c) {
             c.Doc("levels.json")["levels"][2]["Total_No_Puzzles_Allowed"] = 20.5;
             return std::string("levels[2].Total_No_Puzzles_Allowed");
         },
         "expected a whole number, found 20.5"},
        {"NumberForAList", "levels.json",
         [](ContentFolder& c) {
             c.Doc("levels.json")["levels"][0]["targets"] = 5;
             return std::string("levels[0].targets");
         },
         "expected a list [ ... ], found 5"},
        {"NumberTooLarge", "levels.json",
         [](ContentFolder& c) {
             // Larger than a 32-bit int can hold, 2147483647, but no trouble for the JSON parser,
             // so the field's own range check has to catch it.
             c.Doc("levels.json")["levels"][0]["Reward_Amound"] = 10000000000LL;
             return std::string("levels[0].Reward_Amound");
         },
         "too large"},
        {"ShortVector", "game_scene.json",
         [](ContentFolder& c) {
             c.Doc("game_scene.json")["CellSize"] = {1, 1};
             return std::string("CellSize");
         },
         "expected a list of 3 numbers [x, y, z], found a list of 2"},
        {"UnknownDifficulty", "levels.json",
         [](ContentFolder& c) {
             c.Doc("levels.json")["levels"][3]["difficulty"] = "medium";
             return std::string("levels[3].difficulty");
         },
         "expected \"easy\", \"normal\", \"hard\" or \"very hard\", found \"medium\""},
        {"DifficultyNotText", "levels.json",
         [](ContentFolder& c) {
             c.Doc("levels.json")["levels"][2]["difficulty"] = 2;
             return std::string("levels[2].difficulty");
         },
         "expected a text in quotes, found 2"},
        {"MissingRequiredField", "levels.json",
         [](ContentFolder& c) {
             c.Doc("levels.json")["levels"][1].erase("Total_No_Puzzles_Allowed");
             // The place names the absent key itself, not just the level it is missing from.
             return std::string("levels[1].Total_No_Puzzles_Allowed");
         },
         "is missing"},
    };
}

class BrokenContent : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenContent, IsRefusedWithTheFileThePlaceAndTheFault)
{
    const BrokenCase& c = GetParam();
    ContentFolder folder(c.name);
    // Breaks the copy and gives the expected place in one step, so it has to run before Write for
    // the fault to reach the disk.
    const std::string where = c.breakIt(folder);
    const std::string dir = folder.Write();

    GameContent out;
    // Marks the output in two places, a number and a list of two levels, while the colour list
    // stays empty. The checks at the end look for these same three states.
    out.Game.Loop_Level_From = 77;
    out.Game.All_Level_Targets.resize(2);
    std::vector<ContentError> errors, warnings;
    EXPECT_FALSE(ContentLoader::Load(dir, out, errors, warnings));

    bool named = false;
    // File and place must match exactly and the text in part, all within the same error. Other
    // errors are tolerated here and counted below.
    for (const ContentError& e : errors)
        named = named || (e.file == c.file && e.where == where && e.what.find(c.what) != std::string::npos);
    EXPECT_TRUE(named) << "wanted " << c.file << ": " << where << ": ..." << c.what << "...\ngot:\n" << Report(errors);
    // A count of 0 marks a case whose number of faults depends on the shipped content and is
    // therefore left open.
    if (c.faults > 0) {
        EXPECT_EQ(errors.size(), c.faults) << Report(errors);
    }
    // Nothing half-loaded.
    EXPECT_EQ(out.Game.Loop_Level_From, 77);
    EXPECT_EQ(out.Game.All_Level_Targets.size(), 2u);
    // The colours of a refused load would show up here, even when the fault lay in a different
    // file.
    EXPECT_TRUE(out.Game.AllColorData.empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, BrokenContent, testing::ValuesIn(BrokenCases()),
                         [](const testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.name); });

TEST(ContentLoaderTest, ReportsEveryFaultNotJustTheFirst)
{
    ContentFolder folder("EveryFault");
    // The five faults expected sit in three files and are of different kinds: wrong type, unknown
    // colour, shared cell, too many coins and bad syntax. A loader that stopped at the first bad
    // file would miss some.
    folder.Doc("colors.json")["colors"][0]["symbol"] = 3;
    folder.Doc("levels.json")["levels"][5]["board"][0]["x"] = 9;
    folder.Doc("levels.json")["levels"][7]["allowed"][0]["color"] = 99;
    // Two faults in one place: a shared cell holding too many coins.
    json& board = folder.Doc("levels.json")["levels"][6]["board"];
    // The copy keeps the x and y of board[0], which makes the cell shared; raising the count to 12
    // then breaks the limit of 9 in the same entry.
    board.push_back(board[0]);
    board.back()["count"] = 12;
    // Worked out after the append, so the last index is that of the copy.
    const std::string shared = "levels.json: levels[6].board[" + std::to_string(board.size() - 1) + "]";
    // The second comma is the fault. It is character 15, after the brace, a space, the 8
    // characters of the quoted key, the colon, a space, the 6 and the first comma.
    folder.SetText("game_scene.json", "{ \"Column\": 6,, }");
    GameContent out;
    std::vector<ContentError> errors;
    EXPECT_FALSE(ContentLoader::Load(folder.Write(), out, errors));
    // Collecting the places in a set makes the checks independent of the order in which errors are
    // reported. The count at the end still uses the list, so a fault reported twice would be
    // noticed.
    std::set<std::string> places;
    for (const ContentError& e : errors) places.insert(e.file + ": " + e.where);
    EXPECT_TRUE(places.count("colors.json: colors[0].symbol")) << Report(errors);
    EXPECT_TRUE(places.count("levels.json: levels[7].allowed[0].color")) << Report(errors);
    EXPECT_TRUE(places.count("game_scene.json: line 1, column 15 (byte 15)")) << Report(errors);
    EXPECT_TRUE(places.count(shared)) << Report(errors);
    EXPECT_TRUE(places.count(shared + ".count")) << Report(errors);
    // The board size is unknown while game_scene.json is broken, so (9, 5) is not blamed yet.
    EXPECT_EQ(errors.size(), 5u) << Report(errors);
}

TEST(ContentLoaderTest, MissingFolderIsOneFault)
{
    GameContent out;
    std::vector<ContentError> errors;
    EXPECT_FALSE(ContentLoader::Load("/nonexistent/tenfold/content", out, errors));
    // The folder is reported once, not once for each file that cannot be found in it. The test
    // stops here otherwise, as the next line reads the first error.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Format(), "/nonexistent/tenfold/content: no such content folder");
}

TEST(ContentLoaderTest, UnknownKeysAreWarnedAboutButDoNotFailTheLoad)
{
    ContentFolder folder("UnknownKeys");
    // Swaps the right key for a misspelt one, so the level has no reward of its own.
    folder.Doc("levels.json")["levels"][3].erase("Reward_Amound");
    folder.Doc("levels.json")["levels"][3]["Reward_Amund"] = 300;
    folder.Doc("levels.json")["levels"][3]["_note"] = "comments start with an underscore";
    folder.Doc("game_scene.json")["Colum"] = 8;
    GameContent out;
    std::vector<ContentError> errors, warnings;
    ASSERT_TRUE(ContentLoader::Load(folder.Write(), out, errors, warnings)) << Report(errors);
    // Three unknown keys were added but two warnings are expected: the one that starts with an
    // underscore passes silently.
    ASSERT_EQ(warnings.size(), 2u) << Report(warnings);
    // The position in the list is checked as well, so warnings must keep coming with
    // game_scene.json ahead of levels.json.
    EXPECT_EQ(warnings[0].Format(), "game_scene.json: Colum: unknown key, ignored (misspelt?)");
    EXPECT_EQ(warnings[1].Format(), "levels.json: levels[3].Reward_Amund: unknown key, ignored (misspelt?)");
    // The misspelt 300 is not used; the omitted field falls back to its default of 100.
    EXPECT_EQ(out.Game.All_Level_Targets[3].Reward_Amound, 100);
}

// The tutorial's two scripted pieces are all level 1 needs: the one held in play counts once.
TEST(ContentLoaderTest, TheTutorialLevelMayDealJustItsTwoScriptedPieces)
{
    ContentFolder folder("TutorialOfTwo");
    json& level = folder.Doc("levels.json")["levels"][0];
    // Two is the smallest number that still covers the scripted pieces; the table above shows 1
    // being refused.
    level["Total_No_Puzzles_Allowed"] = 2;
    // Star thresholds measured for the longer level do not fit two pieces.
    level.erase("stars");
    // A goal two pieces can reach.
    level["targets"] = {{{"color", 0}, {"count", 1}}};
    // Neighbouring stacks of 5 and 4 hold 9 coins of the target's colour, so a single further coin
    // is enough for the one stack of ten asked for.
    level["board"] = {{{"x", 2}, {"y", 5}, {"color", 0}, {"count", 5}},
                      {{"x", 3}, {"y", 5}, {"color", 0}, {"count", 4}}};
    GameContent out;
    std::vector<ContentError> errors, warnings;
    ASSERT_TRUE(ContentLoader::Load(folder.Write(), out, errors, warnings)) << Report(errors);
    EXPECT_EQ(out.Game.All_Level_Targets.at(0).Total_No_Puzzles_Allowed, 2);
}

// A content folder that says only what it must: everything else takes the records' defaults.
TEST(ContentLoaderTest, OmittedFieldsTakeTheirDefaults)
{
    // The level repeats five times below because the default loop level is 5, and the loader
    // refuses a loop level beyond the last one. Fewer copies would fail the load for that reason.
    const json level = {{"Total_No_Puzzles_Allowed", 12},
                        {"targets", {{{"color", 0}, {"count", 1}}}},
                        {"allowed", {{{"color", 0}, {"prob", 1}}}}};
    std::map<std::string, json> docs{
        {"game.json", json::object()},
        {"game_scene.json", json::object()},
        {"colors.json", {{"colors", {ColorEntry(0, "circle")}}}},
        {"pieces.json", {{"pieces", {{{"name", "single"}, {"columns", {0, 1, 0}}}}}}},
        {"levels.json", {{"levels", {level, level, level, level, level}}}},
        {"tutorial.json",
         {{"pieces",
           {{{"shape", "single"}, {"coins", {{{"color", 0}, {"count", 3}}}}},
            {{"shape", "single"}, {"coins", {{{"color", 0}, {"count", 2}}}}}}}}},
    };
    GameContent out;
    std::vector<ContentError> errors, warnings;
    // Takes the parsed documents directly, so no folder is written, yet the result goes through
    // the same kinds of errors and warnings.
    ASSERT_TRUE(ContentLoader::LoadDocuments(docs, out, errors, warnings)) << Report(errors);
    EXPECT_TRUE(warnings.empty()) << Report(warnings);

    // A newly made record supplies the expected values, so these comparisons follow a changed
    // default by themselves. The plain numbers further down do not: changing the price or reward
    // defaults means changing them here too.
    const GameData fresh;
    EXPECT_EQ(out.Game.MoveSpeed, fresh.MoveSpeed);
    EXPECT_EQ(out.Game.SnapSpeed, fresh.SnapSpeed);
    EXPECT_EQ(out.Game.SnapThreshold, fresh.SnapThreshold);
    EXPECT_EQ(out.Game.CoinHeightgap, fresh.CoinHeightgap);
    EXPECT_EQ(out.Game.JumpOffsetY, fresh.JumpOffsetY);
    EXPECT_EQ(out.Game.RewardForEachMerge, 10);
    EXPECT_EQ(out.Game.Loop_Level_From, 5);
    EXPECT_EQ(out.Game.PlayOnCostForGridFail, 100);
    EXPECT_EQ(out.Game.PlayOnCostForPieceFail, 500);

    // Works like fresh above, for the board and camera values of an empty game_scene.json.
    const GameSceneValues scene;
    EXPECT_EQ(out.Scene.Column, scene.Column);
    EXPECT_EQ(out.Scene.Row, scene.Row);
    EXPECT_EQ(out.Scene.CellSize, scene.CellSize);
    EXPECT_EQ(out.Scene.Source_Cells_No, scene.Source_Cells_No);
    EXPECT_EQ(out.Scene.Source_Cells_Offset, scene.Source_Cells_Offset);
    EXPECT_EQ(out.Scene.CameraPosition, scene.CameraPosition);

    const LevelData& l = out.Game.All_Level_Targets.at(0);
    EXPECT_EQ(l.Reward_Amound, 100);
    // An omitted difficulty stays recognisable as not given and is not turned into one of the four
    // named ones.
    EXPECT_EQ(l.difficulty, Difficulty::Unset);
    EXPECT_TRUE(l.AllPreBoardDatas.empty());
    EXPECT_TRUE(out.Tutorial.AllPreBoardDatas.empty());

    const PieceShape& p = out.Game.AllShapesUsed.at(0);
    EXPECT_EQ(p.NextOffset, tf::Vec3{});
    // Limits of -2.5 to 3 must also suit the default board, since the loader compares them with
    // its columns.
    EXPECT_EQ(p.MinMaxValue, (tf::Vec2{-2.5f, 3.0f}));

    // A colour without its own trail leaves a trail of its coin colour.
    const ColorData& c = out.Game.AllColorData.at(0);
    EXPECT_EQ(c.TrailColor.r, c.col_material.r);
    EXPECT_EQ(c.TrailColor.a, 1);
    // A colour without a name gets one made from its id.
    EXPECT_EQ(c.col_material.name, "colour 0");
}

// Every value of the shipped files in turn is replaced by one of the wrong kind, and every list and
// object by null: each time the load must fail (never crash) and blame that place or one around it.
// Lists are tried in their first two entries; colour parts and vectors are lists too.
TEST(ContentLoaderTest, AValueOfTheWrongKindAnywhereIsRefusedWhereItStands)
{
    const std::map<std::string, json> shipped = test::ShippedDocuments();
    // The working copy takes one wrong value at a time; shipped stays untouched as the source for
    // putting the right one back.
    std::map<std::string, json> docs = shipped;
    int tried = 0;
    for (const auto& [file, doc] : shipped) {
        // Flattening gives one entry per leaf, keyed by its JSON pointer. Lists and objects have
        // no entry of their own unless they are empty, so the loop below adds them.
        const json flat = doc.flatten();
        // A list is reached once from each of its leaves; the set keeps it from being tried again
        // each time. From /levels/0/stars/1 come also /levels/0/stars, /levels/0 and /levels.
        std::set<std::string> pointers;
        for (const auto& [pointer, value] : flat.items()) {
            (void)value;
            // Every node above a leaf as well as the leaf itself.
            for (std::string p = pointer; !p.empty(); p = p.substr(0, p.rfind('/'))) pointers.insert(p);
        }
        for (const std::string& pointer : pointers) {
            if (pointer.find("/_") != std::string::npos) continue; // comments are not read
            // Later entries of a list are read by the same code as the first two.
            static const std::regex later("/([2-9]|[1-9][0-9]+)(/|$)");
            // Skips a pointer with an index of 2 or more anywhere in it: /levels/12/targets is
            // left out, /levels/1/targets/0 is tried. This keeps the number of full loads down.
            if (std::regex_search(pointer, later)) continue;
            const json::json_pointer ptr(pointer);
            // Refers to the shipped document, not the working copy, so the assignment below does
            // not overwrite it.
            const json& original = doc.at(ptr);
            // Null is tried everywhere. Numbers also get a text that looks like a number, and
            // texts get a number, so a loader that quietly converted between them would be caught.
            std::vector<json> wrongs{nullptr};
            if (original.is_number()) wrongs.push_back("12");
            if (original.is_string()) wrongs.push_back(12);

            const std::string where = Place(pointer);
            for (const json& wrong : wrongs) {
                docs[file].at(ptr) = wrong;
                GameContent out;
                std::vector<ContentError> errors, warnings;
                ++tried;
                const bool loaded = ContentLoader::LoadDocuments(docs, out, errors, warnings);
                // Put back before anything is checked, so that the next trial again has exactly
                // one wrong value.
                docs[file].at(ptr) = original;
                ASSERT_FALSE(loaded) << file << " " << pointer << " = " << wrong.dump();
                bool blamed = false;
                // Accepts a place that is the start of the expected one or the other way round.
                // For levels[0].stars[1], blaming levels[0].stars will do; for levels[0], blaming
                // something inside it will do. An empty place, the whole file, also matches.
                for (const ContentError& e : errors)
                    blamed = blamed || (e.file == file && (where.compare(0, e.where.size(), e.where) == 0 ||
                                                           e.where.compare(0, where.size(), where) == 0));
                EXPECT_TRUE(blamed) << file << ": " << where << " = " << wrong.dump() << "\n" << Report(errors);
            }
        }
    }
    // Guards the loop itself: if the filters above came to skip nearly everything, the test would
    // otherwise pass without having tried much.
    EXPECT_GT(tried, 200);
}

TEST(ContentLoaderTest, DefaultDirFollowsTheEnvironment)
{
    const char* saved = getenv("TENFOLD_CONTENT");
    // Copied into a string at once, because the setenv below may invalidate the pointer that
    // getenv returned.
    const std::string keep = saved ? saved : "";
    setenv("TENFOLD_CONTENT", "/somewhere/else", 1);
    EXPECT_EQ(ContentLoader::DefaultDir(), "/somewhere/else");
    // With the variable gone, the folder fixed at build time is expected.
    unsetenv("TENFOLD_CONTENT");
    EXPECT_EQ(ContentLoader::DefaultDir(), TENFOLD_CONTENT_DIR);
    // Restores the variable for later tests in the same process. If it was not set at the start,
    // the unsetenv above has already left it that way.
    if (saved) setenv("TENFOLD_CONTENT", keep.c_str(), 1);
}

// Content built in code goes through the same checks as content read from files.
TEST(ContentCheckerTest, ChecksContentBuiltInCode)
{
    // A record with nothing filled in: the lists of colours, pieces, levels and tutorial pieces
    // are empty, while the other fields hold their defaults.
    GameContent content;
    std::vector<ContentError> errors, warnings;
    ContentChecker::Check(content, errors, warnings);
    std::set<std::string> places;
    for (const ContentError& e : errors) places.insert(e.file + ": " + e.where);
    // The sets must be equal, so the default game and scene values may raise no error of their
    // own. The places carry file names although no file was read, which lets one kind of message
    // serve both ways in.
    EXPECT_EQ(places, (std::set<std::string>{"colors.json: colors", "pieces.json: pieces", "levels.json: levels",
                                             "tutorial.json: pieces"}))
        << Report(errors);
}

} // namespace
} // namespace tenfold
