/*
 * Edits the levels JSON as text, because writing it out from a parsed tree would lose the
 * hand-made layout. The text is parsed once to check it and to collect the thresholds already
 * there; then old members are cut out and new ones inserted behind each difficulty, the nth
 * difficulty found being taken for level n. The edited text is parsed again and compared with the
 * tree that was expected. The caller's string is assigned only after that comparison holds, so a
 * failure sets just the message.
 */
#include "tools/StarWriter.h"

#include <regex>
#include <vector>

#include "nlohmann/json.hpp"

namespace tenfold {

namespace {

std::string Member(const StarThresholds& t)
{
    return "\"stars\": [" + std::to_string(t.two) + ", " + std::to_string(t.three) + "]";
}

} // namespace

bool PlaceStarThresholds(std::string& text, const std::map<int, StarThresholds>& byLevel, std::string& error)
{
    // With exceptions off, malformed text gives a discarded value, which is no object and so fails
    // the next test.
    const nlohmann::json before = nlohmann::json::parse(text, nullptr, false);
    if (!before.is_object() || !before.contains("levels") || !before["levels"].is_array()) {
        error = "not a levels file";
        return false;
    }
    const size_t levels = before["levels"].size();
    for (const auto& [level, t] : byLevel)
        if (level < 1 || static_cast<size_t>(level) > levels) {
            error = "there is no level " + std::to_string(level);
            return false;
        }

    // Levels left out keep the thresholds they had.
    std::map<int, StarThresholds> all = byLevel;
    for (size_t i = 0; i < levels; ++i) {
        const nlohmann::json& l = before["levels"][i];
        const int n = static_cast<int>(i) + 1;
        // Old thresholds are collected here because the pattern below cuts the members out of the
        // text whichever level they belong to.
        if (all.count(n) == 0 && l.is_object() && l.contains("stars")) {
            const nlohmann::json& had = l["stars"];
            if (!had.is_array() || had.size() != 2 || !had[0].is_number_integer() || !had[1].is_number_integer()) {
                error = "level " + std::to_string(n) + ": its stars are not two whole numbers";
                return false;
            }
            all[n] = {had[0].get<int>(), had[1].get<int>()};
        }
    }

    // The members this writes, on a line of their own after the difficulty, either way round the comma.
    static const std::regex kOld(
        R"(,\n[ \t]*"stars"[ \t]*:[ \t]*\[[^\]\n]*\]|\n[ \t]*"stars"[ \t]*:[ \t]*\[[^\]\n]*\],)");
    std::string out = std::regex_replace(text, kOld, "");
    // A quote opening a key, not an escaped one inside a comment.
    static const std::regex kDifficulty(R"((^|[^\\])("difficulty"[ \t]*:[ \t]*"[^"\n]*")([ \t]*,)?)");
    std::string placed;
    size_t from = 0;
    int level = 0;
    for (std::sregex_iterator it(out.begin(), out.end(), kDifficulty), end; it != end; ++it) {
        ++level;
        const std::smatch& m = *it;
        const size_t keyAt = static_cast<size_t>(m.position(2));
        const size_t lineStart = out.rfind('\n', keyAt);
        const std::string indent = out.substr(lineStart == std::string::npos ? 0 : lineStart + 1,
                                              keyAt - (lineStart == std::string::npos ? 0 : lineStart + 1));
        const size_t after = static_cast<size_t>(m.position(0) + m.length(0));
        // The text is copied through the end of the match before anything is decided, so a level
        // without thresholds keeps its difficulty as it was.
        placed += out.substr(from, after - from);
        from = after;
        const auto found = all.find(level);
        if (found == all.end()) continue;
        if (indent.find_first_not_of(" \t") != std::string::npos) {
            error = "level " + std::to_string(level) + ": its difficulty does not stand on a line of its own";
            return false;
        }
        // The match takes in a comma that follows the difficulty. If there was one, the new member
        // goes after it and brings its own; if the difficulty ended its object, the comma is put
        // in front of the member instead.
        placed += m[3].matched ? "\n" + indent + Member(found->second) + "," : ",\n" + indent + Member(found->second);
    }
    placed += out.substr(from);

    // The file must read as it did, with the thresholds asked for and nothing else changed.
    nlohmann::json after = nlohmann::json::parse(placed, nullptr, false);
    nlohmann::json expected = before;
    // Levels were numbered by counting difficulties, so the counts must agree: 31 matches in a
    // file of 30 levels are refused here.
    bool same = after.is_object() && after.contains("levels") && after["levels"].is_array() &&
                after["levels"].size() == levels && static_cast<size_t>(level) == levels;
    for (size_t i = 0; same && i < levels; ++i) {
        nlohmann::json& e = expected["levels"][i];
        const auto found = all.find(static_cast<int>(i) + 1);
        if (found != all.end()) e["stars"] = {found->second.two, found->second.three};
    }
    if (!same || after != expected) {
        error = "the levels file is laid out otherwise than this tool can edit: set the thresholds by hand";
        return false;
    }
    text = std::move(placed);
    return true;
}

} // namespace tenfold
