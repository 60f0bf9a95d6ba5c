// A colour as linear RGBA floats in 0..1, as images and labels carry it.
#pragma once

#include <string_view>

#include "platform/core/Math.h"

namespace tf {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Rgba8(int r8, int g8, int b8, int a8 = 255)
    {
        return {static_cast<float>(r8) / 255.0f, static_cast<float>(g8) / 255.0f, static_cast<float>(b8) / 255.0f,
                static_cast<float>(a8) / 255.0f};
    }
    // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); false, and `out` untouched, on anything else.
    static bool TryParseHex(std::string_view text, Color& out);

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color Lerp(Color x, Color y, float t)
{
    return {Lerp(x.r, y.r, t), Lerp(x.g, y.g, t), Lerp(x.b, y.b, t), Lerp(x.a, y.a, t)};
}

} // namespace tf
