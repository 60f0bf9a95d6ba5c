// What is wrong with a content file, said so a person can fix it: the file, the place in it (a
// line and column, or a JSON pointer such as /levels/3/targets) and the fault.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace tf {

struct ContentError {
    std::string file;
    std::string where;
    std::string what;

    // "file: where: what", or "file: what" when there is no place to name.
    std::string Format() const { return where.empty() ? file + ": " + what : file + ": " + where + ": " + what; }
};

inline std::string FormatContentError(const ContentError& e) { return e.Format(); }

// "line L, column C (byte B)" for a 1-based byte position in text, as the JSON parser reports one.
inline std::string TextPosition(const std::string& text, std::size_t byte)
{
    const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < end; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1) + " (byte " +
           std::to_string(byte) + ")";
}

} // namespace tf
