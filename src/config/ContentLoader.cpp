/*
 * Turns the game's JSON files into one GameContent and reports what is wrong with them. Load takes
 * a folder and LoadDocuments takes JSON already in memory; both map file names to documents and
 * hand the map to Build. Build runs one Read function per file, with colours and pieces ahead of
 * the levels and tutorial that refer to them, then runs the checks over the result. Faults gather
 * in the caller's list, and content reaches the caller only when that list has not grown. Warnings
 * never stop a load.
 */
#include "config/ContentLoader.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "config/ContentChecker.h"
#include "config/ContentReader.h"
#include "config/Texts.h"
#include "platform/assets/ContentLoader.h"
#include "platform/assets/JsonFile.h"

namespace tenfold {

namespace {

using Json = nlohmann::json;
using Need = ContentReader::Need;

constexpr Need kRequired = ContentReader::Required;

// The first colour with this id, as the board controller's colour lookups find it. An id no colour
// carries keeps only its number; the checker reports it.
ColorData ResolveColor(int id, const std::vector<ColorData>& colors, const ColorData& anyColor)
{
    // Tested before the list, so a listed colour that carries the same number as kAnyColor is
    // never picked here.
    if (id == kAnyColor) return anyColor;
    // The first match wins when two colours share an id. The result is a copy, so later changes to
    // the colour list do not reach levels that were already read.
    for (const ColorData& c : colors)
        if (c.ColorNo == id) return c;
    ColorData unknown;
    unknown.ColorNo = id;
    return unknown;
}

// No key here is marked required, so a value the file leaves out stays as the struct had it.
// Ranges are not tested here; that is left to ContentChecker.
void ReadScene(ContentReader& r, GameSceneValues& s)
{
    r.Int("Column", s.Column);
    r.Int("Row", s.Row);
    r.Vec3("CellSize", s.CellSize);
    r.Vec3("CellOffsetPos", s.CellOffsetPos);
    r.Vec3("Grid_Total_Offset", s.Grid_Total_Offset);
    r.Int("Source_Cells_No", s.Source_Cells_No);
    r.Vec3("Source_Cells_Offset", s.Source_Cells_Offset);
    r.Int("Play_Cell_Layer", s.Play_Cell_Layer);
    r.Vec3("NextHoldPos", s.NextHoldPos);
    r.Vec3("SpawnPos", s.SpawnPos);
    r.Float("NextScale", s.NextScale);
    r.Vec3("CameraPosition", s.CameraPosition);
    r.Vec3("CameraEuler", s.CameraEuler);
    r.Float("CameraFieldOfView", s.CameraFieldOfView);
}

void ReadGame(ContentReader& r, GameData& g)
{
    r.Float("MoveSpeed", g.MoveSpeed);
    r.Float("SnapSpeed", g.SnapSpeed);
    r.Float("SnapThreshold", g.SnapThreshold);
    r.Float("CoinHeightgap", g.CoinHeightgap);
    r.Float("JumpOffsetY", g.JumpOffsetY);
    r.Int("RewardForEachMerge", g.RewardForEachMerge);
    r.Int("Loop_Level_From", g.Loop_Level_From);
    r.Int("PlayOnCostForGridFail", g.PlayOnCostForGridFail);
    r.Int("PlayOnCostForPieceFail", g.PlayOnCostForPieceFail);
}

void ReadColors(ContentReader& r, std::vector<ColorData>& colors, ColorData& anyColor)
{
    for (ContentReader& c : r.Objects("colors", kRequired)) {
        ColorData color;
        std::string name;
        c.Int("ColorNo", color.ColorNo, kRequired);
        c.String("name", name);
        c.Rgba("coin", color.col_material, kRequired);
        c.String("symbol", color.col_material.symbol, kRequired);
        // A trail takes its coin's colour unless it is given its own.
        color.TrailColor = color.col_material;
        // The copy above brings the coin's symbol along with its colour, and a trail carries none.
        // The copy has to come after "coin" is read and before "trail", or the fallback colour
        // would be missing or would overwrite the trail's own.
        color.TrailColor.symbol.clear();
        c.Rgba("trail", color.TrailColor);
        c.String("hud_image", color.UiStackImage, kRequired);
        // Needs ColorNo to have been read already. An unnamed colour with number 3 becomes "colour
        // 3", and its trail "colour 3 trail".
        if (name.empty()) name = "colour " + std::to_string(color.ColorNo);
        color.col_material.name = name;
        color.TrailColor.name = name + " trail";
        c.WarnUnread();
        colors.push_back(std::move(color));
    }

    anyColor.ColorNo = kAnyColor;
    anyColor.col_material = tf::Material{"any colour", 0.8f, 0.8f, 0.8f, 1, "any"};
    anyColor.TrailColor = tf::Material{"any colour trail", 0.8f, 0.8f, 0.8f, 1, ""};
    anyColor.UiStackImage = "stack_any";
    r.String("any_color_hud_image", anyColor.UiStackImage);
}

void ReadPieces(ContentReader& r, std::vector<PieceShape>& shapes)
{
    for (ContentReader& p : r.Objects("pieces", kRequired)) {
        PieceShape shape;
        p.String("name", shape.name, kRequired);
        p.Ints("columns", shape.columns, 3, kRequired);
        p.Vec3("NextOffset", shape.NextOffset);
        p.Vec2("MinMaxValue", shape.MinMaxValue);
        p.WarnUnread();
        shapes.push_back(std::move(shape));
    }
}

// A colour and a count ({"color": 2, "count": 1}), for level targets and pre-placed stacks.
TargetCoinData ReadColorCount(ContentReader& r, const std::vector<ColorData>& colors, const ColorData& anyColor)
{
    // Leaves WarnUnread to the caller, because the same JSON object may hold other keys, as the x
    // and y of a pre-placed stack do.
    TargetCoinData data;
    int id = 0;
    r.Int("color", id, kRequired);
    r.Int("count", data.Count, kRequired);
    data.CoinTypeNeeded = ResolveColor(id, colors, anyColor);
    return data;
}

std::vector<PreBoardData> ReadBoard(ContentReader& r, const std::vector<ColorData>& colors, const ColorData& anyColor)
{
    std::vector<PreBoardData> board;
    for (ContentReader& b : r.Objects("board")) {
        PreBoardData stack;
        b.Int("x", stack.GridCoordinate.x, kRequired);
        b.Int("y", stack.GridCoordinate.y, kRequired);
        stack.CoinData = ReadColorCount(b, colors, anyColor);
        // Comes after the last read of this object, so that keys still to be asked for are not
        // taken for unread ones.
        b.WarnUnread();
        board.push_back(std::move(stack));
    }
    return board;
}

void ReadLevels(ContentReader& r, const std::vector<ColorData>& colors, const ColorData& anyColor,
                std::vector<LevelData>& levels)
{
    for (ContentReader& l : r.Objects("levels", kRequired)) {
        LevelData level;
        l.Int("Total_No_Puzzles_Allowed", level.Total_No_Puzzles_Allowed, kRequired);
        l.Int("Reward_Amound", level.Reward_Amound);
        for (ContentReader& t : l.Objects("targets")) {
            level.TargetCoins.push_back(ReadColorCount(t, colors, anyColor));
            t.WarnUnread();
        }
        for (ContentReader& a : l.Objects("allowed")) {
            ProbilityOfColors allowed;
            int id = 0;
            a.Int("color", id, kRequired);
            a.Float("prob", allowed.prob, kRequired);
            allowed.ColorData = ResolveColor(id, colors, anyColor);
            a.WarnUnread();
            level.AllowedColors.push_back(std::move(allowed));
        }
        level.AllPreBoardDatas = ReadBoard(l, colors, anyColor);
        l.Int("undos", level.Undos);
        l.Int("hints", level.Hints);
        // Optional: a level without one shows no badge and is held to no band of win rates.
        std::string difficulty;
        // The name is parsed only when the key was read, so a level without a difficulty raises no
        // fault. A misspelt one is an error, which makes the whole load fail.
        if (l.String("difficulty", difficulty) && !ParseDifficulty(difficulty, level.difficulty))
            l.Error(ContentReader::Member(l.path(), "difficulty"),
                    "expected \"easy\", \"normal\", \"hard\" or \"very hard\", found \"" + difficulty + "\"");
        // Read into a scratch pair so that level.stars changes only when both numbers were read
        // together; otherwise it keeps its default.
        int stars[2] = {-1, -1};
        if (l.Ints("stars", stars, 2)) level.stars = {stars[0], stars[1]};
        l.WarnUnread();
        levels.push_back(std::move(level));
    }
}

void ReadTutorial(ContentReader& r, const std::vector<ColorData>& colors, const ColorData& anyColor,
                  const std::vector<PieceShape>& shapes, bool shapesKnown, PieceData& tutorial)
{
    for (ContentReader& p : r.Objects("pieces", kRequired)) {
        OnboardingData piece;
        std::string shapeName;
        if (p.String("shape", shapeName, kRequired)) {
            const PieceShape* found = nullptr;
            for (const PieceShape& s : shapes)
                if (s.name == shapeName) {
                    found = &s;
                    break;
                }
            if (found) {
                // The template is copied whole, so the tutorial piece does not point into the
                // shapes list.
                piece.ShapeToSpawn = *found;
            } else {
                // A shape we cannot find has no stacks, so no further fault is blamed on its coins.
                piece.ShapeToSpawn.name = shapeName;
                piece.ShapeToSpawn.columns[1] = 0;
                // When the pieces file itself could not be read, no name can be found, and blaming
                // each one would repeat that single fault.
                if (shapesKnown)
                    p.Error(ContentReader::Member(p.path(), "shape"),
                            "no piece template named \"" + tf::Excerpt(shapeName) + "\" in " + kPiecesFile);
            }
        }
        for (ContentReader& c : p.Objects("coins", kRequired)) {
            // Tutorial coins keep the bare colour id, unlike level targets and pre-placed stacks,
            // which carry the resolved ColorData.
            ContainerCoinData coins;
            c.Int("color", coins.Coin_Color_Id, kRequired);
            c.Int("count", coins.Coin_Amount, kRequired);
            c.WarnUnread();
            piece.CoinsData.push_back(coins);
        }
        p.WarnUnread();
        tutorial.AllShapes.push_back(std::move(piece));
    }
    tutorial.AllPreBoardDatas = ReadBoard(r, colors, anyColor);
    r.String("drop_hint", tutorial.DropHint);
    r.String("targets_hint", tutorial.TargetsHint);
    r.String("continue", tutorial.ContinueLabel);
    r.Int("drop_column", tutorial.DropColumn);
}

// True when `outer` names `inner` or one of its ancestors: "levels[3]" holds "levels[3].board[1]"
// but not "levels[30]".
bool Holds(const std::string& outer, const std::string& inner)
{
    // An empty place stands for the whole file, so it holds whatever lies inside it.
    if (outer.empty()) return true;
    if (inner.compare(0, outer.size(), outer) != 0) return false;
    // A shared prefix is not enough: the name must end there or go on with '.' or '['. With outer
    // "color" and inner "colors[0]" the first five characters match, but the next one is 's', so
    // the answer is false.
    return inner.size() == outer.size() || inner[outer.size()] == '.' || inner[outer.size()] == '[';
}

} // namespace

// The files a load cannot do without. The texts file is left out because it is optional, and both
// loading paths look for it separately.
const std::vector<std::string>& ContentLoader::FileNames()
{
    static const std::vector<std::string> names{kSceneFile,  kGameFile,   kColorsFile,
                                                kPiecesFile, kLevelsFile, kTutorialFile};
    return names;
}

std::string ContentLoader::DefaultDir() { return tf::ContentLoader::DefaultRoot(); }

bool ContentLoader::Load(const std::string& dir, GameContent& out, std::vector<ContentError>& errors)
{
    std::vector<ContentError> warnings;
    return Load(dir, out, errors, warnings);
}

bool ContentLoader::Load(const std::string& dir, GameContent& out, std::vector<ContentError>& errors,
                         std::vector<ContentError>& warnings)
{
    std::error_code ec;
    // The error_code form does not throw, so a folder that cannot be examined is reported like a
    // missing one.
    if (!std::filesystem::is_directory(dir, ec)) {
        errors.push_back(ContentError{dir, "", "no such content folder"});
        return false;
    }

    // The caller's list may already hold faults from elsewhere, so success is judged by growth
    // from this size and not by the list being empty.
    const std::size_t before = errors.size();
    tf::ContentLoader reader(dir);
    std::map<std::string, Json> docs;
    for (const std::string& name : FileNames()) {
        std::optional<Json> doc = reader.LoadJson(name);
        if (doc) {
            docs.emplace(name, std::move(*doc));
        } else {
            ContentError e = reader.lastError().value_or(ContentError{name, "", "cannot be read"});
            // Puts the plain file name on the fault, the same name the readers and checks use for
            // this file.
            e.file = name;
            errors.push_back(std::move(e));
        }
    }
    // The texts are optional: a folder without them speaks with the shipped ones.
    if (std::filesystem::exists(std::filesystem::path(dir) / kTextsFile, ec)) {
        // Texts that are present but cannot be read fail the load, while absent texts do not.
        if (std::optional<Json> doc = reader.LoadJson(kTextsFile)) {
            docs.emplace(kTextsFile, std::move(*doc));
        } else {
            ContentError e = reader.lastError().value_or(ContentError{kTextsFile, "", "cannot be read"});
            e.file = kTextsFile;
            errors.push_back(std::move(e));
        }
    }

    std::map<std::string, const Json*> files;
    // These pointers lead into docs, which must stay alive and unchanged until Build returns.
    for (const auto& [name, doc] : docs) files.emplace(name, &doc);
    GameContent content;
    // Runs even when some files failed to load, so that one attempt also reports the faults in the
    // others.
    Build(files, content, errors, warnings);
    if (errors.size() != before) return false;
    // Reached only without new errors; on failure the caller's content is left as it was and no
    // texts are installed.
    out = std::move(content);
    if (!out.Texts.languages.empty()) Texts::Install(out.Texts);
    return true;
}

bool ContentLoader::LoadDocuments(const std::map<std::string, Json>& docs, GameContent& out,
                                  std::vector<ContentError>& errors, std::vector<ContentError>& warnings)
{
    const std::size_t before = errors.size();
    std::map<std::string, const Json*> files;
    for (const std::string& name : FileNames()) {
        const auto it = docs.find(name);
        if (it == docs.end())
            errors.push_back(ContentError{name, "", "no such file"});
        else
            files.emplace(name, &it->second);
    }
    // The lack of a texts document is passed over silently, whereas the loop above makes a missing
    // required one an error.
    if (const auto texts = docs.find(kTextsFile); texts != docs.end()) files.emplace(kTextsFile, &texts->second);
    GameContent content;
    Build(files, content, errors, warnings);
    if (errors.size() != before) return false;
    out = std::move(content);
    if (!out.Texts.languages.empty()) Texts::Install(out.Texts);
    return true;
}

void ContentLoader::Build(const std::map<std::string, const Json*>& files, GameContent& content,
                          std::vector<ContentError>& errors, std::vector<ContentError>& warnings)
{
    const std::size_t before = errors.size();
    ColorData anyColor;

    // A file counts as a source for the checks when its top level could be read at all.
    const auto read = [&](const char* name, auto&& fill) {
        // A file absent from the map yields false without a new fault, since the caller has
        // already reported it where it was required.
        const auto it = files.find(name);
        if (it == files.end()) return false;
        ContentReader r(name, *it->second, "", errors, warnings);
        if (!r.valid()) return false;
        fill(r);
        r.WarnUnread();
        return true;
    };

    // All flags start false and are set file by file. The order of the reads matters: levels and
    // tutorial look colours up in the list filled by ReadColors, and the tutorial also needs the
    // shapes and the sources.pieces flag.
    ContentChecker::Sources sources{};
    sources.scene = read(kSceneFile, [&](ContentReader& r) { ReadScene(r, content.Scene); });
    sources.game = read(kGameFile, [&](ContentReader& r) { ReadGame(r, content.Game); });
    sources.colors = read(kColorsFile, [&](ContentReader& r) { ReadColors(r, content.Game.AllColorData, anyColor); });
    sources.pieces = read(kPiecesFile, [&](ContentReader& r) { ReadPieces(r, content.Game.AllShapesUsed); });
    sources.levels = read(kLevelsFile, [&](ContentReader& r) {
        ReadLevels(r, content.Game.AllColorData, anyColor, content.Game.All_Level_Targets);
    });
    sources.tutorial = read(kTutorialFile, [&](ContentReader& r) {
        ReadTutorial(r, content.Game.AllColorData, anyColor, content.Game.AllShapesUsed, sources.pieces,
                     content.Tutorial);
    });

    const bool texts = read(kTextsFile, [&](ContentReader& r) { Texts::Read(r, content.Texts); });

    // A value that could not be read keeps its default, which the checks would blame once more;
    // only faults in places the reading found sound are kept.
    std::vector<ContentError> checked;
    ContentChecker::Check(content, checked, warnings, sources);
    // This check is given the tutorial as well as the texts, so it runs only if both were read.
    // Its faults join the others in checked and pass through the same filter.
    if (texts && sources.tutorial) Texts::Check(content, checked);
    // Fixed before the loop, which itself appends to errors. Without this bound, check faults
    // would be compared with one another, and one at "levels[3]" would hide another at
    // "levels[3].board[1]".
    const std::size_t readingFaults = errors.size();
    for (ContentError& e : checked) {
        bool repeat = false;
        // Places are compared both ways. A reading fault at "levels[3].targets[0]" drops a check
        // fault at "levels[3]", since that verdict may rest on the unread value, and a reading
        // fault at "levels[3]" drops check faults anywhere inside it. Faults in "levels[4]" stay.
        for (std::size_t i = before; i < readingFaults && !repeat; ++i)
            repeat = errors[i].file == e.file && (Holds(errors[i].where, e.where) || Holds(e.where, errors[i].where));
        if (!repeat) errors.push_back(std::move(e));
    }
}

} // namespace tenfold
