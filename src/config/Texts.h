// The words the player reads, looked up by key in the language chosen. Loading content installs
// its table; the language follows the player's setting (see feel/Preferences).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "config/ContentError.h"
#include "config/TextTable.h"

namespace tenfold {

struct GameContent;
class ContentReader;

class Texts {
public:
    using Args = std::initializer_list<std::pair<const char*, std::string>>;

    static void Install(TextTable table);
    static const TextTable& Table();
    // False, changing nothing, for a language the table lacks.
    static bool SetLanguage(const std::string& code);
    static const std::string& Language();
    static bool Has(const std::string& key);
    // The words of `key` in the current language, else in the first; a string that is no key is
    // shown as it stands (content that gives its own words).
    static std::string Get(const std::string& key);
    static std::string Format(const std::string& key, Args args);
    static std::string Format(const std::string& key, const std::vector<std::pair<std::string, std::string>>& args);
    // Changes with every install and change of language, so that labels know to look again.
    static std::uint64_t Version();

    // Every text in every language, non-empty and with the same "{...}" slots as the first, and
    // every text key the content names.
    static void Check(const GameContent& content, std::vector<ContentError>& errors);
    // Reads texts.json's languages and texts.
    static void Read(ContentReader& r, TextTable& table);

    Texts() = delete;
};

} // namespace tenfold
