/*
 * Holds the table of player-facing words in use, with the current language and a version number,
 * and answers lookups by key. This state is shared by the whole process: Install replaces the
 * table, and the first lookup made without one reads the shipped file through Loaded. Read fills a
 * table from JSON and Check judges the one inside a GameContent, neither touching the shared
 * state.
 */
#include "config/Texts.h"

#include <algorithm>
#include <optional>
#include <set>

#include "config/ContentReader.h"
#include "config/GameContent.h"
#include "platform/assets/ContentLoader.h"
#include "platform/assets/JsonFile.h"

namespace tenfold {

namespace {

struct State {
    TextTable table;
    std::string language = "en";
    std::uint64_t version = 1;
};

State& Current()
{
    static State state;
    return state;
}

// A game that starts without loading content (a test building its own) speaks with the shipped
// texts, read once on first use.
State& Loaded()
{
    State& s = Current();
    static bool tried = false;
    if (!s.table.languages.empty() || tried) return s;
    // Set before the attempt, so a missing or faulty file is not read again on every lookup; until
    // an Install the table then stays empty and Get returns keys as they are.
    tried = true;
    tf::ContentLoader reader(tf::ContentLoader::DefaultRoot());
    if (std::optional<nlohmann::json> doc = reader.LoadJson(kTextsFile)) {
        std::vector<ContentError> errors, warnings;
        ContentReader r(kTextsFile, *doc, "", errors, warnings);
        TextTable table;
        if (r.valid()) Texts::Read(r, table);
        // The table is built aside and taken only when no error was found, so a faulty file never
        // leaves half a table in use.
        if (errors.empty()) {
            s.table = std::move(table);
            ++s.version;
        }
    }
    return s;
}

// The distinct slots with their braces: both "{a} of {b}" and "{b}: {a}, {a}" give {a} and {b}, so
// a translation may reorder or repeat them. A brace that is never closed ends the search.
std::set<std::string> Slots(const std::string& words)
{
    std::set<std::string> slots;
    for (std::size_t open = words.find('{'); open != std::string::npos; open = words.find('{', open + 1)) {
        const std::size_t close = words.find('}', open);
        if (close == std::string::npos) break;
        slots.insert(words.substr(open, close - open + 1));
    }
    return slots;
}

template <class List>
std::string Fill(std::string words, const List& args)
{
    for (const auto& [name, value] : args) {
        const std::string slot = "{" + std::string(name) + "}";
        // The search goes on after the inserted value, so a value that contains its own slot is
        // not expanded without end. Later arguments do fill slots that earlier values brought in.
        for (std::size_t at = words.find(slot); at != std::string::npos; at = words.find(slot, at + value.size()))
            words.replace(at, slot.size(), value);
    }
    return words;
}

} // namespace

void Texts::Install(TextTable table)
{
    // Current rather than Loaded, so that installing does not read the shipped file first.
    State& s = Current();
    s.table = std::move(table);
    const auto& langs = s.table.languages;
    // A player reading "pt" keeps it if the new table has it; otherwise the first language takes
    // over, or "en" for a table without languages.
    if (std::none_of(langs.begin(), langs.end(), [&](const TextLanguage& l) { return l.code == s.language; }))
        s.language = langs.empty() ? "en" : langs.front().code;
    ++s.version;
}

const TextTable& Texts::Table() { return Loaded().table; }

bool Texts::SetLanguage(const std::string& code)
{
    State& s = Loaded();
    const auto& langs = s.table.languages;
    if (std::none_of(langs.begin(), langs.end(), [&](const TextLanguage& l) { return l.code == code; })) return false;
    if (s.language != code) {
        s.language = code;
        ++s.version;
    }
    return true;
}

const std::string& Texts::Language() { return Current().language; }

bool Texts::Has(const std::string& key) { return Loaded().table.texts.count(key) != 0; }

std::string Texts::Get(const std::string& key)
{
    const State& s = Loaded();
    const auto entry = s.table.texts.find(key);
    if (entry == s.table.texts.end()) return key;
    const auto words = entry->second.find(s.language);
    // Empty words count as missing here and lead on to the first language, whose words are
    // returned even when empty.
    if (words != entry->second.end() && !words->second.empty()) return words->second;
    if (!s.table.languages.empty()) {
        const auto first = entry->second.find(s.table.languages.front().code);
        if (first != entry->second.end()) return first->second;
    }
    return key;
}

std::string Texts::Format(const std::string& key, Args args) { return Fill(Get(key), args); }

std::string Texts::Format(const std::string& key, const std::vector<std::pair<std::string, std::string>>& args)
{
    return Fill(Get(key), args);
}

void Texts::Read(ContentReader& r, TextTable& table)
{
    // Languages come first, because each text entry below is asked for one member per language
    // code.
    for (ContentReader& l : r.Objects("languages", ContentReader::Required)) {
        TextLanguage language;
        l.String("code", language.code, ContentReader::Required);
        l.String("name", language.name, ContentReader::Required);
        l.WarnUnread();
        table.languages.push_back(std::move(language));
    }
    for (ContentReader& e : r.Objects("texts", ContentReader::Required)) {
        std::string key;
        if (!e.String("key", key, ContentReader::Required)) continue;
        if (table.texts.count(key)) {
            e.Error(ContentReader::Member(e.path(), "key"), "the key \"" + tf::Excerpt(key) + "\" is given twice");
            continue;
        }
        // Creates the entry even when no words follow, so that Check can report the key as missing
        // in each language.
        std::map<std::string, std::string>& words = table.texts[key];
        for (const TextLanguage& language : table.languages) {
            std::string w;
            if (!language.code.empty() && e.String(language.code.c_str(), w)) words[language.code] = std::move(w);
        }
        e.WarnUnread();
    }
}

// Goes through Loaded, so a first call that reads the shipped file already returns the raised
// number, 2 rather than 1.
std::uint64_t Texts::Version() { return Loaded().version; }

void Texts::Check(const GameContent& content, std::vector<ContentError>& errors)
{
    const TextTable& t = content.Texts;
    const char* f = kTextsFile;
    if (t.languages.empty()) {
        errors.push_back({f, "languages", "at least one language is needed"});
        return;
    }
    for (std::size_t i = 0; i < t.languages.size(); ++i) {
        const TextLanguage& l = t.languages[i];
        const std::string at = "languages[" + std::to_string(i) + "]";
        if (l.code.empty()) errors.push_back({f, at + ".code", "is empty"});
        if (l.name.empty()) errors.push_back({f, at + ".name", "is empty: the settings show it"});
        for (std::size_t j = 0; j < i; ++j)
            if (t.languages[j].code == l.code) errors.push_back({f, at + ".code", "\"" + l.code + "\" is given twice"});
    }
    const std::string& first = t.languages.front().code;
    for (const auto& [key, byLanguage] : t.texts) {
        const auto base = byLanguage.find(first);
        // When the first language lacks the key the set is empty, so a translation that has slots
        // is reported as well as the missing text.
        const std::set<std::string> slots = base == byLanguage.end() ? std::set<std::string>{} : Slots(base->second);
        for (const TextLanguage& l : t.languages) {
            const auto words = byLanguage.find(l.code);
            const std::string at = "texts \"" + key + "\"." + l.code;
            if (words == byLanguage.end() || words->second.empty()) {
                errors.push_back({f, at, "is missing: every text needs every language"});
                continue;
            }
            if (Slots(words->second) != slots)
                errors.push_back({f, at, "has other {...} slots than the " + first + " text"});
        }
    }
    // An empty key names no text and passes; a fault is placed in the file that names the key, not
    // in the texts file.
    const auto named = [&](const std::string& key, const char* file, const char* where) {
        if (!key.empty() && !t.texts.count(key))
            errors.push_back({file, where, "names the text \"" + key + "\", which " + kTextsFile + " lacks"});
    };
    named(content.Tutorial.DropHint, kTutorialFile, "drop_hint");
    named(content.Tutorial.TargetsHint, kTutorialFile, "targets_hint");
    named(content.Tutorial.ContinueLabel, kTutorialFile, "continue");
}

} // namespace tenfold
