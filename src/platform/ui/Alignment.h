// Where content sits inside a box: labels align their text by it, layout groups their children.
#pragma once

namespace tf {

enum class Alignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 at the left edge, 1 at the right.
inline constexpr float HorizontalFraction(Alignment a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// 0 at the bottom edge, 1 at the top (screen y grows upwards).
inline constexpr float VerticalFraction(Alignment a)
{
    return 1.0f - static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

} // namespace tf
