// Reads JSON that anyone may have written or damaged: only regular files of bounded size, nesting
// refused beyond a small depth before anything recurses over it, duplicate keys refused, and every
// fault of the JSON library turned into one short line instead of an exception.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace tf {

// The game's files need a few levels of nesting; anything far deeper is damage or an attack, and
// copying, printing or freeing it would recurse that deep.
inline constexpr int kMaxJsonDepth = 32;
// Content, saves and scenarios are a few kilobytes.
inline constexpr std::size_t kMaxJsonFileBytes = 8u << 20;
// Characters of a bad text quoted in an error line.
inline constexpr std::size_t kExcerptChars = 40;

// Why a read failed: the place (a text position such as "line 3, column 7 (byte 40)", or a member
// path such as "levels[2].Column") and what is wrong. `missing` and `denied` tell the callers who
// treat an absent or unreadable-by-permission file differently from a broken one.
struct JsonFault {
    std::string where;
    std::string what;
    bool missing = false;
    bool denied = false;
};

// `text` as one printable line of valid UTF-8: each byte that is no part of a valid UTF-8
// character, and each control character, becomes "\xHH". Safe for any JSON writer and any log.
std::string Printable(const std::string& text);

// At most `maxChars` of Printable(text), marked with "..." where it was cut.
std::string Excerpt(const std::string& text, std::size_t maxChars = kExcerptChars);

// The whole file when it is a regular file of at most `maxBytes`. A FIFO, a device, a folder or a
// link to one is refused without blocking on it.
bool ReadBoundedFile(const std::string& path, std::string& text, JsonFault& fault,
                     std::size_t maxBytes = kMaxJsonFileBytes);

// The document in `text`, or nothing with `fault` set. Never throws.
std::optional<nlohmann::json> ParseJson(const std::string& text, JsonFault& fault, int maxDepth = kMaxJsonDepth);

// ReadBoundedFile then ParseJson.
std::optional<nlohmann::json> ReadJsonFile(const std::string& path, JsonFault& fault);

} // namespace tf
