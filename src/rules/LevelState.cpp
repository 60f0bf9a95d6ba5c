/*
 * Turns a saved level into JSON and back, refusing a record whose parts do not fit together.
 * Writing goes through ToJsonAs, which builds an ordered or a sorted document from the same code.
 * Reading goes from Parse, which bounds the text's size and nesting before parsing it, to
 * FromJson, which pulls the members out through a Reader. The Reader and FromJson share one error
 * string: empty means no fault so far, and once it is set later reads do nothing, so FromJson
 * tests for failure at the end. A key changed in one direction has to change in the other.
 */
#include "rules/LevelState.h"

#include <limits>
#include <utility>

namespace tenfold {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

template <class J>
J StackJson(const LevelState::Stack& s)
{
    // The save's board record: a cell index and the amounts of what stands there, with the colour.
    // Built member by member (a whole board of them is written at every rest of play).
    J amount(J::value_t::object);
    amount.emplace("Amount", s.count);
    // The amounts are a list in the record, though a stack has just one count: Reader::Stacks
    // insists on exactly one entry here.
    J passengers(J::value_t::array);
    passengers.push_back(std::move(amount));
    J j(J::value_t::object);
    // In an ordered document the order of these calls is the order of the output; a sorted one
    // ignores it.
    j.emplace("cellIndex", s.cellIndex);
    j.emplace("Color", s.color);
    j.emplace("PassengerDatas", std::move(passengers));
    return j;
}

// Writes what Reader::ReadPiece reads: the shape first, then its stacks in the order the piece
// holds them.
template <class J>
J PieceJson(const LevelState::Piece& p)
{
    // An explicit array, so that a piece without stacks writes [] and not null, which Reader::List
    // would refuse.
    J stacks = J::array();
    for (const ContainerCoinData& c : p.stacks)
        stacks.push_back({{"color", c.Coin_Color_Id}, {"count", c.Coin_Amount}});
    const PieceShape& s = p.shape;
    // In these braces a list made up of pairs that each start with a string becomes an object, and
    // another list an array. So "columns" with 1, 2, 0 becomes a member holding [1,2,0].
    return {{"shape",
             {{"name", s.name},
              {"columns", {s.columns[0], s.columns[1], s.columns[2]}},
              {"NextOffset", {s.NextOffset.x, s.NextOffset.y, s.NextOffset.z}},
              {"MinMaxValue", {s.MinMaxValue.x, s.MinMaxValue.y}}}},
            {"stacks", stacks}};
}

// Reads one value per call and keeps the first fault, named by its place in the record.
class Reader {
public:
    // Holds the caller's string by reference, so that string must outlive the reader and be empty
    // at the start: text left in it counts as a fault and stops the reading.
    explicit Reader(std::string& error) : error_(error) {}

    bool ok() const { return error_.empty(); }

    // Gives a pointer into obj, valid only while that document lives unchanged. Null means an
    // earlier fault, a fault found here, or an absent optional key; only the last leaves ok()
    // true.
    const json* Member(const json& obj, const char* key, const std::string& where, bool required = true)
    {
        if (!ok()) return nullptr;
        if (!obj.is_object()) return Fail(where, "is not an object");
        const auto it = obj.find(key);
        if (it == obj.end()) return required ? Fail(where + "." + key, "is missing") : nullptr;
        return &*it;
    }

    // Leaves out untouched unless the value passes, so an absent optional key or a fault keeps the
    // caller's default. The bound lo is inclusive. A number written as 3.0 is refused, since JSON
    // keeps it as a floating-point value.
    void Int(const json& obj, const char* key, const std::string& where, int& out, int lo, bool required = true)
    {
        const json* v = Member(obj, key, where, required);
        if (!v) return;
        if (!v->is_number_integer()) {
            Fail(where + "." + key, "is not a whole number");
            return;
        }
        // Read wide before narrowing, so that 3000000000 is reported as out of range instead of
        // being cut to some other int.
        const long long n = v->get<long long>();
        if (n < lo || n > std::numeric_limits<int>::max()) {
            Fail(where + "." + key, "is out of range (" + std::to_string(n) + ")");
            return;
        }
        out = static_cast<int>(n);
    }

    // Takes the value itself, not an object and a key, because its callers read entries of a list.
    // Whole numbers are accepted too.
    void Float(const json& v, const std::string& where, float& out)
    {
        if (!ok()) return;
        if (!v.is_number()) {
            Fail(where, "is not a number");
            return;
        }
        out = v.get<float>();
    }

    void Bool(const json& obj, const char* key, const std::string& where, bool& out)
    {
        const json* v = Member(obj, key, where);
        if (!v) return;
        if (!v->is_boolean()) {
            Fail(where + "." + key, "is not true or false");
            return;
        }
        out = v->get<bool>();
    }

    void String(const json& obj, const char* key, const std::string& where, std::string& out)
    {
        const json* v = Member(obj, key, where);
        if (!v) return;
        if (!v->is_string()) {
            Fail(where + "." + key, "is not a string");
            return;
        }
        out = v->get<std::string>();
    }

    // A size of 0 accepts a list of whatever length, even an empty one. Callers that index fixed
    // entries pass the exact size, because indexing a const list past its end is not checked.
    const json* List(const json& obj, const char* key, const std::string& where, size_t size = 0)
    {
        const json* v = Member(obj, key, where);
        if (!v) return nullptr;
        if (!v->is_array()) return Fail(where + "." + key, "is not a list");
        if (size > 0 && v->size() != size)
            return Fail(where + "." + key,
                        "has " + std::to_string(v->size()) + " entries, not " + std::to_string(size));
        return v;
    }

    // Appends to out. An entry with a fault may still be appended half read before the loop stops,
    // so the list is usable only if ok() holds afterwards.
    void Stacks(const json& obj, const char* key, const std::string& where, std::vector<LevelState::Stack>& out)
    {
        const json* list = List(obj, key, where);
        if (!list) return;
        for (size_t i = 0; i < list->size() && ok(); ++i) {
            const json& e = (*list)[i];
            const std::string at = where + "." + key + "[" + std::to_string(i) + "]";
            LevelState::Stack s;
            Int(e, "cellIndex", at, s.cellIndex, 0);
            Int(e, "Color", at, s.color, 0);
            // After a fault in the two reads above this returns null, so the amount is not looked
            // at.
            const json* amounts = List(e, "PassengerDatas", at, 1);
            if (amounts) Int((*amounts)[0], "Amount", at + ".PassengerDatas[0]", s.count, 1);
            out.push_back(s);
        }
    }

    // An explicit null means no piece and is no fault, while a missing key is one. Both return
    // nullopt, so only ok() tells them apart.
    std::optional<LevelState::Piece> Piece(const json& obj, const char* key, const std::string& where)
    {
        const json* v = Member(obj, key, where);
        if (!v || v->is_null()) return std::nullopt;
        LevelState::Piece p;
        ReadPiece(*v, where + "." + key, p);
        return p;
    }

    // The shape must be read before the stacks, because the number of stacks is checked against
    // the count that the shape just read gives.
    void ReadPiece(const json& v, const std::string& at, LevelState::Piece& p)
    {
        const json* shape = Member(v, "shape", at);
        if (!shape) return;
        const std::string s = at + ".shape";
        String(*shape, "name", s, p.shape.name);
        if (const json* cols = List(*shape, "columns", s, 3))
            for (int c = 0; c < 3; ++c) ColumnAt(*cols, c, s, p);
        if (const json* off = List(*shape, "NextOffset", s, 3)) {
            Float((*off)[0], s + ".NextOffset[0]", p.shape.NextOffset.x);
            Float((*off)[1], s + ".NextOffset[1]", p.shape.NextOffset.y);
            Float((*off)[2], s + ".NextOffset[2]", p.shape.NextOffset.z);
        }
        if (const json* range = List(*shape, "MinMaxValue", s, 2)) {
            Float((*range)[0], s + ".MinMaxValue[0]", p.shape.MinMaxValue.x);
            Float((*range)[1], s + ".MinMaxValue[1]", p.shape.MinMaxValue.y);
        }
        const json* stacks = List(v, "stacks", at);
        if (!stacks) return;
        if (ok() && static_cast<int>(stacks->size()) != p.shape.StackCount())
            Fail(at + ".stacks", "has " + std::to_string(stacks->size()) + " stacks; the shape holds " +
                                     std::to_string(p.shape.StackCount()));
        for (size_t i = 0; i < stacks->size() && ok(); ++i) {
            const std::string e = at + ".stacks[" + std::to_string(i) + "]";
            ContainerCoinData c;
            Int((*stacks)[i], "color", e, c.Coin_Color_Id, 0);
            Int((*stacks)[i], "count", e, c.Coin_Amount, 1);
            p.stacks.push_back(c);
        }
    }

    // Keeps the first fault and drops later ones. It returns nullptr so that a method returning a
    // pointer can report and leave in one statement.
    std::nullptr_t Fail(const std::string& where, const std::string& what)
    {
        if (ok()) error_ = where + ": " + what;
        return nullptr;
    }

private:
    void ColumnAt(const json& cols, int c, const std::string& s, LevelState::Piece& p)
    {
        if (!ok()) return;
        const json& v = cols[static_cast<size_t>(c)];
        const std::string at = s + ".columns[" + std::to_string(c) + "]";
        // The type test comes first because get throws on a value such as a string. A 12 in the
        // middle column is reported under a path ending in .shape.columns[1].
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 9) {
            Fail(at, "is not a stack count from 0 to 9");
            return;
        }
        p.shape.columns[c] = v.get<int>();
    }

    std::string& error_;
};

} // namespace

// The members from version to tutorial are always written, even when zero or null, because
// FromJson treats their absence as a fault.
template <class J>
J LevelState::ToJsonAs() const
{
    J board{{"columns", columns}, {"rows", rows}};
    J onCells = J::array();
    for (const Stack& s : cells) onCells.push_back(StackJson<J>(s));
    board["CellSaveDatas"] = std::move(onCells);
    J held = J::array();
    for (const Stack& s : waiting) held.push_back(StackJson<J>(s));
    board["ContainersinHold"] = std::move(held);

    J goals = J::array();
    for (const Target& t : targets) goals.push_back({{"color", t.color}, {"remaining", t.remaining}});
    J script = J::array();
    for (const Piece& p : scripted) script.push_back(PieceJson<J>(p));

    J j;
    j["version"] = kVersion;
    j["level"] = level;
    j["board"] = std::move(board);
    j["targets"] = std::move(goals);
    j["piecesToDeal"] = piecesToDeal;
    // An absent piece is written as null, which Reader::Piece turns back into nullopt.
    j["inPlay"] = inPlay ? PieceJson<J>(*inPlay) : J(nullptr);
    j["next"] = next ? PieceJson<J>(*next) : J(nullptr);
    j["scripted"] = std::move(script);
    j["random"] = random;
    j["secondChancesUsed"] = secondChancesUsed;
    j["coins"] = coins;
    j["tutorial"] = {{"done", tutorialDone}, {"step", tutorialStep}};
    // Written only when set, so a plain level reads as it always has.
    if (replay) j["replay"] = true;
    // Zero is left out, and FromJson then keeps the field's default when the key is absent.
    if (undosUsed != 0) j["undosUsed"] = undosUsed;
    if (hintsUsed != 0) j["hintsUsed"] = hintsUsed;
    if (daily != 0) j["daily"] = daily;
    if (!tenColours.empty()) j["tens"] = tenColours;
    return j;
}

// Reports keep the fields in this order; the save's store keeps its records sorted.
template ordered_json LevelState::ToJsonAs<ordered_json>() const;
// The template's body is in this source file, so other sources can link only against the two
// document types instantiated here. A third type needs its own line.
template json LevelState::ToJsonAs<json>() const;

ordered_json LevelState::ToJson() const { return ToJsonAs<ordered_json>(); }

// Returns a state only if the whole record passes; otherwise nullopt, with the first fault in
// error. Old text in error is cleared first, as the Reader would take it for a fault.
std::optional<LevelState> LevelState::FromJson(const json& j, std::string& error)
{
    error.clear();
    Reader r(error);
    LevelState s;
    int version = 0;
    r.Int(j, "version", "level state", version, 0);
    // Judged before the other members, so a record of another version is reported as such and not
    // by whichever member it happens to lack.
    if (r.ok() && version != kVersion)
        r.Fail("level state.version",
               std::to_string(version) + " is not a version this game reads (" + std::to_string(kVersion) + ")");
    r.Int(j, "level", "level state", s.level, 1);
    if (const json* board = r.Member(j, "board", "level state")) {
        r.Int(*board, "columns", "board", s.columns, 1);
        r.Int(*board, "rows", "board", s.rows, 1);
        r.Stacks(*board, "CellSaveDatas", "board", s.cells);
        r.Stacks(*board, "ContainersinHold", "board", s.waiting);
        // Multiplied as long long: 100000 columns by 100000 rows is 10000000000, which an int
        // cannot hold.
        const long long size = static_cast<long long>(s.columns) * s.rows;
        for (size_t i = 0; i < s.cells.size() && r.ok(); ++i) {
            if (s.cells[i].cellIndex >= size)
                r.Fail("board.CellSaveDatas[" + std::to_string(i) + "].cellIndex",
                       std::to_string(s.cells[i].cellIndex) + " is off a board of " + std::to_string(size) + " cells");
            // Compares with earlier entries only, so the later of two is blamed: if entries 0 and
            // 2 both name cell 7, the fault is at entry 2 and mentions entry 0.
            for (size_t k = 0; k < i && r.ok(); ++k)
                if (s.cells[k].cellIndex == s.cells[i].cellIndex)
                    r.Fail("board.CellSaveDatas[" + std::to_string(i) + "].cellIndex",
                           "names a cell that entry " + std::to_string(k) + " names too");
        }
        // For a waiting stack cellIndex is a column, so a board of 5 columns takes 0 to 4. Several
        // stacks may wait at the same column, so repeats are not refused.
        for (size_t i = 0; i < s.waiting.size() && r.ok(); ++i)
            if (s.waiting[i].cellIndex >= s.columns)
                r.Fail("board.ContainersinHold[" + std::to_string(i) + "].cellIndex",
                       std::to_string(s.waiting[i].cellIndex) + " is not a column of the board");
    }
    if (const json* goals = r.List(j, "targets", "level state")) {
        for (size_t i = 0; i < goals->size() && r.ok(); ++i) {
            const std::string at = "targets[" + std::to_string(i) + "]";
            Target t;
            // kAnyColor (-1) stands for a counter that takes any colour.
            r.Int((*goals)[i], "color", at, t.color, -1);
            r.Int((*goals)[i], "remaining", at, t.remaining, 0);
            s.targets.push_back(t);
        }
    }
    // The lowest int as the bound lets negative values through, as for coins below.
    r.Int(j, "piecesToDeal", "level state", s.piecesToDeal, std::numeric_limits<int>::min());
    s.inPlay = r.Piece(j, "inPlay", "level state");
    s.next = r.Piece(j, "next", "level state");
    if (const json* script = r.List(j, "scripted", "level state")) {
        for (size_t i = 0; i < script->size() && r.ok(); ++i) {
            Piece p;
            r.ReadPiece((*script)[i], "scripted[" + std::to_string(i) + "]", p);
            s.scripted.push_back(p);
        }
    }
    r.String(j, "random", "level state", s.random);
    r.Int(j, "secondChancesUsed", "level state", s.secondChancesUsed, 0);
    r.Int(j, "coins", "level state", s.coins, std::numeric_limits<int>::min());
    if (const json* tutorial = r.Member(j, "tutorial", "level state")) {
        r.Bool(*tutorial, "done", "tutorial", s.tutorialDone);
        r.Int(*tutorial, "step", "tutorial", s.tutorialStep, 0);
    }
    // Later additions: absent in older records.
    if (j.contains("replay")) r.Bool(j, "replay", "level state", s.replay);
    // The presence test is needed because Int treats an absent key as a fault by default.
    if (j.contains("undosUsed")) r.Int(j, "undosUsed", "level state", s.undosUsed, 0);
    if (j.contains("hintsUsed")) r.Int(j, "hintsUsed", "level state", s.hintsUsed, 0);
    if (j.contains("daily")) r.Int(j, "daily", "level state", s.daily, 0);
    // An absent key gives null and skips the loop, but a key that is present must hold a list, so
    // null there is a fault.
    if (const json* tens = j.contains("tens") ? r.List(j, "tens", "level state") : nullptr)
        for (size_t i = 0; i < tens->size() && r.ok(); ++i) {
            const json& colour = (*tens)[i];
            if (!colour.is_number_integer() || colour.get<long long>() < 0 || colour.get<long long>() > 1000)
                r.Fail("level state.tens[" + std::to_string(i) + "]", "is not a colour id");
            else
                s.tenColours.push_back(colour.get<int>());
        }
    // The one test that covers all the reads above; a partly filled state never leaves this
    // function.
    if (!r.ok()) return std::nullopt;
    return s;
}

// Checks run from cheap to costly: size, nesting, syntax, then content. Each failure puts its own
// message in error, and success leaves it empty through FromJson.
std::optional<LevelState> LevelState::Parse(const std::string& text, std::string& error)
{
    // Bounded like every other reader of outside text: a save is small.
    constexpr size_t kMaxBytes = 1 << 20;
    if (text.size() > kMaxBytes) {
        error = "level state: larger than " + std::to_string(kMaxBytes) + " bytes";
        return std::nullopt;
    }
    // Nested deeper than the record ever is: refused before the recursive parser sees it.
    constexpr int kMaxDepth = 16;
    // Counts open brackets in one pass, without recursion. The record itself reaches 6: the state,
    // board, CellSaveDatas, an entry, PassengerDatas and its amount.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string and
            // brackets after it still count as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The 16th open level passes and the 17th is refused.
            if (++depth > kMaxDepth) {
                error = "level state: nested deeper than " + std::to_string(kMaxDepth) + " levels";
                return std::nullopt;
            }
        } else if (c == ']' || c == '}') {
            // Kinds of bracket are not matched and the count may drop below zero; unbalanced text
            // is left for the parser to refuse.
            --depth;
        }
    }
    // With false as the last argument a syntax error gives a discarded value instead of an
    // exception, which the next test turns into an ordinary failure.
    const json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "level state: not JSON";
        return std::nullopt;
    }
    return FromJson(j, error);
}

} // namespace tenfold
