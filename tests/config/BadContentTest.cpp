// Content that would crash, hang or trap the game is refused whole at load, with one short line
// naming the file and the place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <functional>

#include "ContentFolder.h"

namespace tenfold {
namespace {

using nlohmann::json;

// One row of the table: breakIt changes the in-memory copy before it is written, and replace, when
// set, changes the folder on disk afterwards. The texts in says must all turn up in the same
// formatted error line; other lines may be reported as well.
struct BadContent {
    const char* name;
    std::function<void(test::ContentFolder&)> breakIt;
    // One error line holds all of these.
    std::vector<const char*> says;
    // Run on the written folder: for files JSON text cannot stand for.
    std::function<void(const std::string& dir)> replace = nullptr;
};

// Returns depth opening marks followed by depth closing marks, with nothing between: Deep("[",
// "]", 3) gives [[[]]]. The result is valid JSON, so a refusal is about the depth and not about
// the syntax.
std::string Deep(const char* open, const char* close, int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

// SetText serves where the fault lies in the text itself: an overflowing number, a key given twice
// or a missing quote cannot be held by a parsed document. The other edits go through Doc, where a
// braced list of plain numbers becomes a JSON array and a list of name and value pairs becomes an
// object.
const BadContent kCases[] = {
    {"NumberTooLargeForADouble",
     [](test::ContentFolder& f) { f.SetText("game.json", R"({"MoveSpeed": 1e400})"); },
     {"game.json: line 1, column", "number overflow", "1e400"}},
    {"DeepNesting",
     [](test::ContentFolder& f) { f.SetText("levels.json", "{\"levels\": " + Deep("[", "]", 50000) + "}"); },
     {"levels.json: levels", "nested deeper than 32 levels"}},
    {"DuplicateKey",
     [](test::ContentFolder& f) { f.SetText("game_scene.json", R"({"Column": 6, "Row": 6, "Column": 60})"); },
     {"game_scene.json: the top level: ", "the key \"Column\" is given twice"}},
    {"HugeColumnCount",
     [](test::ContentFolder& f) { f.Doc("game_scene.json")["Column"] = 100000; },
     {"game_scene.json: Column: at most 16 columns, found 100000"}},
    {"HugeRowCount",
     [](test::ContentFolder& f) { f.Doc("game_scene.json")["Row"] = 100000; },
     {"game_scene.json: Row: at most 16 rows, found 100000"}},
    {"HugeSourceCellCount",
     [](test::ContentFolder& f) { f.Doc("game_scene.json")["Source_Cells_No"] = 100000; },
     {"game_scene.json: Source_Cells_No: at most 32 source cells"}},
    {"HugeCellSize",
     [](test::ContentFolder& f) {
         f.Doc("game_scene.json")["CellSize"] = {1e30, 0, 1};
     },
     {"game_scene.json: CellSize: each part lies between"}},
    {"NegativeUndos",
     [](test::ContentFolder& f) { f.Doc("levels.json")["levels"][2]["undos"] = -1; },
     {"levels.json: levels[2].undos: a level allows 0 to 99 undos, found -1"}},
    {"HundredHints",
     [](test::ContentFolder& f) { f.Doc("levels.json")["levels"][2]["hints"] = 100; },
     {"levels.json: levels[2].hints: a level allows 0 to 99 hints, found 100"}},
    {"RewardOfAMillion",
     [](test::ContentFolder& f) { f.Doc("levels.json")["levels"][2]["Reward_Amound"] = 1000000; },
     {"levels.json: levels[2].Reward_Amound: a reward lies between 0 and 10000 coins, found 1000000"}},
    {"StarsPastTheAllowance",
     [](test::ContentFolder& f) {
         // Three stars at 18 pieces left breaks the strict upper bound, 0 <= two < three < 18: 18
         // itself is already out.
         f.Doc("levels.json")["levels"][1]["stars"] = {5, 18};
     },
     {"levels.json: levels[1].stars: pieces left for two and three stars: 0 <= two < three < 18", "found [5, 18]"}},
    {"StarsOutOfOrder",
     [](test::ContentFolder& f) {
         // Equal thresholds break two < three, although each number alone is in range.
         f.Doc("levels.json")["levels"][1]["stars"] = {6, 6};
     },
     {"levels.json: levels[1].stars:", "found [6, 6]"}},
    {"StarsBelowNothing",
     [](test::ContentFolder& f) {
         // The order -2 < 4 is right here; the lower bound of 0 is what fails.
         f.Doc("levels.json")["levels"][1]["stars"] = {-2, 4};
     },
     {"levels.json: levels[1].stars:", "found [-2, 4]"}},
    {"StarsNotAPair",
     [](test::ContentFolder& f) { f.Doc("levels.json")["levels"][1]["stars"] = {3}; },
     {"levels.json: levels[1].stars: expected a list of 2 whole numbers, found a list of 1"}},
    {"PiecesAtTheTopOfInt",
     [](test::ContentFolder& f) { f.Doc("levels.json")["levels"][1]["Total_No_Puzzles_Allowed"] = INT_MAX; },
     {"levels.json: levels[1].Total_No_Puzzles_Allowed: a level deals at most 1000 pieces"}},
    {"TargetAtTheTopOfInt",
     [](test::ContentFolder& f) { f.Doc("levels.json")["levels"][1]["targets"][0]["count"] = INT_MAX; },
     {"levels.json: levels[1].targets[0].count: a target asks for at most 1000"}},
    {"PriceAtTheTopOfInt",
     [](test::ContentFolder& f) { f.Doc("game.json")["PlayOnCostForGridFail"] = INT_MAX; },
     {"game.json: PlayOnCostForGridFail: a price lies between 0 and"}},
    {"PieceColumnAtTheTopOfInt",
     [](test::ContentFolder& f) {
         f.Doc("pieces.json")["pieces"][0]["columns"] = {0, INT_MAX, 0};
     },
     {"pieces.json: pieces[0].columns[1]: a piece column holds 0 to 2 stacks"}},
    {"WeightsWhoseSumOverflows",
     [](test::ContentFolder& f) {
         // Each weight of 3e38 still fits a float, whose largest value is about 3.4e38, but their
         // sum of 6e38 does not. The blame therefore falls on the whole list and not on one entry.
         f.Doc("levels.json")["levels"][0]["allowed"] = {{{"color", 0}, {"prob", 3e38}},
                                                         {{"color", 1}, {"prob", 3e38}}};
     },
     {"levels.json: levels[0].allowed: the weights add up to more than a number can hold"}},
    {"DragLimitsThatMissAColumn",
     [](test::ContentFolder& f) {
         // Columns count from 0, so column 5 is the last of the shipped six; an upper limit of 1.9
         // stops the piece short of it.
         f.Doc("pieces.json")["pieces"][0]["MinMaxValue"] = {-2.5, 1.9};
     },
     {"pieces.json: pieces[0].MinMaxValue:", "can never reach column 5"}},
    {"CellsTooWideForTheDragLimits",
     [](test::ContentFolder& f) {
         // A width of 3 passes the check of CellSize itself, which allows -4 to 4. The fault shows
         // when the columns are compared with the drag limits, so pieces.json is blamed for an
         // edit in game_scene.json.
         f.Doc("game_scene.json")["CellSize"] = {3, 0, 1};
     },
     {"pieces.json: pieces[0].MinMaxValue:", "can never reach column"}},
    // Content the game cannot finish: each of these passed the checker and then failed in play
    // (errors in nearly every game, a first launch that fails, games that never end).
    {"CellLayerOfEveryLayer",
     [](test::ContentFolder& f) { f.Doc("game_scene.json")["Play_Cell_Layer"] = -1; },
     {"game_scene.json: Play_Cell_Layer: must be 64 (layer 6 alone)", "found -1"}},
    {"CameraFarAway",
     [](test::ContentFolder& f) {
         f.Doc("game_scene.json")["CameraPosition"] = {0, 1e9, -8.5};
     },
     {"game_scene.json: CameraPosition: each part lies between -100 and 100"}},
    {"NextPieceFarAway",
     [](test::ContentFolder& f) {
         f.Doc("game_scene.json")["NextHoldPos"] = {1e9, 0, -2.6};
     },
     {"game_scene.json: NextHoldPos: each part lies between -100 and 100"}},
    {"CellsSeventeenWide",
     [](test::ContentFolder& f) {
         f.Doc("game_scene.json")["CellSize"] = {17, 0, 1};
     },
     {"game_scene.json: CellSize: each part lies between -4 and 4"}},
    {"CellsSeventeenWideDragLimits",
     [](test::ContentFolder& f) {
         // The same edit as in the case before, because says is matched against a single line: the
         // second error it causes, in another file, needs a row of its own.
         f.Doc("game_scene.json")["CellSize"] = {17, 0, 1};
     },
     {"pieces.json: pieces[0].MinMaxValue: the drag limits -2.5 to 3 lie wholly beside the board's columns"}},
    {"BoardMovedSeventeenAside",
     [](test::ContentFolder& f) {
         f.Doc("game_scene.json")["Grid_Total_Offset"] = {17, 0, 0};
     },
     {"pieces.json: pieces[0].MinMaxValue: the drag limits -2.5 to 3 lie wholly beside the board's columns"}},
    {"SnapSpeedOfNearlyNothing",
     [](test::ContentFolder& f) { f.Doc("game.json")["SnapSpeed"] = 1e-30; },
     {"game.json: SnapSpeed: lies between 1 and 10000"}},
    {"MoveSpeedOfNearlyNothing",
     [](test::ContentFolder& f) { f.Doc("game.json")["MoveSpeed"] = 1e-30; },
     {"game.json: MoveSpeed: lies between 1 and 10000"}},
    {"AThousandTensWithOnePiece",
     [](test::ContentFolder& f) {
         // The count of 1000 is the most a target may ask for, so the range check lets it through.
         // The refusal comes from weighing the goal against the single piece dealt.
         json& level = f.Doc("levels.json")["levels"][1];
         level["Total_No_Puzzles_Allowed"] = 1;
         level["targets"] = {{{"color", 0}, {"count", 1000}}};
     },
     {"levels.json: levels[1].targets: the targets want 1000 stacks of ten", "it cannot be won"}},
    {"BoardFullFromTheStart",
     [](test::ContentFolder& f) {
         json board = json::array();
         // Fills the 6 x 6 cells with 36 single coins in a chequered pattern: (0, 0) gets colour
         // 0, while (0, 1) and (1, 0) get colour 1, so no two side-by-side stacks share a colour.
         for (int x = 0; x < 6; ++x)
             for (int y = 0; y < 6; ++y) board.push_back({{"x", x}, {"y", y}, {"color", (x + y) % 2}, {"count", 1}});
         f.Doc("levels.json")["levels"][1]["board"] = board;
     },
     {"levels.json: levels[1].board: 36 stacks stand on the board at the start", "leaves room to play"}},
    {"TargetColourDealtWithANearlyNothingWeight",
     [](test::ContentFolder& f) {
         json& level = f.Doc("levels.json")["levels"][1];
         level["targets"] = {{{"color", 0}, {"count", 2}}};
         // A weight of 1e-30 is above zero, so the colour does count as dealt; beside a weight of
         // 1 it would hardly ever come up.
         level["allowed"] = {{{"color", 0}, {"prob", 1e-30}}, {{"color", 1}, {"prob", 1}}};
         // Stacks already on the board can help to meet a target, so the board goes and the
         // weights alone decide.
         level.erase("board");
     },
     {"levels.json: levels[1].targets: colour 0 is wanted for 2 stacks of ten", "can hardly be met"}},
    {"HugeUnterminatedString",
     [](test::ContentFolder& f) { f.SetText("colors.json", "{\"colors\": \"" + std::string(2 << 20, 'a')); },
     {"colors.json: line 1, column", "missing closing quote", "aaa..."}},
    {"Fifo",
     [](test::ContentFolder&) {},
     {"tutorial.json: is not a regular file"},
     [](const std::string& dir) {
         // The regular file has to go first, since mkfifo fails on a path that exists. Opening a
         // pipe for reading normally waits for a writer, so a loader that opened it before looking
         // at its kind would hang the test.
         std::filesystem::remove(dir + "/tutorial.json");
         ASSERT_EQ(::mkfifo((dir + "/tutorial.json").c_str(), 0600), 0);
     }},
    {"LinkToAnEndlessDevice",
     [](test::ContentFolder&) {},
     {"game.json: is not a regular file"},
     [](const std::string& dir) {
         // The link can be made only once the name is free. Reading /dev/zero never reaches an
         // end, so the kind of file behind the link must be found out before its content is read.
         std::filesystem::remove(dir + "/game.json");
         std::filesystem::create_symlink("/dev/zero", dir + "/game.json");
     }},
};

class BadContentTest : public testing::TestWithParam<BadContent> {};

TEST_P(BadContentTest, IsRefusedWithOneShortLineNamingTheFileAndThePlace)
{
    const BadContent& c = GetParam();
    // The case name becomes part of the folder's name, which keeps the cases' folders apart; the
    // destructor removes the folder.
    test::ContentFolder folder(c.name);
    c.breakIt(folder);
    const std::string dir = folder.Write();
    // Must follow Write, which would otherwise put a regular file's text through the special file
    // made here.
    if (c.replace) c.replace(dir);
    GameContent out;
    // A marker value: if it is still there after the refused load, the loader did not write its
    // half-read game data into out.
    out.Game.Loop_Level_From = 77;
    std::vector<ContentError> errors;
    ASSERT_FALSE(ContentLoader::Load(dir, out, errors));
    EXPECT_EQ(out.Game.Loop_Level_From, 77) << "a refused load leaves the content untouched";
    bool found = false;
    std::string all;
    for (const ContentError& e : errors) {
        const std::string line = e.Format();
        all += "  " + line + "\n";
        // Matters most for the unterminated string of 2 << 20, or 2097152, letters: its error may
        // show a piece of the text but not carry it whole.
        EXPECT_LT(line.size(), 400u) << "an error line quotes only an excerpt";
        // Starts anew for each line, so parts scattered over two errors do not count as a match.
        // The order of the parts within the line is not checked.
        bool hasAll = true;
        for (const char* part : c.says) hasAll = hasAll && line.find(part) != std::string::npos;
        found = found || hasAll;
    }
    EXPECT_TRUE(found) << "got:\n" << all;
}

// The case name is also the test name, so it must be unique in the table and made of letters,
// digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Cases, BadContentTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BadContent>& p) { return std::string(p.param.name); });

} // namespace
} // namespace tenfold
