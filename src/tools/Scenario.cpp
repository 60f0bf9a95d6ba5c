#include "tools/Scenario.h"

#include <fstream>
#include <set>
#include <sstream>
#include <utility>

namespace tenfold {

namespace {

using nlohmann::json;

class Reader {
public:
    Reader(const GameContent& content, std::vector<std::string>& errors) : content_(content), errors_(errors) {}

    void Fail(const std::string& where, const std::string& what) { errors_.push_back(where + ": " + what); }

    bool Int(const json& obj, const char* key, const std::string& where, int& out, bool required = false)
    {
        if (!obj.contains(key)) {
            if (required) Fail(where, std::string("missing \"") + key + "\"");
            return false;
        }
        const json& v = obj[key];
        if (!v.is_number_integer()) {
            Fail(where + "." + key, "expected a whole number, found " + Describe(v));
            return false;
        }
        out = v.get<int>();
        return true;
    }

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
        std::string d = v.dump();
        if (d.size() > 40) d = d.substr(0, 37) + "...";
        return d;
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
        out.push_back({color, count});
    }
}

} // namespace

bool Scenario::Parse(const json& doc, const GameContent& content, Scenario& out, std::vector<std::string>& errors)
{
    const size_t before = errors.size();
    Reader r(content, errors);
    if (!doc.is_object()) {
        r.Fail("scenario", "expected an object");
        return false;
    }
    Scenario s;
    r.Int(doc, "columns", "scenario", s.columns);
    r.Int(doc, "rows", "scenario", s.rows);
    if (doc.contains("columns") && s.columns < 1) r.Fail("scenario.columns", "a board has at least 1 column");
    if (doc.contains("rows") && s.rows < 1) r.Fail("scenario.rows", "a board has at least 1 row");
    const int columns = s.columns > 0 ? s.columns : content.Scene.Column;
    const int rows = s.rows > 0 ? s.rows : content.Scene.Row;
    if (doc.contains("tutorial_done")) {
        if (doc["tutorial_done"].is_boolean())
            s.tutorialDone = doc["tutorial_done"].get<bool>();
        else
            r.Fail("scenario.tutorial_done", "expected true or false");
    }
    r.Int(doc, "coins", "scenario", s.coins);
    if (doc.contains("seed")) {
        if (doc["seed"].is_number_unsigned() || doc["seed"].is_number_integer())
            s.seed = doc["seed"].get<unsigned long long>();
        else
            r.Fail("scenario.seed", "expected a whole number");
    }
    r.Number(doc, "run_seconds", "scenario", s.runSeconds);
    if (s.runSeconds < 0 || s.runSeconds > 3600) r.Fail("scenario.run_seconds", "expected 0 to 3600 seconds");

    // A shipped level with a policy replays one game of the simulator (it prints the seed).
    if (r.Int(doc, "shipped_level", "scenario", s.shippedLevel) &&
        (s.shippedLevel < 1 || s.shippedLevel > static_cast<int>(content.Game.All_Level_Targets.size())))
        r.Fail("scenario.shipped_level",
               "there are " + std::to_string(content.Game.All_Level_Targets.size()) + " levels");
    if (doc.contains("policy")) {
        const json& p = doc["policy"];
        if (p == "random")
            s.policy = Policy::Random;
        else if (p == "greedy")
            s.policy = Policy::Greedy;
        else
            r.Fail("scenario.policy", "expected \"random\" or \"greedy\"");
    }
    if (doc.contains("start")) {
        if (doc["start"] == "boot")
            s.startAtBoot = true;
        else if (doc["start"] != "game")
            r.Fail("scenario.start", "expected \"boot\" or \"game\"");
    }
    if (const json* buttons = r.List(doc, "buttons", "scenario"))
        for (size_t i = 0; i < buttons->size(); ++i) {
            const std::string at = "buttons[" + std::to_string(i) + "]";
            const json& b = (*buttons)[i];
            if (!b.is_string() || !ButtonObject(b.get<std::string>()))
                r.Fail(at, "expected one of play_on, next, retry, continue, haptic, settings, play; found " +
                               Reader::Describe(b));
            else
                s.buttons.push_back(b.get<std::string>());
        }
    if (s.shippedLevel > 0 || s.startAtBoot) {
        if (doc.contains("level")) r.Fail("scenario", "give either \"level\" or \"shipped_level\", not both");
    } else if (!doc.contains("level")) {
        r.Fail("scenario", "missing \"level\"");
    } else if (r.Object(doc["level"], "level")) {
        const json& lv = doc["level"];
        r.Int(lv, "pieces", "level", s.level.Total_No_Puzzles_Allowed);
        r.Int(lv, "reward", "level", s.level.Reward_Amound);
        if (s.level.Total_No_Puzzles_Allowed < 0) r.Fail("level.pieces", "cannot be negative");
        if (const json* targets = r.List(lv, "targets", "level"))
            for (size_t i = 0; i < targets->size(); ++i) {
                const std::string at = "level.targets[" + std::to_string(i) + "]";
                if (!r.Object((*targets)[i], at)) continue;
                TargetCoinData t;
                int color = 0;
                if (r.Int((*targets)[i], "color", at, color, true))
                    if (const ColorData* c = r.Color(color, at + ".color", true)) t.CoinTypeNeeded = *c;
                r.Int((*targets)[i], "count", at, t.Count, true);
                if (t.Count < 1) r.Fail(at + ".count", "a target needs at least 1 stack");
                s.level.TargetCoins.push_back(t);
            }
        if (const json* allowed = r.List(lv, "allowed", "level"))
            for (size_t i = 0; i < allowed->size(); ++i) {
                const std::string at = "level.allowed[" + std::to_string(i) + "]";
                if (!r.Object((*allowed)[i], at)) continue;
                ProbilityOfColors p;
                int color = 0;
                if (r.Int((*allowed)[i], "color", at, color, true))
                    if (const ColorData* c = r.Color(color, at + ".color", false)) p.ColorData = *c;
                double prob = 0;
                if (!r.Number((*allowed)[i], "prob", at, prob)) r.Fail(at, "missing \"prob\"");
                if (prob < 0) r.Fail(at + ".prob", "a weight cannot be negative");
                p.prob = static_cast<float>(prob);
                s.level.AllowedColors.push_back(p);
            }
        if (const json* board = r.List(lv, "board", "level")) {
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
                if (hasX && hasY) {
                    const int x = b.GridCoordinate.x, y = b.GridCoordinate.y;
                    if (x < 0 || x >= columns || y < 0 || y >= rows)
                        r.Fail(at, "(" + std::to_string(x) + ", " + std::to_string(y) + ") is off the " +
                                       std::to_string(columns) + " x " + std::to_string(rows) + " board");
                    else if (!taken.insert({x, y}).second)
                        r.Fail(at, "(" + std::to_string(x) + ", " + std::to_string(y) + ") already holds a stack");
                }
                s.level.AllPreBoardDatas.push_back(b);
            }
        }
    }

    if (const json* deal = r.List(doc, "deal", "scenario"))
        for (size_t i = 0; i < deal->size(); ++i) {
            const std::string at = "deal[" + std::to_string(i) + "]";
            if (!r.Object((*deal)[i], at)) continue;
            Piece piece;
            static const char* const kKeys[3] = {"col_1", "col_2", "col_3"};
            for (int c = 0; c < 3; ++c)
                if (const json* stacks = r.List((*deal)[i], kKeys[c], at))
                    ReadStacks(r, *stacks, at + "." + kKeys[c], piece.columns[c]);
            for (auto it = (*deal)[i].begin(); it != (*deal)[i].end(); ++it)
                if (it.key() != "col_1" && it.key() != "col_2" && it.key() != "col_3")
                    r.Fail(at + "." + it.key(), "a piece has only col_1, col_2 and col_3");
            if (piece.columns[1].empty()) r.Fail(at + ".col_2", "the centre column needs at least one stack");
            s.deal.push_back(std::move(piece));
        }

    if (const json* moves = r.List(doc, "moves", "scenario"))
        for (size_t i = 0; i < moves->size(); ++i) {
            const std::string at = "moves[" + std::to_string(i) + "]";
            if (!(*moves)[i].is_number_integer()) {
                r.Fail(at, "expected a column number, found " + Reader::Describe((*moves)[i]));
                continue;
            }
            const int col = (*moves)[i].get<int>();
            if (col < 0 || col >= columns)
                r.Fail(at, "column " + std::to_string(col) + " is off the board (columns 0 to " +
                               std::to_string(columns - 1) + ")");
            s.moves.push_back(col);
        }

    if (errors.size() != before) return false;
    out = std::move(s);
    return true;
}

const char* Scenario::ButtonObject(const std::string& button)
{
    static const std::pair<const char*, const char*> kButtons[] = {
        {"play_on", "PlayOnButton"},    {"next", "NextButton"},     {"retry", "RetryButton"},
        {"continue", "ContinueButton"}, {"haptic", "HapticButton"}, {"settings", "SettingsButton"},
        {"play", "PlayButton"},
    };
    for (const auto& [key, object] : kButtons)
        if (button == key) return object;
    return nullptr;
}

bool Scenario::Load(const std::string& path, const GameContent& content, Scenario& out,
                    std::vector<std::string>& errors)
{
    std::ifstream in(path);
    if (!in) {
        errors.push_back(path + ": cannot be read");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    json doc;
    try {
        doc = json::parse(text.str());
    } catch (const json::parse_error& e) {
        errors.push_back(path + ": not valid JSON (byte " + std::to_string(e.byte) + ")");
        return false;
    }
    std::vector<std::string> faults;
    if (Parse(doc, content, out, faults)) return true;
    for (const std::string& f : faults) errors.push_back(path + ": " + f);
    return false;
}

} // namespace tenfold
