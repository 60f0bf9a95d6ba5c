// Small vector and matrix types shared by the engine and the game; column-major like GL.
#pragma once

#include <cmath>

namespace tf {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // Exact comparison of each component, with no tolerance for rounding.
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // Divides without checking for zero; Normalized tests the length before it uses this.
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    // Exact, so computed positions that should match may still differ in the last bits;
    // NearlyEqual allows for that.
    constexpr bool operator==(const Vec3&) const = default;

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};

inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
inline constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the arguments sets the sign: Cross(Right, Up) is Forward, and swapping them gives
// its negative.
inline constexpr Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Multiplies component by component, unlike Dot, which sums the products.
inline constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Length(Vec3 v) { return std::sqrt(Dot(v, v)); }
inline float Distance(Vec3 a, Vec3 b) { return Length(a - b); }
inline Vec3 Normalized(Vec3 v)
{
    const float len = Length(v);
    // A vector too short to have a usable direction becomes zero instead of being divided by
    // almost nothing, so callers can get a result whose length is not 1.
    return len > 1e-12f ? v / len : Vec3{};
}
// t is not clamped, so values outside 0 to 1 run past the ends: Lerp(10, 20, 1.5) is 25. Pass t
// through Clamp01 where that is unwanted.
inline constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Expects lo <= hi; the lower bound is tested first. A NaN fails both tests and comes back
// unchanged.
inline constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// The tolerance applies to each axis separately, so two points may lie further apart than eps and
// still count as equal. It is absolute and does not grow with the size of the coordinates.
inline bool NearlyEqual(Vec3 a, Vec3 b, float eps = 1e-4f)
{
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

struct Vec4 {
    // w defaults to 0, which makes a matrix's translation drop out; set it to 1 for a position.
    float x = 0, y = 0, z = 0, w = 0;
};

// Column-major 4x4: m[col * 4 + row].
struct Mat4 {
    // Starts as the identity, which the builder functions rely on when they fill in only some
    // cells.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    static Mat4 Translation(Vec3 t);
    static Mat4 Scaling(Vec3 s);
    // Euler angles in degrees, applied Z, then X, then Y (the usual game-engine order).
    static Mat4 RotationEuler(Vec3 degrees);
    static Mat4 TRS(Vec3 t, Vec3 eulerDegrees, Vec3 s);
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);

    // Takes the row first although storage runs down the columns: At(0, 3), the x translation, is
    // m[12]. Indices are not checked and must be 0 to 3.
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }

    // In a * b, b is applied to a point first and a second, so a parent's matrix goes on the left
    // of its child's.
    Mat4 operator*(const Mat4& o) const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 TransformVector(Vec3 v) const;
    Vec4 Transform(Vec4 v) const;
    Mat4 Inverse() const;
    // This is also where the matrix sends the origin, as long as the bottom row is 0, 0, 0, 1.
    Vec3 TranslationPart() const { return {m[12], m[13], m[14]}; }
};

} // namespace tf
