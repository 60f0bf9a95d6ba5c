// The player-facing words of the game in every language it speaks, by key (content/texts.json).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace tenfold {

inline constexpr const char* kTextsFile = "texts.json";

struct TextLanguage {
    std::string code; // "en", "pt"
    std::string name; // as its speakers write it: "Deutsch", "Русский"
};

struct TextTable {
    // The first language is the fallback for a text another language lacks.
    std::vector<TextLanguage> languages;
    // key → language code → words; "{name}" marks where a value goes.
    std::map<std::string, std::map<std::string, std::string>> texts;
};

} // namespace tenfold
