/*
 * Makes new levels by varying hand-made ones of the same difficulty, with every choice drawn from
 * a seeded integer stream, so that equal content, seed and ideas give the same level. A candidate
 * copies a base level, then changes its colours, weights, board and allowance; the generator tries
 * candidates until one passes the content check and otherwise falls back on an existing level. The
 * daily level is this process seeded by the date. Levels can also be written as JSON, whose text
 * the digest hashes.
 */
#include "config/LevelGenerator.h"

#include <algorithm>
#include <cmath>

#include "config/ContentChecker.h"
#include "config/Palette.h"

namespace tenfold {

namespace {

// Indexed by the enum's integer value, so the order here must follow LevelIdea.
constexpr const char* kIdeaNames[] = {"half-built",    "unwanted-colours", "never-dealt", "any-colour",
                                      "short-columns", "four-counters",    "few-pieces"};

// SplitMix64: a well-mixed stream from any seed, in integer arithmetic only.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        // Unsigned arithmetic wraps by definition, so the stream is the same on every platform.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 to n - 1.
    int Below(int n) { return n <= 1 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    // lo to hi, both included.
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }

private:
    std::uint64_t state_;
};

// Derives a new seed from two numbers. Their order matters, and neighbouring values of b, such as
// attempts 0, 1, 2, start unrelated streams.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b) { return Draw(a ^ (b * 0xD1B54A32D192ED03ull)).Next(); }

bool Targets(const LevelData& l, int id)
{
    for (const TargetCoinData& t : l.TargetCoins)
        if (t.CoinTypeNeeded.ColorNo == id) return true;
    return false;
}

// A colour listed with weight zero counts as not dealt.
bool Dealt(const LevelData& l, int id)
{
    for (const ProbilityOfColors& a : l.AllowedColors)
        if (a.ColorData.ColorNo == id && a.prob > 0) return true;
    return false;
}

int StacksWanted(const LevelData& l)
{
    int n = 0;
    for (const TargetCoinData& t : l.TargetCoins) n += t.Count;
    return n;
}

ColorData Resolve(const GameContent& content, int id)
{
    for (const ColorData& c : content.Game.AllColorData)
        if (c.ColorNo == id) return c;
    // The any-colour record as the loader made it, from a level that wants it.
    for (const LevelData& l : content.Game.All_Level_Targets)
        for (const TargetCoinData& t : l.TargetCoins)
            if (t.CoinTypeNeeded.ColorNo == id) return t.CoinTypeNeeded;
    ColorData unknown;
    unknown.ColorNo = id;
    return unknown;
}

// The distinct colour ids in ascending order. The any-colour id is left out, so recolouring never
// replaces it.
std::vector<int> ColoursOf(const LevelData& l)
{
    std::vector<int> ids;
    const auto add = [&](int id) {
        if (id != kAnyColor && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    };
    for (const TargetCoinData& t : l.TargetCoins) add(t.CoinTypeNeeded.ColorNo);
    for (const ProbilityOfColors& a : l.AllowedColors) add(a.ColorData.ColorNo);
    for (const PreBoardData& b : l.AllPreBoardDatas) add(b.CoinData.CoinTypeNeeded.ColorNo);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The hand-made levels a candidate may vary.
std::vector<int> Bases(const GameContent& content, Difficulty band, const std::vector<LevelIdea>& ideas)
{
    const std::vector<LevelData>& levels = content.Game.All_Level_Targets;
    std::vector<int> out;
    const int last = std::min(kHandMadeLevels, static_cast<int>(levels.size()));
    // The first level, index 0, is never used as a base. With no ideas asked for, the difficulty
    // alone decides.
    for (int i = 1; i < last; ++i) {
        const LevelData& l = levels[static_cast<std::size_t>(i)];
        if (l.difficulty != band) continue;
        bool all = true;
        for (const LevelIdea idea : ideas) all = all && ShowsIdea(content, l, idea);
        if (all) out.push_back(i);
    }
    return out;
}

// Weights in thousandths, so that a nudge is exact and the file shows short numbers.
int Mille(float prob) { return static_cast<int>(std::lround(static_cast<double>(prob) * 1000.0)); }

} // namespace

const char* LevelIdeaName(LevelIdea idea) { return kIdeaNames[static_cast<int>(idea)]; }

bool ParseLevelIdea(const std::string& name, LevelIdea& out)
{
    for (const LevelIdea idea : kLevelIdeas)
        if (name == LevelIdeaName(idea)) {
            out = idea;
            return true;
        }
    return false;
}

// Judges a level by its data alone, so it serves both to pick bases and to test a varied
// candidate.
bool ShowsIdea(const GameContent& content, const LevelData& l, LevelIdea idea)
{
    const int backRow = content.Scene.Row - 1;
    switch (idea) {
    case LevelIdea::HalfBuilt:
        for (const PreBoardData& b : l.AllPreBoardDatas)
            if (Targets(l, b.CoinData.CoinTypeNeeded.ColorNo) && Dealt(l, b.CoinData.CoinTypeNeeded.ColorNo))
                return true;
        return false;
    case LevelIdea::UnwantedColours:
        if (Targets(l, kAnyColor)) return false; // every colour counts there
        for (const ProbilityOfColors& a : l.AllowedColors)
            if (a.prob > 0 && !Targets(l, a.ColorData.ColorNo)) return true;
        return false;
    case LevelIdea::NeverDealt:
    case LevelIdea::ShortColumns:
        for (const PreBoardData& b : l.AllPreBoardDatas) {
            const int id = b.CoinData.CoinTypeNeeded.ColorNo;
            if (Dealt(l, id) || Targets(l, id)) continue;
            // Both ideas need a stack whose colour is neither dealt nor wanted; the row tells them
            // apart. With 6 rows, a stack at y 5 shows never-dealt and one at y 2 shows
            // short-columns.
            if ((b.GridCoordinate.y == backRow) == (idea == LevelIdea::NeverDealt)) return true;
        }
        return false;
    case LevelIdea::AnyColour:
        return Targets(l, kAnyColor);
    case LevelIdea::FourCounters:
        return l.TargetCoins.size() >= 4;
    case LevelIdea::FewPieces:
        // Fewer than five pieces per wanted stack: for 3 stacks, 14 pieces qualify and 15 do not.
        return l.Total_No_Puzzles_Allowed < 5 * StacksWanted(l);
    }
    return false;
}

// Writes `out` only on success and `error` only on failure. All choices come from one stream, so
// adding, removing or reordering a draw changes what every later step gets for the same seed.
bool LevelCandidate(const GameContent& content, Difficulty band, std::uint64_t seed,
                    const std::vector<LevelIdea>& ideas, LevelData& out, std::string& error)
{
    const std::vector<int> bases = Bases(content, band, ideas);
    if (bases.empty()) {
        error = std::string("no hand-made ") + DifficultyName(band) + " level shows";
        for (const LevelIdea idea : ideas) error += std::string(" ") + LevelIdeaName(idea);
        if (ideas.empty()) error += " up";
        return false;
    }
    Draw draw(Mix(seed, static_cast<std::uint64_t>(band)));
    const LevelData& base = content.Game.All_Level_Targets[static_cast<std::size_t>(
        bases[static_cast<std::size_t>(draw.Below(static_cast<int>(bases.size())))])];

    // The colours, redrawn: every colour of the palette may take the place of one of the base's,
    // and the draw is kept only when no two of the level's colours look alike.
    std::vector<int> palette;
    for (const ColorData& c : content.Game.AllColorData) palette.push_back(c.ColorNo);
    std::sort(palette.begin(), palette.end());
    const std::vector<int> used = ColoursOf(base);
    std::vector<int> mapTo = used; // unchanged unless a safe draw is found
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::vector<int> shuffled = palette;
        // Fisher-Yates shuffle; the first entries then serve as the colours drawn for the base's
        // ids, position by position.
        for (int i = static_cast<int>(shuffled.size()) - 1; i > 0; --i)
            std::swap(shuffled[static_cast<std::size_t>(i)], shuffled[static_cast<std::size_t>(draw.Below(i + 1))]);
        if (shuffled.size() < used.size()) break;
        std::vector<int> drawn(shuffled.begin(), shuffled.begin() + static_cast<std::ptrdiff_t>(used.size()));
        std::vector<int> sorted = drawn;
        std::sort(sorted.begin(), sorted.end());
        // The check gets a sorted copy, while `drawn` keeps its shuffled order because that order
        // is the mapping.
        if (Palette::Faults(content.Game.AllColorData, sorted).empty()) {
            mapTo = drawn;
            break;
        }
    }
    // Expects an id of the base and must be applied once per record. With `used` 2, 5 and `mapTo`
    // 5, 9, colour 2 becomes 5, and a second pass would turn it into 9.
    const auto recolour = [&](int id) {
        for (std::size_t i = 0; i < used.size(); ++i)
            if (used[i] == id) return Resolve(content, mapTo[i]);
        return Resolve(content, id);
    };

    LevelData l = base;
    l.difficulty = band;
    for (TargetCoinData& t : l.TargetCoins) t.CoinTypeNeeded = recolour(t.CoinTypeNeeded.ColorNo);
    // Weights nudged by up to a tenth of themselves.
    for (ProbilityOfColors& a : l.AllowedColors) {
        a.ColorData = recolour(a.ColorData.ColorNo);
        const int m = Mille(a.prob);
        // The integer division drops fractions: 250 with a draw of -10 becomes 225, while weights
        // below 10 stay as they are. A zero weight stays zero, so an undealt colour is not brought
        // into play.
        const int nudged = std::max(m > 0 ? 1 : 0, m + m * draw.Between(-10, 10) / 100);
        a.prob = static_cast<float>(nudged) / 1000.0f;
    }
    // Drawn once for the whole board, so stacks in different cells stay in different cells.
    const bool mirror = draw.Below(2) == 1;
    for (PreBoardData& b : l.AllPreBoardDatas) {
        // Asked of the base and before the recolouring below, since the targets in `l` already
        // carry their new colours.
        const bool halfBuilt = Targets(base, b.CoinData.CoinTypeNeeded.ColorNo);
        b.CoinData.CoinTypeNeeded = recolour(b.CoinData.CoinTypeNeeded.ColorNo);
        // With 6 columns, x 0 becomes 5 and x 2 becomes 3. Rows are kept, so ideas that depend on
        // the back row survive.
        if (mirror) b.GridCoordinate.x = content.Scene.Column - 1 - b.GridCoordinate.x;
        // A half-built stack a coin more or less along.
        if (halfBuilt)
            b.CoinData.Count = std::clamp(b.CoinData.Count + draw.Between(-1, 1), 1, ContentChecker::kMaxStartingCoins);
    }
    int morePieces = draw.Between(-1, 1);
    l.Total_No_Puzzles_Allowed = std::max(1, base.Total_No_Puzzles_Allowed + morePieces);
    // A level asked for few pieces keeps them few.
    if (morePieces > 0 && !ShowsIdea(content, l, LevelIdea::FewPieces) &&
        std::find(ideas.begin(), ideas.end(), LevelIdea::FewPieces) != ideas.end()) {
        // Going back to the base's allowance is enough, because the base was chosen for showing
        // this idea: with 3 stacks, 14 + 1 would reach the limit of 15.
        morePieces = 0;
        l.Total_No_Puzzles_Allowed = base.Total_No_Puzzles_Allowed;
    }
    // The base's stars move with its allowance; the balance tool measures them anew.
    l.stars = {};
    if (base.stars.Set()) {
        // With one more piece, thresholds 4 and 8 become 5 and 9. They are kept only while 0 <=
        // two < three < allowance; otherwise the level goes without.
        const StarThresholds s{base.stars.two + morePieces, base.stars.three + morePieces};
        if (s.two >= 0 && s.three > s.two && s.three < l.Total_No_Puzzles_Allowed) l.stars = s;
    }
    out = std::move(l);
    return true;
}

// Checks the level inside a copy of the content, so the caller's stays untouched. Any error fails
// it, including one from the rest of the content; warnings do not. `why` receives the first error
// only.
bool PassesContentCheck(const GameContent& content, const LevelData& level, std::string* why)
{
    GameContent c = content;
    std::vector<LevelData>& levels = c.Game.All_Level_Targets;
    if (levels.empty()) return false;
    // Only the first level and the candidate remain, so faults in the other levels cannot count
    // against it.
    levels.resize(1);
    levels.push_back(level);
    // The loop start must lie within the two levels left, which the default of 5 would not.
    c.Game.Loop_Level_From = 1;
    std::vector<ContentError> errors, warnings;
    ContentChecker::Check(c, errors, warnings);
    if (errors.empty()) return true;
    if (why) *why = errors.front().Format();
    return false;
}

LevelData GenerateLevel(const GameContent& content, Difficulty band, std::uint64_t seed,
                        const std::vector<LevelIdea>& ideas)
{
    LevelData level;
    std::string error;
    // Each attempt has its own seed derived from the caller's, so retries are as repeatable as the
    // first try.
    for (std::uint64_t attempt = 0; attempt < 32; ++attempt)
        if (LevelCandidate(content, band, Mix(seed, attempt), ideas, level, error) &&
            PassesContentCheck(content, level))
            return level;
    // After 32 failures the first matching base is returned unvaried. Without one the last level
    // stands in, whatever its difficulty, and empty content gives a default level.
    const std::vector<int> bases = Bases(content, band, ideas);
    if (!bases.empty()) return content.Game.All_Level_Targets[static_cast<std::size_t>(bases.front())];
    return content.Game.All_Level_Targets.empty() ? LevelData{} : content.Game.All_Level_Targets.back();
}

std::uint64_t DailySeed(int year, int month, int day)
{
    // Days since 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's days_from_civil).
    const int y = year - (month <= 2 ? 1 : 0);
    // Division truncates towards zero, so negative years are shifted first to round down: -1 gives
    // era -1, not 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Years are counted from March, which puts the leap day last: 1 March is day 0 and 1 January
    // day 306.
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
    return Mix(0x7E2F01D5A11Eull, static_cast<std::uint64_t>(days));
}

// Depends on the content as well as the date: changing the hand-made levels or the palette can
// change a day's level.
LevelData DailyLevel(const GameContent& content, int year, int month, int day)
{
    return GenerateLevel(content, Difficulty::Normal, DailySeed(year, month, day));
}

// Keys keep the order they are added in, and default undos and hints are left out. LevelDigest
// hashes this text, so changing the order, the omissions or the number format changes digests.
nlohmann::ordered_json LevelToJson(const LevelData& l)
{
    nlohmann::ordered_json j;
    if (l.difficulty != Difficulty::Unset) j["difficulty"] = DifficultyName(l.difficulty);
    if (l.stars.Set()) j["stars"] = {l.stars.two, l.stars.three};
    j["Total_No_Puzzles_Allowed"] = l.Total_No_Puzzles_Allowed;
    j["Reward_Amound"] = l.Reward_Amound;
    if (l.Undos != LevelData::kDefaultUndos) j["undos"] = l.Undos;
    if (l.Hints != LevelData::kDefaultHints) j["hints"] = l.Hints;
    j["targets"] = nlohmann::ordered_json::array();
    for (const TargetCoinData& t : l.TargetCoins)
        j["targets"].push_back({{"color", t.CoinTypeNeeded.ColorNo}, {"count", t.Count}});
    j["allowed"] = nlohmann::ordered_json::array();
    // Going through thousandths writes 0.07 rather than the longer decimal that the float would
    // give as a double.
    for (const ProbilityOfColors& a : l.AllowedColors)
        j["allowed"].push_back({{"color", a.ColorData.ColorNo}, {"prob", Mille(a.prob) / 1000.0}});
    if (!l.AllPreBoardDatas.empty()) {
        j["board"] = nlohmann::ordered_json::array();
        for (const PreBoardData& b : l.AllPreBoardDatas)
            j["board"].push_back({{"x", b.GridCoordinate.x},
                                  {"y", b.GridCoordinate.y},
                                  {"color", b.CoinData.CoinTypeNeeded.ColorNo},
                                  {"count", b.CoinData.Count}});
    }
    return j;
}

// 64-bit FNV-1a over the JSON text. Levels that serialise alike share a digest, so weight
// differences lost in rounding to thousandths do not show.
std::uint64_t LevelDigest(const LevelData& level)
{
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (const char c : LevelToJson(level).dump()) {
        // The cast keeps bytes above 127 from being sign-extended, which would make the result
        // depend on whether char is signed.
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ull;
    }
    return h;
}

} // namespace tenfold
