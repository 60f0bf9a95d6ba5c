/*
 * Turns a JSON document into a Scenario, gathering as many faults as it can in one pass instead of
 * stopping at the first. Load reads the file and hands the document to Parse, which runs one Read
 * function per group of keys, all reporting through a shared Reader. Order matters there: the
 * board size comes first because the level and the moves are checked against it, and the shipped
 * level, daily date and start are read before the level because they replace it. The readers may
 * store faulty values as they go, since Parse hands out the scenario only when no fault was added.
 */
#include "tools/Scenario.h"

#include <climits>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include "config/ContentChecker.h"
#include "platform/assets/JsonFile.h"
#include "platform/services/Today.h"

namespace tenfold {

namespace {

using nlohmann::json;

// Typed access to JSON values, where a wrong type becomes a line in the error list instead of an
// exception. It holds references only, so the content and the error list must outlive it.
class Reader {
public:
    Reader(const GameContent& content, std::vector<std::string>& errors) : content_(content), errors_(errors) {}

    void Fail(const std::string& where, const std::string& what) { errors_.push_back(where + ": " + what); }

    // Returns true only when a value was read into out. A missing key or a bad value leaves out as
    // it was, so callers keep their default and can make range checks depend on the result.
    bool Int(const json& obj, const char* key, const std::string& where, int& out, bool required = false)
    {
        if (!obj.contains(key)) {
            if (required) Fail(where, std::string("missing \"") + key + "\"");
            return false;
        }
        const json& v = obj[key];
        // The library counts unsigned numbers as integers too, so those are compared as unsigned
        // first; a value above the signed 64-bit range would otherwise wrap. 3000000000 exceeds
        // 2147483647 and is refused as out of range, while 2.5 is refused as not whole.
        const bool fits = (v.is_number_unsigned() && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)) ||
                          (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= INT_MIN &&
                           v.get<std::int64_t>() <= INT_MAX);
        if (!fits) {
            Fail(where + "." + key, v.is_number_integer() ? "the number " + Describe(v) + " is out of range"
                                                          : "expected a whole number, found " + Describe(v));
            return false;
        }
        out = v.get<int>();
        return true;
    }

    // A list element that must be a whole number from `lo` to `hi`.
    static bool IntIn(const json& v, int lo, int hi, int& out)
    {
        // For unsigned values only the upper limit is tested here; the return at the end tests the
        // lower one. It reports nothing itself, so the caller words the fault.
        if (v.is_number_unsigned()) {
            if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) return false;
        } else if (v.is_number_integer()) {
            if (v.get<std::int64_t>() < lo || v.get<std::int64_t>() > hi) return false;
        } else {
            return false;
        }
        out = v.get<int>();
        return out >= lo;
    }

    // Takes whole numbers as well as fractions and checks no range. False means either that the
    // key is absent or that its type was wrong, and only the second is reported.
    bool Number(const json& obj, const char* key, const std::string& where, double& out)
    {
        if (!obj.contains(key)) return false;
        const json& v = obj[key];
        if (!v.is_number()) {
            Fail(where + "." + key, "expected a number, found " + Describe(v));
            return false;
        }
        out = v.get<double>();
        return true;
    }

    // Null stands for both an absent key and a wrong type, the latter already reported, so callers
    // can simply return. The pointer leads into obj and lasts only as long as the document does.
    const json* List(const json& obj, const char* key, const std::string& where)
    {
        if (!obj.contains(key)) return nullptr;
        const json& v = obj[key];
        if (!v.is_array()) {
            Fail(where + "." + key, "expected a list, found " + Describe(v));
            return nullptr;
        }
        return &v;
    }

    bool Object(const json& v, const std::string& where)
    {
        if (v.is_object()) return true;
        Fail(where, "expected an object, found " + Describe(v));
        return false;
    }

    // Gives a pointer into the game's content, or to one shared static entry for the any colour,
    // so callers copy what it points to. Null means the fault has been reported. If two entries
    // had the same number, the first would be taken.
    const ColorData* Color(int id, const std::string& where, bool anyAllowed)
    {
        if (anyAllowed && id == kAnyColor) {
            static ColorData any;
            any.ColorNo = kAnyColor;
            return &any;
        }
        for (const ColorData& c : content_.Game.AllColorData)
            if (c.ColorNo == id) return &c;
        Fail(where, "colour " + std::to_string(id) + " is not one of the game's colours");
        return nullptr;
    }

    static std::string Describe(const json& v)
    {
        if (v.is_array()) return "a list";
        if (v.is_object()) return "an object";
        // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
        // would throw while a fault is being described.
        return tf::Excerpt(v.dump(-1, ' ', false, json::error_handler_t::replace));
    }

private:
    const GameContent& content_;
    std::vector<std::string>& errors_;
};

void ReadStacks(Reader& r, const json& list, const std::string& where, std::vector<ContainerCoinData>& out)
{
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (!r.Object(list[i], at)) continue;
        int color = 0, count = 0;
        const bool hasColor = r.Int(list[i], "color", at, color, true);
        const bool hasCount = r.Int(list[i], "count", at, count, true);
        if (hasColor) r.Color(color, at + ".color", false);
        if (hasCount && (count < 1 || count > 9)) r.Fail(at + ".count", "a dealt stack holds 1 to 9 coins");
        // A stack with a bad colour or count is still added. ReadDeal tests whether the centre
        // column is empty, and dropping the stack would bring a second, misleading fault.
        out.push_back({color, count});
    }
}

} // namespace

namespace {

// The board the scenario plays on: its own size, else the shipped one.
void ReadBoardSize(Reader& r, const json& doc, const GameContent& content, Scenario& s, int& columns, int& rows)
{
    r.Int(doc, "columns", "scenario", s.columns);
    r.Int(doc, "rows", "scenario", s.rows);
    if (doc.contains("columns") && (s.columns < 1 || s.columns > ContentChecker::kMaxColumns))
        r.Fail("scenario.columns", "a board has 1 to " + std::to_string(ContentChecker::kMaxColumns) + " columns");
    if (doc.contains("rows") && (s.rows < 1 || s.rows > ContentChecker::kMaxRows))
        r.Fail("scenario.rows", "a board has 1 to " + std::to_string(ContentChecker::kMaxRows) + " rows");
    // These are the sizes the later checks use. A scenario that gives only rows takes its own rows
    // and the shipped columns.
    columns = s.columns > 0 ? s.columns : content.Scene.Column;
    rows = s.rows > 0 ? s.rows : content.Scene.Row;
}

void ReadRunOptions(Reader& r, const json& doc, Scenario& s)
{
    if (doc.contains("tutorial_done")) {
        if (doc["tutorial_done"].is_boolean())
            s.tutorialDone = doc["tutorial_done"].get<bool>();
        else
            r.Fail("scenario.tutorial_done", "expected true or false");
    }
    // Int is true only when a value was read, so the sign test applies to a number the document
    // really gave.
    if (r.Int(doc, "coins", "scenario", s.coins) && s.coins < 0) r.Fail("scenario.coins", "cannot be negative");
    if (doc.contains("seed")) {
        const json& seed = doc["seed"];
        // Unsigned numbers pass over their whole 64-bit range. The signed branch accepts
        // non-negative numbers that the JSON value happens to hold as signed.
        if (seed.is_number_unsigned() || (seed.is_number_integer() && seed.get<std::int64_t>() >= 0))
            s.seed = doc["seed"].get<unsigned long long>();
        else
            r.Fail("scenario.seed", "expected a whole number from 0");
    }
    r.Number(doc, "run_seconds", "scenario", s.runSeconds);
    // Writing the range as a negated condition also refuses a NaN, for which every comparison is
    // false. Both ends, 0 and 3600, are allowed.
    if (!(s.runSeconds >= 0 && s.runSeconds <= 3600)) r.Fail("scenario.run_seconds", "expected 0 to 3600 seconds");
}

// A shipped level with a policy replays one game of the simulator (it prints the seed).
void ReadShippedPlay(Reader& r, const json& doc, const GameContent& content, Scenario& s)
{
    // Levels count from 1, so with 40 targets in the content 1 to 40 pass and 0 or 41 fail.
    if (r.Int(doc, "shipped_level", "scenario", s.shippedLevel) &&
        (s.shippedLevel < 1 || s.shippedLevel > static_cast<int>(content.Game.All_Level_Targets.size())))
        r.Fail("scenario.shipped_level",
               "there are " + std::to_string(content.Game.All_Level_Targets.size()) + " levels");
    if (doc.contains("policy")) {
        const json& p = doc["policy"];
        // A JSON value of another type merely compares unequal to the text, so a number here ends
        // in the last branch without a type check.
        if (p == "random")
            s.policy = Scenario::Policy::Random;
        else if (p == "greedy")
            s.policy = Scenario::Policy::Greedy;
        else
            r.Fail("scenario.policy", "expected \"random\" or \"greedy\"");
    }
    if (doc.contains("daily")) {
        tf::CalendarDay day;
        const json& d = doc["daily"];
        // The type is tested first because get would throw on a value that is not a string. The
        // clash with a shipped level can be seen only because that key was read above.
        if (!d.is_string() || !tf::ParseCalendarDay(d.get<std::string>(), day))
            r.Fail("scenario.daily", "expected a date as \"2027-01-02\"");
        else if (s.shippedLevel > 0)
            r.Fail("scenario", "give either \"daily\" or \"shipped_level\", not both");
        else
            s.daily = tf::FormatCalendarDay(day);
    }
    if (doc.contains("keep_level")) {
        if (!doc["keep_level"].is_boolean())
            r.Fail("scenario.keep_level", "expected true or false");
        else
            s.keepLevel = doc["keep_level"].get<bool>();
    }
    if (doc.contains("start")) {
        // "game" is accepted but changes nothing.
        if (doc["start"] == "boot")
            s.startAtBoot = true;
        else if (doc["start"] != "game")
            r.Fail("scenario.start", "expected \"boot\" or \"game\"");
    }
}

// An entry is either a plain name or an object that pairs a name with after_moves. Both forms end
// in two parallel lists, where the same index gives the button and its move count, so they must
// grow together.
void ReadButtons(Reader& r, const json& doc, Scenario& s)
{
    const json* buttons = r.List(doc, "buttons", "scenario");
    if (!buttons) return;
    for (size_t i = 0; i < buttons->size(); ++i) {
        const std::string at = "buttons[" + std::to_string(i) + "]";
        // A copy, because the object form is replaced by its inner button value below; from there
        // on both forms share one check.
        json b = (*buttons)[i];
        // -1 marks a button given without a move count; counts from the document start at 0, so
        // the two cannot be confused.
        int after = -1;
        if (b.is_object()) {
            // The conditional yields a copy whose life the reference extends, so n does not depend
            // on b.
            const json& n = b.contains("after_moves") ? b["after_moves"] : json();
            if (!n.is_number_integer() || n.get<long long>() < 0 || n.get<long long>() > 10000) {
                r.Fail(at + ".after_moves", "expected a count of moves from 0 to 10000");
                // Leaves the entry after a bad count, so its name is not checked and it yields a
                // single fault.
                continue;
            }
            after = n.get<int>();
            b = b.contains("button") ? b["button"] : json();
        }
        if (!b.is_string() || !Scenario::ButtonObject(b.get<std::string>()))
            r.Fail(at, "expected one of play_on, next, retry, continue, haptic, settings, play, sound, map, restart, "
                       "confirm, cancel, undo, tap, record, daily, share, replay_N; found " +
                           Reader::Describe(b));
        else {
            s.buttons.push_back(b.get<std::string>());
            s.buttonAfterMoves.push_back(after);
        }
    }
}

void ReadTargets(Reader& r, const json& lv, LevelData& level)
{
    const json* targets = r.List(lv, "targets", "level");
    if (!targets) return;
    for (size_t i = 0; i < targets->size(); ++i) {
        const std::string at = "level.targets[" + std::to_string(i) + "]";
        if (!r.Object((*targets)[i], at)) continue;
        TargetCoinData t;
        int color = 0;
        // Targets may name the any colour, hence the true; the allowed colours and the board's
        // stacks pass false and need a real one.
        if (r.Int((*targets)[i], "color", at, color, true))
            if (const ColorData* c = r.Color(color, at + ".color", true)) t.CoinTypeNeeded = *c;
        r.Int((*targets)[i], "count", at, t.Count, true);
        if (t.Count < 1 || t.Count > ContentChecker::kMaxTargetCount)
            r.Fail(at + ".count", "a target needs 1 to " + std::to_string(ContentChecker::kMaxTargetCount) + " stacks");
        // Added even when faulty, so that ReadLevel does not also complain that the level has no
        // targets.
        level.TargetCoins.push_back(t);
    }
}

void ReadAllowed(Reader& r, const json& lv, LevelData& level)
{
    const json* allowed = r.List(lv, "allowed", "level");
    if (!allowed) return;
    for (size_t i = 0; i < allowed->size(); ++i) {
        const std::string at = "level.allowed[" + std::to_string(i) + "]";
        if (!r.Object((*allowed)[i], at)) continue;
        ProbilityOfColors p;
        int color = 0;
        if (r.Int((*allowed)[i], "color", at, color, true))
            if (const ColorData* c = r.Color(color, at + ".color", false)) p.ColorData = *c;
        double prob = 0;
        if (!r.Number((*allowed)[i], "prob", at, prob)) r.Fail(at, "missing \"prob\"");
        // A weight of 0 is allowed. The check is made on the double, before the value is narrowed
        // to float.
        if (!(prob >= 0 && prob <= 1e6)) r.Fail(at + ".prob", "a weight lies between 0 and 1000000");
        p.prob = static_cast<float>(prob);
        level.AllowedColors.push_back(p);
    }
}

void ReadPreBoard(Reader& r, const json& lv, int columns, int rows, LevelData& level)
{
    const json* board = r.List(lv, "board", "level");
    if (!board) return;
    // Cells already claimed by earlier entries; insert fails on a repeat, which is how two stacks
    // on one cell are found.
    std::set<std::pair<int, int>> taken;
    for (size_t i = 0; i < board->size(); ++i) {
        const std::string at = "level.board[" + std::to_string(i) + "]";
        if (!r.Object((*board)[i], at)) continue;
        PreBoardData b;
        int color = 0;
        const bool hasX = r.Int((*board)[i], "x", at, b.GridCoordinate.x, true);
        const bool hasY = r.Int((*board)[i], "y", at, b.GridCoordinate.y, true);
        if (r.Int((*board)[i], "color", at, color, true))
            if (const ColorData* c = r.Color(color, at + ".color", false)) b.CoinData.CoinTypeNeeded = *c;
        r.Int((*board)[i], "count", at, b.CoinData.Count, true);
        if (b.CoinData.Count < 1 || b.CoinData.Count > 9)
            r.Fail(at + ".count", "a stack on the board holds 1 to 9 coins");
        // The place is judged only when both coordinates were read, since a default would accuse
        // the wrong cell. On a board 5 wide x runs from 0 to 4, so (5, 0) is off it; such a cell
        // is reported and not put in taken.
        if (hasX && hasY) {
            const int x = b.GridCoordinate.x, y = b.GridCoordinate.y;
            if (x < 0 || x >= columns || y < 0 || y >= rows)
                r.Fail(at, "(" + std::to_string(x) + ", " + std::to_string(y) + ") is off the " +
                               std::to_string(columns) + " x " + std::to_string(rows) + " board");
            else if (!taken.insert({x, y}).second)
                r.Fail(at, "(" + std::to_string(x) + ", " + std::to_string(y) + ") already holds a stack");
        }
        level.AllPreBoardDatas.push_back(b);
    }
}

void ReadLevel(Reader& r, const json& doc, int columns, int rows, Scenario& s)
{
    // With a shipped level, a boot start or a daily date the level does not come from this
    // document, so an explicit one is a conflict and its absence is fine.
    if (s.shippedLevel > 0 || s.startAtBoot || !s.daily.empty()) {
        if (doc.contains("level")) r.Fail("scenario", "give either \"level\" or \"shipped_level\", not both");
        return;
    }
    if (!doc.contains("level")) {
        r.Fail("scenario", "missing \"level\"");
        return;
    }
    if (!r.Object(doc["level"], "level")) return;
    const json& lv = doc["level"];
    r.Int(lv, "pieces", "level", s.level.Total_No_Puzzles_Allowed);
    r.Int(lv, "reward", "level", s.level.Reward_Amound);
    // A level with no piece or no target can be neither played nor won: it would only run out its time.
    if (s.level.Total_No_Puzzles_Allowed < 1 || s.level.Total_No_Puzzles_Allowed > ContentChecker::kMaxPieces)
        r.Fail("level.pieces", "a level deals 1 to " + std::to_string(ContentChecker::kMaxPieces) + " pieces");
    if (s.level.Reward_Amound < 0 || s.level.Reward_Amound > ContentChecker::kMaxReward)
        r.Fail("level.reward", "a reward lies between 0 and " + std::to_string(ContentChecker::kMaxReward) + " coins");
    ReadTargets(r, lv, s.level);
    ReadAllowed(r, lv, s.level);
    ReadPreBoard(r, lv, columns, rows, s.level);
    // When targets is present but not a list, ReadTargets has already reported it, and this
    // message would only repeat the trouble.
    if (s.level.TargetCoins.empty() && (!lv.contains("targets") || lv["targets"].is_array()))
        r.Fail("level.targets", "a level needs at least one target, or it can never be won");
}

void ReadDeal(Reader& r, const json& doc, Scenario& s)
{
    const json* deal = r.List(doc, "deal", "scenario");
    if (!deal) return;
    for (size_t i = 0; i < deal->size(); ++i) {
        const std::string at = "deal[" + std::to_string(i) + "]";
        if (!r.Object((*deal)[i], at)) continue;
        Scenario::Piece piece;
        static const char* const kKeys[3] = {"col_1", "col_2", "col_3"};
        // A column that is not given stays empty. That is fine for the two side columns, while the
        // centre one is checked below.
        for (int c = 0; c < 3; ++c)
            if (const json* stacks = r.List((*deal)[i], kKeys[c], at))
                ReadStacks(r, *stacks, at + "." + kKeys[c], piece.columns[c]);
        // Looks for keys beyond the three, so a misspelt column such as "col_4" is reported
        // instead of quietly dealing a smaller piece.
        for (auto it = (*deal)[i].begin(); it != (*deal)[i].end(); ++it)
            if (it.key() != "col_1" && it.key() != "col_2" && it.key() != "col_3")
                r.Fail(at + "." + tf::Excerpt(it.key()), "a piece has only col_1, col_2 and col_3");
        if (piece.columns[1].empty()) r.Fail(at + ".col_2", "the centre column needs at least one stack");
        s.deal.push_back(std::move(piece));
    }
}

void ReadMoves(Reader& r, const json& doc, int columns, Scenario& s)
{
    const json* moves = r.List(doc, "moves", "scenario");
    if (!moves) return;
    for (size_t i = 0; i < moves->size(); ++i) {
        const std::string at = "moves[" + std::to_string(i) + "]";
        int col = 0;
        // The full int range is let through so that a whole number like -1 gets the off-board
        // message below, which names the valid columns, and only other values get the type
        // message.
        if (!Reader::IntIn((*moves)[i], INT_MIN, INT_MAX, col)) {
            r.Fail(at, "expected a column number, found " + Reader::Describe((*moves)[i]));
            continue;
        }
        if (col < 0 || col >= columns)
            r.Fail(at, "column " + std::to_string(col) + " is off the board (columns 0 to " +
                           std::to_string(columns - 1) + ")");
        s.moves.push_back(col);
    }
}

} // namespace

bool Scenario::Parse(const json& doc, const GameContent& content, Scenario& out, std::vector<std::string>& errors)
{
    // The caller's list may already hold faults, so success is judged by whether it grew, not by
    // whether it is empty.
    const size_t before = errors.size();
    Reader r(content, errors);
    if (!doc.is_object()) {
        r.Fail("scenario", "expected an object");
        return false;
    }
    Scenario s;
    int columns = 0, rows = 0;
    ReadBoardSize(r, doc, content, s, columns, rows);
    ReadRunOptions(r, doc, s);
    ReadShippedPlay(r, doc, content, s);
    ReadButtons(r, doc, s);
    ReadLevel(r, doc, columns, rows, s);
    ReadDeal(r, doc, s);
    ReadMoves(r, doc, columns, s);
    if (errors.size() != before) return false;
    // The only write to out, so a failed parse leaves the caller's scenario as it was.
    out = std::move(s);
    return true;
}

// Maps a button's name in a scenario to the name of its scene object. No value means the name is
// unknown, and that is all ReadButtons tests for.
std::optional<std::string> Scenario::ButtonObject(const std::string& button)
{
    static const std::pair<const char*, const char*> kButtons[] = {
        {"play_on", "PlayOnButton"},     {"next", "NextButton"},
        {"retry", "RetryButton"},        {"continue", "ContinueButton"},
        {"haptic", "HapticButton"},      {"settings", "SettingsButton"},
        {"play", "PlayButton"},          {"sound", "SoundButton"},
        {"map", "HomeButton"},           {"restart", "RestartButton"},
        {"confirm", "ConfirmYesButton"}, {"cancel", "ConfirmNoButton"},
        {"undo", "UndoButton"},          {"tap", ""},
        {"record", "RecordButton"},      {"hint", "HintButton"},
        {"daily", "DailyButton"},        {"share", "ShareButton"},
    };
    for (const auto& [key, object] : kButtons)
        if (button == key) return std::string(object);
    // The map's icons by their level: "replay_3" is the icon of level 3.
    constexpr std::string_view kReplay = "replay_";
    // The prefix has 7 characters and the whole must stay under 12, so 1 to 4 digits fit:
    // "replay_3" gives "MapIcon_3", "replay_12345" is refused. The digits are copied as written,
    // leading zeros included.
    if (button.size() > kReplay.size() && button.compare(0, kReplay.size(), kReplay) == 0 &&
        button.find_first_not_of("0123456789", kReplay.size()) == std::string::npos && button.size() < 12)
        return "MapIcon_" + button.substr(kReplay.size());
    return std::nullopt;
}

bool Scenario::Load(const std::string& path, const GameContent& content, Scenario& out,
                    std::vector<std::string>& errors)
{
    tf::JsonFault fault;
    const std::optional<json> doc = tf::ReadJsonFile(path, fault);
    if (!doc) {
        errors.push_back(path + ": " + (fault.where.empty() ? "" : fault.where + ": ") + fault.what);
        return false;
    }
    // Parse fills a list of its own so that each fault can be given the file's path before it
    // joins the caller's errors.
    std::vector<std::string> faults;
    if (Parse(*doc, content, out, faults)) return true;
    for (const std::string& f : faults) errors.push_back(path + ": " + f);
    return false;
}

} // namespace tenfold
