/*
 * Checks the values read from the content files and collects a message for each fault it finds,
 * naming the file, the place in it and what was found. Check builds a checker for one call, and
 * Run then goes through the sections in a fixed order: scene, game, colours, pieces, levels,
 * tutorial and last the palette. A section runs only if its source flag is set, and tests that
 * lean on another file's values ask for that file's flag too, so one unusable file does not set
 * off follow-on messages. Checking goes on after a fault, but estimates built on several values
 * are skipped once those values are known to be wrong. Errors and warnings go to separate lists,
 * and the content itself is only read.
 */
#include "config/ContentChecker.h"

#include "config/Palette.h"

#include "platform/assets/JsonFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace tenfold {

namespace {

// As a stream writes it, `digits` significant digits at most (printf's %g), without bringing the
// streams into the web build.
std::string Digits(double v, int digits)
{
    // The callers here ask for 2, 4 or 6 digits; even "-1.23457e+308" takes only 13 characters, so
    // the buffer holds the longest result with room to spare.
    char text[32];
    std::snprintf(text, sizeof text, "%.*g", digits, v);
    return text;
}

// Six digits hide the noise of widening a float to a double: 0.1f becomes 0.10000000149 as a
// double but prints as 0.1, the way it was written in the content file.
std::string Num(float v) { return Digits(v, 6); }

// Indices in messages count from 0, as the file's arrays do, so the fourth element of levels is
// "levels[3]". Level numbers such as Loop_Level_From count from 1.
std::string At(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

std::string Coord(const GridCoordinate& c) { return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")"; }

} // namespace

ContentChecker::ContentChecker(const GameContent& content, std::vector<ContentError>& errors,
                               std::vector<ContentError>& warnings, const Sources& sources)
    : c_(content), errors_(errors), warnings_(warnings), src_(sources)
{
}

// The checker lives only for this call, so no state carries over from one check to the next.
// Whether the content may be used is left to the caller, who reads it from the two lists.
void ContentChecker::Check(const GameContent& content, std::vector<ContentError>& errors,
                           std::vector<ContentError>& warnings, const Sources& sources)
{
    ContentChecker(content, errors, warnings, sources).Run();
}

// The palette check comes last and needs colours, levels and tutorial together. The order of the
// sections is also the order in which their messages are listed.
void ContentChecker::Run()
{
    if (src_.scene) Scene();
    if (src_.game) Game();
    if (src_.colors) Colors();
    if (src_.pieces) Pieces();
    if (src_.levels) Levels();
    if (src_.tutorial) Tutorial();
    if (src_.colors && src_.levels && src_.tutorial) Palette::Check(c_, errors_);
}

// Levels compares the size of errors_ before and after a level's own checks, so an entry added
// here also turns off that level's supply and star checks.
void ContentChecker::Error(const char* file, const std::string& where, const std::string& what)
{
    errors_.push_back(ContentError{file, where, what});
}

// Warnings leave the error count alone: a level whose only remark is a colour listed twice still
// has its supply and stars checked.
void ContentChecker::Warning(const char* file, const std::string& where, const std::string& what)
{
    warnings_.push_back(ContentError{file, where, what});
}

// A plain search by id, with no special case for kAnyColor. Callers deal with that value first,
// since it names no entry of the colour list.
bool ContentChecker::KnownColor(int id) const
{
    for (const ColorData& color : c_.Game.AllColorData)
        if (color.ColorNo == id) return true;
    return false;
}

// For places that need one definite colour: dealt colours, stacks on a board and tutorial coins.
// Targets does its own lookup, because there kAnyColor is allowed. Without a usable colour list it
// says nothing, or each reference would be reported as unknown.
void ContentChecker::ColorRef(const char* file, const std::string& where, int id)
{
    if (!src_.colors) return;
    if (id == kAnyColor)
        Error(file, where, "any colour (" + std::to_string(kAnyColor) + ") can only be a level target");
    else if (!KnownColor(id))
        Error(file, where, "colour " + std::to_string(id) + " is not in " + kColorsFile);
}

// Sizes are judged in two steps, sign and range, because one limit rarely says enough. The board's
// Column and Row checked here are used again by Pieces, Board and Room, which test the bounds they
// need for themselves since a fault here does not stop them.
void ContentChecker::Scene()
{
    const GameSceneValues& s = c_.Scene;
    const char* f = kSceneFile;
    // Only the upper limit is tested here; the lower limits have their own tests with their own
    // reasons, so a count that is wrong draws one message and not two.
    const auto upTo = [&](const char* key, int v, int max, const char* what) {
        if (v > max)
            Error(f, key, std::string("at most ") + std::to_string(max) + " " + what + ", found " + std::to_string(v));
    };
    if (s.Column < 1) Error(f, "Column", "the board needs at least 1 column, found " + std::to_string(s.Column));
    upTo("Column", s.Column, kMaxColumns, "columns");
    if (s.Row < 1) Error(f, "Row", "the board needs at least 1 row, found " + std::to_string(s.Row));
    upTo("Row", s.Row, kMaxRows, "rows");
    upTo("Source_Cells_No", s.Source_Cells_No, kMaxSourceCells, "source cells");
    // Each part within lo..hi (NaN is refused too).
    const auto parts = [&](const char* key, const tf::Vec3& v, float lo, float hi) {
        const auto in = [&](float x) { return x >= lo && x <= hi; };
        if (!in(v.x) || !in(v.y) || !in(v.z))
            Error(f, key,
                  "each part lies between " + Num(lo) + " and " + Num(hi) + ", found [" + Num(v.x) + ", " + Num(v.y) +
                      ", " + Num(v.z) + "]");
    };
    // The test is written as "not inside" so that NaN, for which both comparisons are false, is
    // reported as well.
    const auto within = [&](const char* key, float v, float lo, float hi) {
        if (!(v >= lo && v <= hi)) Error(f, key, "lies between " + Num(lo) + " and " + Num(hi) + ", found " + Num(v));
    };
    // Only positive, finite sizes are held to the minimum. A width of 0 skips this test, passes
    // the symmetric range below and is reported once, by the "must be above 0" test; an infinite
    // one is left to the range test.
    if (s.CellSize.x > 0 && s.CellSize.z > 0 && std::isfinite(s.CellSize.x) && std::isfinite(s.CellSize.z) &&
        (s.CellSize.x < kMinCellSize || s.CellSize.z < kMinCellSize))
        Error(f, "CellSize",
              "a cell's width (x) and depth (z) are at least " + Num(kMinCellSize) + ", found [" + Num(s.CellSize.x) +
                  ", " + Num(s.CellSize.y) + ", " + Num(s.CellSize.z) + "]");
    // The range is symmetric because it bounds only the magnitude. The sign of x and z is judged
    // further down; the height y may be 0 or negative as far as these checks go.
    parts("CellSize", s.CellSize, -kMaxCellSize, kMaxCellSize);
    parts("CellOffsetPos", s.CellOffsetPos, -kMaxCellGap, kMaxCellGap);
    parts("Grid_Total_Offset", s.Grid_Total_Offset, -kMaxPosition, kMaxPosition);
    parts("Source_Cells_Offset", s.Source_Cells_Offset, -kMaxPosition, kMaxPosition);
    parts("NextHoldPos", s.NextHoldPos, -kMaxPosition, kMaxPosition);
    parts("SpawnPos", s.SpawnPos, -kMaxPosition, kMaxPosition);
    parts("CameraPosition", s.CameraPosition, -kMaxPosition, kMaxPosition);
    parts("CameraEuler", s.CameraEuler, -kMaxAngle, kMaxAngle);
    if (s.Source_Cells_No < ContentChecker::kMinSourceCells)
        Error(f, "Source_Cells_No",
              "needs at least " + std::to_string(ContentChecker::kMinSourceCells) +
                  " source cells, as a dealt piece enters play on source cell 3; found " +
                  std::to_string(s.Source_Cells_No));
    // The height y is left out on purpose of the rule: only x and z set how cells are spaced over
    // the board. Negating the comparison also refuses NaN.
    if (!(s.CellSize.x > 0) || !(s.CellSize.z > 0))
        Error(f, "CellSize", "a cell's width (x) and depth (z) must be above 0");
    if (!(s.CellOffsetPos.x >= 0) || !(s.CellOffsetPos.z >= 0))
        Error(f, "CellOffsetPos", "the gaps between cells (x and z) cannot be negative");
    if (s.Play_Cell_Layer != kPlayCellLayerMask)
        Error(f, "Play_Cell_Layer",
              "must be " + std::to_string(kPlayCellLayerMask) +
                  " (layer 6 alone): the board cells are on layer 6, the source cells on layer 0, and a ray that "
                  "meets those aims at no column; found " +
                  std::to_string(s.Play_Cell_Layer));
    if (!(s.NextScale > 0)) Error(f, "NextScale", "must be above 0, found " + Num(s.NextScale));
    // A scale that is not above 0 has just been reported, so 1 goes into the range test in its
    // place. That keeps the same value from being named twice, as long as kMaxNextScale is at
    // least 1.
    within("NextScale", s.NextScale > 0 ? s.NextScale : 1, 0, kMaxNextScale);
    if (!(s.CameraFieldOfView >= kMinFieldOfView && s.CameraFieldOfView <= kMaxFieldOfView))
        Error(f, "CameraFieldOfView",
              "must lie between " + Num(kMinFieldOfView) + " and " + Num(kMaxFieldOfView) + " degrees, found " +
                  Num(s.CameraFieldOfView));
}

// Values that must be above 0 but also have a ceiling are tested in two steps: positive first,
// then the range only if that passed. A SnapThreshold of 0 therefore gets the "above 0" message
// alone, although 0 is the lower end of its range.
void ContentChecker::Game()
{
    const GameData& g = c_.Game;
    const char* f = kGameFile;
    const auto positive = [&](const char* key, float v) {
        if (!(v > 0)) Error(f, key, "must be above 0, found " + Num(v));
    };
    // NaN is refused too.
    const auto within = [&](const char* key, float v, float lo, float hi, const char* why) {
        if (!(v >= lo && v <= hi))
            Error(f, key, "lies between " + Num(lo) + " and " + Num(hi) + why + ", found " + Num(v));
    };
    within("MoveSpeed", g.MoveSpeed, kMinSpeed, kMaxSpeed,
           " world units a second (slower, a stack takes minutes to climb its column)");
    within("SnapSpeed", g.SnapSpeed, kMinSpeed, kMaxSpeed, " a second (slower, a dragged piece lags the finger)");
    positive("SnapThreshold", g.SnapThreshold);
    if (g.SnapThreshold > 0) within("SnapThreshold", g.SnapThreshold, 0, kMaxSnapThreshold, "");
    positive("CoinHeightgap", g.CoinHeightgap);
    if (g.CoinHeightgap > 0) within("CoinHeightgap", g.CoinHeightgap, 0, kMaxCoinGap, " world units");
    within("JumpOffsetY", g.JumpOffsetY, 0, kMaxJump, " world units");
    if (g.RewardForEachMerge < 0 || g.RewardForEachMerge > kMaxReward)
        Error(f, "RewardForEachMerge",
              "a reward lies between 0 and " + std::to_string(kMaxReward) + " coins, found " +
                  std::to_string(g.RewardForEachMerge));
    // A price of 0 is accepted, so continuing may be free; only negative prices and those over the
    // limit are refused.
    const auto cost = [&](const char* key, int v) {
        if (v < 0 || v > kMaxPlayOnCost)
            Error(f, key,
                  "a price lies between 0 and " + std::to_string(kMaxPlayOnCost) + " coins, found " +
                      std::to_string(v));
    };
    cost("PlayOnCostForGridFail", g.PlayOnCostForGridFail);
    cost("PlayOnCostForPieceFail", g.PlayOnCostForPieceFail);
    // With no levels at all the level list is blamed, not the loop.
    const int levels = static_cast<int>(g.All_Level_Targets.size());
    // Loop_Level_From is a level number, not an index: with 20 levels 1 and 20 pass, while 0 and
    // 21 are refused.
    if (src_.levels && levels > 0 && (g.Loop_Level_From < 1 || g.Loop_Level_From > levels))
        Error(f, "Loop_Level_From",
              std::to_string(g.Loop_Level_From) + " is not a level number: " + kLevelsFile + " has levels 1 to " +
                  std::to_string(levels));
}

// Ids and symbols must each be unique, ids because the other files refer to colours by them. The
// two are compared in separate loops, so an entry that repeats both gets a message for each.
void ContentChecker::Colors()
{
    const std::vector<ColorData>& colors = c_.Game.AllColorData;
    const char* f = kColorsFile;
    if (colors.empty()) Error(f, "colors", "at least one colour is needed");
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const ColorData& color = colors[i];
        const std::string at = At("colors", i);
        if (color.ColorNo < 0)
            Error(f, at + ".ColorNo",
                  "colour ids start at 0 (" + std::to_string(kAnyColor) +
                      " stands for any colour in level targets), found " + std::to_string(color.ColorNo));
        const std::string& symbol = color.col_material.symbol;
        if (symbol.empty())
            Error(f, at + ".symbol", "is empty: colour-blind players tell the coins apart by their symbols");
        if (color.UiStackImage.empty()) Error(f, at + ".hud_image", "is empty");
        // Each entry is compared with the earlier ones only and the search stops at the first
        // match. If entries 0, 2 and 5 share an id, entries 2 and 5 are reported, both pointing at
        // colors[0], and entry 0 is not blamed.
        for (std::size_t j = 0; j < i; ++j) {
            if (colors[j].ColorNo == color.ColorNo) {
                Error(f, at + ".ColorNo",
                      "colour id " + std::to_string(color.ColorNo) + " is already used by " + At("colors", j));
                break;
            }
        }
        // An empty symbol has been reported already. The extra condition keeps a second empty one
        // from being called a duplicate too.
        for (std::size_t j = 0; j < i && !symbol.empty(); ++j) {
            if (colors[j].col_material.symbol == symbol) {
                Error(f, at + ".symbol",
                      "symbol \"" + tf::Excerpt(symbol) + "\" is already used by " + At("colors", j) +
                          "; each colour needs its own so colour-blind players can tell them apart");
                break;
            }
        }
    }
}

// A template has three columns of stacks: left, centre and right. Counts are checked first, since
// the span and reach tests mean something only with counts in range.
void ContentChecker::Pieces()
{
    const std::vector<PieceShape>& shapes = c_.Game.AllShapesUsed;
    const char* f = kPiecesFile;
    if (shapes.empty()) Error(f, "pieces", "at least one piece template is needed");
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const PieceShape& s = shapes[i];
        const std::string at = At("pieces", i);
        if (s.name.empty()) Error(f, at + ".name", "is empty");
        for (std::size_t j = 0; j < i && !s.name.empty(); ++j) {
            if (shapes[j].name == s.name) {
                Error(f, at + ".name", "name \"" + tf::Excerpt(s.name) + "\" is already used by " + At("pieces", j));
                break;
            }
        }
        // Cleared by a count out of range, which then holds back the tests below. A centre count
        // of -1 is reported once as out of range and not again as an empty centre.
        bool columnsOk = true;
        for (std::size_t k = 0; k < 3; ++k) {
            if (s.columns[k] < 0 || s.columns[k] > ContentChecker::kMaxColumnDepth) {
                Error(f, At(at + ".columns", k),
                      "a piece column holds 0 to " + std::to_string(ContentChecker::kMaxColumnDepth) +
                          " stacks, found " + std::to_string(s.columns[k]));
                columnsOk = false;
            }
        }
        // With columnsOk set the counts are not negative, so a centre below 1 can only be 0, which
        // is why the message states 0 outright.
        if (columnsOk && s.columns[1] < 1)
            Error(f, At(at + ".columns", 1), "the centre column must hold at least one stack, found 0");
        if (s.MinMaxValue.x > s.MinMaxValue.y)
            Error(f, at + ".MinMaxValue",
                  "the lowest x (" + Num(s.MinMaxValue.x) + ") is above the highest (" + Num(s.MinMaxValue.y) + ")");
        // The span counts columns, not stacks. The centre always takes one and a side takes one if
        // it holds anything, so {2, 1, 0} spans 2 columns and {0, 3, 0} spans 1.
        const int span = 1 + (s.columns[0] > 0 ? 1 : 0) + (s.columns[2] > 0 ? 1 : 0);
        // Reach is asked only when the piece fits and Column lies within its limits. Reach
        // allocates and loops by the number of columns, so an absurd count, already reported by
        // Scene, must not get that far.
        if (columnsOk && src_.scene && c_.Scene.Column >= 1 && span > c_.Scene.Column)
            Error(f, at + ".columns",
                  "the piece spans " + std::to_string(span) + " columns but the board (" + kSceneFile + ") has only " +
                      std::to_string(c_.Scene.Column));
        else if (columnsOk && src_.scene && c_.Scene.Column >= 1 && c_.Scene.Column <= kMaxColumns)
            Reach(at, s);
    }
}

// Works out which columns the piece can drop stacks into and reports those it cannot. It narrows
// the drag limits to the board, marks the columns the centre stack can aim at together with their
// neighbours under the side stacks, and lists what stays unmarked.
void ContentChecker::Reach(const std::string& at, const PieceShape& shape)
{
    // As the board lays out its cells and the piece narrows its drag limits to the board: the
    // centre stack aims straight ahead, so it can enter the columns whose cells overlap the range
    // its centre may be dragged over; the side stacks enter the columns beside it.
    const GameSceneValues& s = c_.Scene;
    const int columns = s.Column;
    // The x of the centre of column i. With 5 columns, cells 1 wide, no gap and no offset, column
    // 0 lies at -2.5 + 0.5 = -2 and column 4 at -2 + 4 = 2. This must follow the board's own
    // layout, or the reach is judged against cells that stand elsewhere.
    const auto cellX = [&](int i) {
        return s.Grid_Total_Offset.x + (-static_cast<float>(columns) * 0.5f + s.CellSize.x * 0.5f) +
               static_cast<float>(i) * (s.CellSize.x + s.CellOffsetPos.x);
    };
    const bool left = shape.columns[0] > 0, right = shape.columns[2] > 0;
    // The columns the centre stack may stand over while the side stacks stay on the board. On 5
    // columns a piece with both sides has its centre in 1 to 3; one with only a left side has it
    // in 1 to 4.
    const int lowColumn = left ? 1 : 0, highColumn = columns - 1 - (right ? 1 : 0);
    // Pieces calls this only when the span fits the board, and then the range is not empty: a span
    // of 3 on 3 columns gives 1 and 1.
    if (lowColumn > highColumn) return;
    // The drag range is the overlap of the template's limits and the centre's columns. Limits of
    // -1 to 5 on a board whose centres run from -2 to 2, with no side stacks, leave -1 to 2.
    const float lo = std::max(shape.MinMaxValue.x, cellX(lowColumn));
    const float hi = std::min(shape.MinMaxValue.y, cellX(highColumn));
    if (!(lo <= hi)) {
        // The game would then drag the piece over the whole board, but the board lies where the
        // pieces were not laid out to go: off the framing of the piece slots, out of a finger's reach.
        Error(kPiecesFile, at + ".MinMaxValue",
              "the drag limits " + Num(shape.MinMaxValue.x) + " to " + Num(shape.MinMaxValue.y) +
                  " lie wholly beside the board's columns (x " + Num(cellX(lowColumn)) + " to " +
                  Num(cellX(highColumn)) + " with the board of " + kSceneFile + ")");
        // With no overlap no column would be marked, and the test below would add a second message
        // listing them all.
        return;
    }
    std::vector<bool> reached(static_cast<std::size_t>(columns), false);
    const float half = s.CellSize.x * 0.5f;
    for (int c = lowColumn; c <= highColumn; ++c) {
        // A column counts if any part of its cell lies in the drag range, edges included. With
        // cells 1 wide centred at -2 to 2 and lo = -0.4, column 1 ends at -0.5 and is skipped,
        // while column 2 starts there and is reached.
        if (cellX(c) + half < lo || cellX(c) - half > hi) continue;
        reached[static_cast<std::size_t>(c)] = true;
        // The neighbours are in bounds without a test: with a left stack c starts at 1, and with a
        // right stack it ends one short of the last column. A left stack can also rescue a column
        // the centre misses: if the centre first reaches column 2, column 1 is marked through c -
        // 1.
        if (left) reached[static_cast<std::size_t>(c - 1)] = true;
        if (right) reached[static_cast<std::size_t>(c + 1)] = true;
    }
    std::string missed;
    for (int c = 0; c < columns; ++c)
        if (!reached[static_cast<std::size_t>(c)]) missed += (missed.empty() ? "" : ", ") + std::to_string(c);
    if (!missed.empty())
        Error(kPiecesFile, at + ".MinMaxValue",
              "with the drag limits " + Num(shape.MinMaxValue.x) + " to " + Num(shape.MinMaxValue.y) +
                  " and the board of " + kSceneFile + ", this piece can never reach column " + missed);
}

// Shared by the levels and the tutorial, which pass their own file and path so that messages point
// to the right list. Coordinates, counts and colours are judged separately, so one stack can draw
// several messages.
void ContentChecker::Board(const char* f, const std::string& path, const std::vector<PreBoardData>& board)
{
    const GameSceneValues& s = c_.Scene;
    for (std::size_t i = 0; i < board.size(); ++i) {
        const PreBoardData& stack = board[i];
        const std::string at = At(path, i);
        const GridCoordinate& g = stack.GridCoordinate;
        // In a coordinate x is the column and y the row, both from 0: on a 5 x 7 board (4, 6) is
        // the last cell and (5, 0) is off it. Without a usable board size there is nothing to
        // compare with, so the test is left out.
        if (src_.scene && s.Column >= 1 && s.Row >= 1 && (g.x < 0 || g.x >= s.Column || g.y < 0 || g.y >= s.Row))
            Error(f, at,
                  "coordinate " + Coord(g) + " is off the " + std::to_string(s.Column) + " x " + std::to_string(s.Row) +
                      " board (columns 0 to " + std::to_string(s.Column - 1) + ", rows 0 to " +
                      std::to_string(s.Row - 1) + ")");
        // Two stacks cannot share a cell. The later one is reported and points at the first,
        // whether or not the coordinate is on the board.
        for (std::size_t j = 0; j < i; ++j) {
            if (board[j].GridCoordinate == g) {
                Error(f, at, "coordinate " + Coord(g) + " is already taken by " + At(path, j));
                break;
            }
        }
        const int count = stack.CoinData.Count;
        if (count < 1 || count > ContentChecker::kMaxStartingCoins)
            Error(f, at + ".count",
                  "a stack on the board at the start holds 1 to " + std::to_string(ContentChecker::kMaxStartingCoins) +
                      " coins, found " + std::to_string(count) +
                      (count > ContentChecker::kMaxStartingCoins ? " (it would complete with nothing to set it off)"
                                                                 : ""));
        ColorRef(f, at + ".color", stack.CoinData.CoinTypeNeeded.ColorNo);
    }
}

// Each level is judged in two stages. The first tests its parts one by one and reports all it
// finds; the second, supply and stars, combines those parts and runs only if the first added no
// error.
void ContentChecker::Levels()
{
    const std::vector<LevelData>& levels = c_.Game.All_Level_Targets;
    const char* f = kLevelsFile;
    if (levels.empty()) Error(f, "levels", "at least one level is needed");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelData& level = levels[i];
        const std::string at = At("levels", i);
        // Taken per level, so faults in an earlier level, or in another file, do not stop this one
        // from being judged.
        const std::size_t faultsBefore = errors_.size();
        const int pieces = level.Total_No_Puzzles_Allowed;
        // The three tests exclude each other, so a piece count draws at most one message. The
        // tutorial's minimum applies only to index 0, which is level 1.
        if (pieces < 1)
            Error(f, at + ".Total_No_Puzzles_Allowed",
                  "a level needs at least 1 piece, found " + std::to_string(pieces));
        else if (pieces > kMaxPieces)
            Error(f, at + ".Total_No_Puzzles_Allowed",
                  "a level deals at most " + std::to_string(kMaxPieces) + " pieces, found " + std::to_string(pieces));
        else if (i == 0 && pieces < ContentChecker::kTutorialLevelPieces)
            Error(f, at + ".Total_No_Puzzles_Allowed",
                  "level 1 hosts the tutorial, whose scripted pieces use up " +
                      std::to_string(ContentChecker::kTutorialLevelPieces) + " of its pieces; found " +
                      std::to_string(pieces));
        if (level.Undos < 0 || level.Undos > kMaxUndos)
            Error(f, at + ".undos",
                  "a level allows 0 to " + std::to_string(kMaxUndos) + " undos, found " + std::to_string(level.Undos));
        if (level.Hints < 0 || level.Hints > kMaxHints)
            Error(f, at + ".hints",
                  "a level allows 0 to " + std::to_string(kMaxHints) + " hints, found " + std::to_string(level.Hints));
        if (level.Reward_Amound < 0 || level.Reward_Amound > kMaxReward)
            Error(f, at + ".Reward_Amound",
                  "a reward lies between 0 and " + std::to_string(kMaxReward) + " coins, found " +
                      std::to_string(level.Reward_Amound));

        Allowed(at, level);
        Targets(at, level);
        Board(f, at + ".board", level.AllPreBoardDatas);
        Room(at, level);
        // Whether the level can be won is asked only of one whose parts are sound.
        if (errors_.size() == faultsBefore) Supply(at, level);
        // Pieces left at a win run from 0 to one less than the allowance: a threshold beyond
        // that is a star no one can earn. Asked only of an otherwise sound level, as the supply is.
        const StarThresholds& stars = level.stars;
        // Both at -1 means no thresholds are given and passes. Setting only one, such as [-1, 3],
        // is refused. With 20 pieces [3, 19] passes and [3, 20] does not; with 1 piece no pair
        // fits, so such a level must leave both at -1. An error from Supply skips this test as
        // well.
        if (errors_.size() == faultsBefore && (stars.two != -1 || stars.three != -1) &&
            (stars.two < 0 || stars.three <= stars.two || stars.three >= std::max(1, pieces)))
            Error(f, at + ".stars",
                  "pieces left for two and three stars: 0 <= two < three < " + std::to_string(pieces) +
                      " (the allowance), found [" + std::to_string(stars.two) + ", " + std::to_string(stars.three) +
                      "]");
    }
}

// The weights are relative shares and need not add up to 1: 1 and 3 deal the colours one to three.
// They must not be negative, and their sum must be finite and above 0.
void ContentChecker::Allowed(const std::string& at, const LevelData& level)
{
    const char* f = kLevelsFile;
    const std::string path = at + ".allowed";
    if (level.AllowedColors.empty()) {
        Error(f, path, "a level needs at least one colour to deal");
        return;
    }
    float total = 0;
    // Cleared by a negative weight, which is left out of the sum. The tests of the total are then
    // skipped, since an incomplete sum could blame the level for a second fault it does not have.
    bool weightsOk = true;
    for (std::size_t j = 0; j < level.AllowedColors.size(); ++j) {
        const ProbilityOfColors& a = level.AllowedColors[j];
        const std::string el = At(path, j);
        ColorRef(f, el + ".color", a.ColorData.ColorNo);
        if (a.prob < 0) {
            Error(f, el + ".prob", "a weight cannot be negative, found " + Num(a.prob));
            weightsOk = false;
        } else {
            total += a.prob;
        }
        for (std::size_t k = 0; k < j; ++k) {
            if (level.AllowedColors[k].ColorData.ColorNo == a.ColorData.ColorNo) {
                // Only a warning, because a colour listed twice still gives a deal that works:
                // entries of 1 and 2 for one colour act as a weight of 3, and Supply adds them up
                // the same way.
                Warning(f, el + ".color",
                        "colour " + std::to_string(a.ColorData.ColorNo) + " is listed again (first at " + At(path, k) +
                            "); its weights add up");
                break;
            }
        }
    }
    // A NaN weight is not below 0, so it slips past the test in the loop; it turns the total into
    // NaN and is caught here along with an infinite sum.
    if (weightsOk && !std::isfinite(total))
        Error(f, path, "the weights add up to more than a number can hold, so the deal cannot draw from them");
    else if (weightsOk && total <= 0)
        Error(f, path, "the weights add up to 0, so no colour can be dealt");
}

// Tests each target by itself: its count, its colour and whether that colour can turn up in the
// level at all. Whether there are enough coins is left to Supply.
void ContentChecker::Targets(const std::string& at, const LevelData& level)
{
    const char* f = kLevelsFile;
    const std::string path = at + ".targets";
    if (level.TargetCoins.empty()) Error(f, path, "a level needs at least one target, or it can never be won");
    for (std::size_t j = 0; j < level.TargetCoins.size(); ++j) {
        const TargetCoinData& t = level.TargetCoins[j];
        const std::string el = At(path, j);
        if (t.Count < 1)
            Error(f, el + ".count", "a target needs at least 1 completed stack, found " + std::to_string(t.Count));
        else if (t.Count > kMaxTargetCount)
            Error(f, el + ".count",
                  "a target asks for at most " + std::to_string(kMaxTargetCount) + " completed stacks, found " +
                      std::to_string(t.Count));
        const int id = t.CoinTypeNeeded.ColorNo;
        // Any colour needs no lookup and can be met by whatever is dealt. Without the colour list
        // the reachability test is skipped along with the lookup.
        if (id == kAnyColor || !src_.colors) continue;
        if (!KnownColor(id)) {
            Error(f, el + ".color", "colour " + std::to_string(id) + " is not in " + kColorsFile);
            continue;
        }
        // Coins of a colour that is never dealt and never on the board cannot make a stack of ten.
        bool reachable = false;
        // Being listed is not enough: a colour with weight 0 is never drawn, so it counts as
        // reachable only if it also stands on the board.
        for (const ProbilityOfColors& a : level.AllowedColors)
            reachable = reachable || (a.ColorData.ColorNo == id && a.prob > 0);
        for (const PreBoardData& b : level.AllPreBoardDatas)
            reachable = reachable || b.CoinData.CoinTypeNeeded.ColorNo == id;
        if (!reachable)
            Error(f, el + ".color",
                  "colour " + std::to_string(id) +
                      " is never dealt in this level and stands on none of its pre-placed stacks, so the target "
                      "can never be met");
    }
}

void ContentChecker::Room(const std::string& at, const LevelData& level)
{
    const GameSceneValues& s = c_.Scene;
    // The upper limits matter here as well as the lower ones: they keep the product of columns and
    // rows below within an int.
    if (!src_.scene || s.Column < 1 || s.Row < 1 || s.Column > kMaxColumns || s.Row > kMaxRows) return;
    const int cells = s.Column * s.Row;
    const int taken = static_cast<int>(level.AllPreBoardDatas.size());
    // Exactly at the limit still passes; only more than that share is refused. Entries are
    // counted, so two stacks given the same cell count as two.
    if (static_cast<float>(taken) > kMaxStartingFill * static_cast<float>(cells))
        Error(kLevelsFile, at + ".board",
              std::to_string(taken) + " stacks stand on the board at the start, more than " +
                  std::to_string(static_cast<int>(kMaxStartingFill * 100)) + "% of its " + std::to_string(cells) +
                  " cells: a level leaves room to play");
}

// Compares the coins the targets need with the coins the level can be expected to bring. The
// supply is an average over templates and deal sizes, not a bound, so it finds levels that are
// clearly short and does not prove the others winnable. It looks first at all targets together,
// then at each target colour.
void ContentChecker::Supply(const std::string& at, const LevelData& level)
{
    // Only where the parts it leans on are sound; their own faults are named where they are.
    const int pieces = level.Total_No_Puzzles_Allowed;
    // Levels has cleared the level's own values by now, but pieces and colours come from other
    // files, which may be unusable or empty. An empty template list would also make the average
    // below divide by zero.
    if (!src_.pieces || !src_.colors || c_.Game.AllShapesUsed.empty() || pieces < 1 || pieces > kMaxPieces) return;
    double weights = 0;
    for (const ProbilityOfColors& a : level.AllowedColors) {
        // The guards in these loops keep NaN, infinite and out-of-range values out of the
        // arithmetic, and a positive sum lets the colour shares divide by it.
        if (!(a.prob >= 0) || !std::isfinite(a.prob)) return;
        weights += a.prob;
    }
    if (!(weights > 0) || !std::isfinite(weights)) return;
    long long need = 0;
    for (const TargetCoinData& t : level.TargetCoins) {
        if (t.Count < 1 || t.Count > kMaxTargetCount) return;
        need += t.Count;
    }
    // Stacks a piece brings, on average over the templates it is dealt from, and their coins.
    double stacks = 0;
    for (const PieceShape& shape : c_.Game.AllShapesUsed)
        for (const int n : shape.columns) stacks += std::clamp(n, 0, kMaxColumnDepth);
    // Each template counts equally. {1, 1, 1} and {0, 2, 0} bring 3 and 2 stacks, 2.5 on average.
    stacks /= static_cast<double>(c_.Game.AllShapesUsed.size());
    // Pieces times stacks times the middle of the range of coins a dealt stack holds. If that
    // middle were 4, 20 pieces of 2.5 stacks would bring 200 coins.
    const double dealtCoins = static_cast<double>(pieces) * stacks * (kDealtCoinsMin + kDealtCoinsMax) / 2.0;
    // Coins already on the board, of one colour or, with kAnyColor, of them all. They add to the
    // supply in both tests below.
    const auto onBoard = [&](int colour) {
        long long n = 0;
        for (const PreBoardData& b : level.AllPreBoardDatas)
            if (colour == kAnyColor || b.CoinData.CoinTypeNeeded.ColorNo == colour)
                n += std::clamp(b.CoinData.Count, 0, kMaxStartingCoins);
        return n;
    };
    // Two significant digits below 10 and four from there on, as these are estimates: 3.14159
    // reads 3.1 and 187.53 reads 187.5.
    const auto brief = [](double v) { return Digits(v, v < 10 ? 2 : 4); };
    // Every ten is made of ten coins: all the targets together, and each colour's own.
    const double all = dealtCoins + static_cast<double>(onBoard(kAnyColor));
    // With 200 coins dealt and 12 on the board, 21 stacks (210 coins) pass and 22 (220) are
    // refused.
    if (all < 10.0 * static_cast<double>(need)) {
        Error(kLevelsFile, at + ".targets",
              "the targets want " + std::to_string(need) + " stacks of ten (" + std::to_string(10 * need) +
                  " coins), but the level's " + std::to_string(pieces) + " pieces bring about " + brief(dealtCoins) +
                  " coins and its board " + std::to_string(onBoard(kAnyColor)) + ": it cannot be won");
        // If the whole supply is short, some colours are likely short too; returning keeps the
        // same lack from being reported again for each of them.
        return;
    }
    std::vector<int> colours;
    for (const TargetCoinData& t : level.TargetCoins) {
        const int id = t.CoinTypeNeeded.ColorNo;
        // A colour named by several targets is handled once, at its first target, with the counts
        // of them all added up below. Targets for any colour have no supply of their own and count
        // only in the total above.
        if (id == kAnyColor || std::find(colours.begin(), colours.end(), id) != colours.end()) continue;
        colours.push_back(id);
        long long wanted = 0;
        for (const TargetCoinData& u : level.TargetCoins)
            if (u.CoinTypeNeeded.ColorNo == id) wanted += u.Count;
        double weight = 0;
        for (const ProbilityOfColors& a : level.AllowedColors)
            if (a.ColorData.ColorNo == id) weight += a.prob;
        // The colour's share of the dealt coins plus its coins on the board. With 200 dealt, a
        // weight of 1 out of 4 and 8 on the board that is 50 + 8 = 58: enough for 5 stacks, too
        // few for 6.
        const double expected = dealtCoins * weight / weights + static_cast<double>(onBoard(id));
        if (expected < 10.0 * static_cast<double>(wanted))
            Error(kLevelsFile, at + ".targets",
                  "colour " + std::to_string(id) + " is wanted for " + std::to_string(wanted) + " stacks of ten (" +
                      std::to_string(10 * wanted) + " coins), but with its weight " + brief(weight) + " of " +
                      brief(weights) + " the level's " + std::to_string(pieces) + " pieces bring about " +
                      brief(dealtCoins * weight / weights) + " of its coins and the board " +
                      std::to_string(onBoard(id)) + ": the target can hardly be met");
    }
}

// Too few scripted pieces is an error, because both are dealt; extra ones only draw a warning. The
// loop below still checks the extra pieces, so a fault in one of them is an error even though it
// is not dealt.
void ContentChecker::Tutorial()
{
    const PieceData& t = c_.Tutorial;
    const char* f = kTutorialFile;
    if (t.AllShapes.size() < 2)
        Error(f, "pieces",
              "the tutorial deals two scripted pieces (the first in play, the second as next); found " +
                  std::to_string(t.AllShapes.size()));
    else if (t.AllShapes.size() > 2)
        Warning(f, "pieces",
                "only the first two tutorial pieces are dealt; the other " + std::to_string(t.AllShapes.size() - 2) +
                    " are ignored");
    for (std::size_t i = 0; i < t.AllShapes.size(); ++i) {
        const OnboardingData& piece = t.AllShapes[i];
        const std::string at = At("pieces", i);
        // A broken template (blamed in its own file) could overflow the sum.
        long long stacks = 0;
        for (const int n : piece.ShapeToSpawn.columns) stacks += std::clamp(n, 0, kMaxColumnDepth);
        // One coin entry is needed per stack of the shape: {1, 2, 0} needs three. More entries
        // than stacks are accepted here, but the loop below checks them all the same.
        if (static_cast<long long>(piece.CoinsData.size()) < stacks)
            Error(f, at + ".coins",
                  "shape \"" + tf::Excerpt(piece.ShapeToSpawn.name) + "\" has " + std::to_string(stacks) +
                      " stacks but only " + std::to_string(piece.CoinsData.size()) + " coin entries are given");
        for (std::size_t j = 0; j < piece.CoinsData.size(); ++j) {
            const ContainerCoinData& coins = piece.CoinsData[j];
            const std::string el = At(at + ".coins", j);
            if (coins.Coin_Amount < 1 || coins.Coin_Amount > ContentChecker::kMaxStartingCoins)
                Error(f, el + ".count",
                      "a tutorial stack holds 1 to " + std::to_string(ContentChecker::kMaxStartingCoins) +
                          " coins, found " + std::to_string(coins.Coin_Amount));
            ColorRef(f, el + ".color", coins.Coin_Color_Id);
        }
    }
    // The tutorial's board follows the same rules as a level's, but not the limit on how full a
    // board may start, which Room applies to levels alone.
    Board(f, "board", t.AllPreBoardDatas);
}

} // namespace tenfold
