/*
 * Builds and combines the 4x4 matrices that place, view and project points. Vectors are columns
 * multiplied from the right, so in a product the rightmost matrix acts first. The builders start
 * from the identity that a default matrix holds and write only the cells that differ. Translation
 * sits in cells 12 to 14, which the point transforms add and the direction transform leaves out.
 */
#include "platform/core/Math.h"

namespace tf {

Mat4 Mat4::Translation(Vec3 t)
{
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::Scaling(Vec3 s)
{
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Positive angles turn +Y towards +Z: at 90 degrees the Y axis lands on +Z.
static Mat4 RotX(float rad)
{
    Mat4 r;
    const float c = std::cos(rad), s = std::sin(rad);
    r.At(1, 1) = c;
    r.At(1, 2) = -s;
    r.At(2, 1) = s;
    r.At(2, 2) = c;
    return r;
}

// The sine signs are mirrored compared with the other two axes; a positive angle turns +Z towards
// +X.
static Mat4 RotY(float rad)
{
    Mat4 r;
    const float c = std::cos(rad), s = std::sin(rad);
    r.At(0, 0) = c;
    r.At(0, 2) = s;
    r.At(2, 0) = -s;
    r.At(2, 2) = c;
    return r;
}

// Positive angles turn +X towards +Y.
static Mat4 RotZ(float rad)
{
    Mat4 r;
    const float c = std::cos(rad), s = std::sin(rad);
    r.At(0, 0) = c;
    r.At(0, 1) = -s;
    r.At(1, 0) = s;
    r.At(1, 1) = c;
    return r;
}

Mat4 Mat4::RotationEuler(Vec3 d)
{
    // Unrotated objects skip the trigonometry and two matrix products and get an exact identity.
    if (d.x == 0 && d.y == 0 && d.z == 0) return {};
    return RotY(d.y * kDegToRad) * RotX(d.x * kDegToRad) * RotZ(d.z * kDegToRad);
}

// Gives the same result as translation * rotation * scaling without the two products: scaling the
// rotation's columns applies the scale first, and the translation cells are still zero, so they
// can simply be set. With scale 2, a 90 degree Z turn and translation (5, 0, 0), the point (1, 0,
// 0) becomes (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
Mat4 Mat4::TRS(Vec3 t, Vec3 e, Vec3 s)
{
    Mat4 r = RotationEuler(e);
    for (int c = 0; c < 3; ++c) {
        const float k = c == 0 ? s.x : (c == 1 ? s.y : s.z);
        for (int row = 0; row < 3; ++row) r.At(row, c) *= k;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

// The camera looks down -Z, and depth ends up in -1 to 1 after dividing by w. With near 1 and far
// 3 the depth cells are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1. Near and
// far must differ and aspect must not be zero.
Mat4 Mat4::Perspective(float fovYDegrees, float aspect, float n, float f)
{
    Mat4 r;
    const float t = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    r.At(0, 0) = t / aspect;
    r.At(1, 1) = t;
    r.At(2, 2) = (f + n) / (n - f);
    r.At(2, 3) = 2 * f * n / (n - f);
    // Puts -z into w, so the later divide shrinks things with distance; the identity's 1 in the
    // last cell has to be cleared for that.
    r.At(3, 2) = -1;
    r.At(3, 3) = 0;
    return r;
}

// The rows are the camera's right, up and backward axes, so the view direction maps to -Z as the
// projections expect. The eye must differ from the target and up must not be parallel to the view,
// or the cross product has no direction to give.
Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up)
{
    const Vec3 f = Normalized(target - eye);
    const Vec3 s = Normalized(Cross(f, up));
    const Vec3 u = Cross(s, f);
    Mat4 r;
    r.At(0, 0) = s.x;
    r.At(0, 1) = s.y;
    r.At(0, 2) = s.z;
    r.At(1, 0) = u.x;
    r.At(1, 1) = u.y;
    r.At(1, 2) = u.z;
    r.At(2, 0) = -f.x;
    r.At(2, 1) = -f.y;
    r.At(2, 2) = -f.z;
    // Moves the eye to the origin, measured along the camera's own axes; the third row is negated,
    // hence the positive sign there.
    r.At(0, 3) = -Dot(s, eye);
    r.At(1, 3) = -Dot(u, eye);
    r.At(2, 3) = Dot(f, eye);
    return r;
}

// Maps the box linearly to -1 to 1 on each axis, with z = -near going to -1 and z = -far to 1. For
// left 0 and right 10, x is scaled by 0.2 and shifted by -1, so 0 gives -1 and 10 gives 1.
Mat4 Mat4::Ortho(float l, float r_, float b, float t, float n, float f)
{
    Mat4 r;
    r.At(0, 0) = 2 / (r_ - l);
    r.At(1, 1) = 2 / (t - b);
    r.At(2, 2) = -2 / (f - n);
    r.At(0, 3) = -(r_ + l) / (r_ - l);
    r.At(1, 3) = -(t + b) / (t - b);
    r.At(2, 3) = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const
{
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += At(row, k) * o.At(k, c);
            r.At(row, c) = v;
        }
    return r;
}

// Treats the point as having w = 1 and ignores the bottom row, so a projection matrix needs
// Transform and a divide by w instead.
Vec3 Mat4::TransformPoint(Vec3 p) const
{
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::TransformVector(Vec3 v) const
{
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Vec4 Mat4::Transform(Vec4 v) const
{
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Mat4 Mat4::Inverse() const
{
    // Cofactor expansion; fine for the handful of inversions a frame needs.
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // The array holds the transposed cofactors, so its first row times the matrix's first column
    // is the determinant.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A matrix that flattens space has no inverse, so the caller gets the identity. Very small
    // scales count too: 1e-7 on all three axes gives a determinant of about 1e-21.
    if (std::fabs(det) < 1e-20f) return r;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
    return r;
}

} // namespace tf
