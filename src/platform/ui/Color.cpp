/*
 * Turns hex colour text into a Color, reading two digits per channel and writing the result only
 * after every digit has passed.
 */
#include "platform/ui/Color.h"

namespace tf {

namespace {
int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Negative, so it can't be confused with a digit's value.
    return -1;
}
} // namespace

bool Color::TryParseHex(std::string_view text, Color& out)
{
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Alpha starts opaque for the six-digit form: "#FF8000" gives 255, 128, 0, 255.
    int channels[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        const int hi = HexDigit(text[2 * i]);
        const int lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = hi * 16 + lo;
    }
    out = Rgba8(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

} // namespace tf
