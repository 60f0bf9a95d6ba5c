/*
 * Keeps one list of cameras across all engines and converts between world points and pixels. World
 * points go through the view matrix, the projection and the divide by w; the way back rebuilds a
 * view-space point from pixel and depth and applies the inverse view. Both ways share the same
 * aspect-dependent field of view or half height, so a change to one must be matched in the other.
 */
#include "platform/core/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace tf {

namespace {
std::vector<Camera*>& Cameras()
{
    static std::vector<Camera*> cams;
    return cams;
}
} // namespace

void Camera::OnCreate() { Cameras().push_back(this); }

void Camera::OnDestroyed()
{
    auto& c = Cameras();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

Camera* Camera::main()
{
    // The list spans engines and keeps creation order, so cameras of another engine and hidden
    // ones are passed over. A camera's enabled flag is not looked at.
    for (Camera* c : Cameras())
        if (&c->engine() == &Engine::Current() && c->gameObject().activeInHierarchy()) return c;
    return nullptr;
}

float Camera::Aspect() const
{
    const Input& in = engine().input();
    return in.screenHeight() > 0 ? static_cast<float>(in.screenWidth()) / static_cast<float>(in.screenHeight()) : 1.0f;
}

Mat4 Camera::ViewMatrix() const
{
    // The camera looks along its local +z, with local +y up and local +x to the screen's right, as
    // the game's layout expects (a look-at built from forward and up alone would mirror the world).
    const Mat4 world = transform().LocalToWorld();
    const Vec3 eye = world.TranslationPart();
    // The rows are the camera's axes, normalised so that scale on the object does not stretch the
    // view. Forward is negated, which puts points ahead at negative z.
    const Vec3 axes[3] = {Normalized(world.TransformVector(Vec3::Right())),
                          Normalized(world.TransformVector(Vec3::Up())),
                          -Normalized(world.TransformVector(Vec3::Forward()))};
    Mat4 view;
    for (int row = 0; row < 3; ++row) {
        view.At(row, 0) = axes[row].x;
        view.At(row, 1) = axes[row].y;
        view.At(row, 2) = axes[row].z;
        view.At(row, 3) = -Dot(axes[row], eye);
    }
    return view;
}

float Camera::VerticalFieldOfView(float aspect) const
{
    if (fitAspect <= 0 || aspect <= 0 || aspect >= fitAspect) return fieldOfView;
    // Width follows tan(half angle) * aspect, so that product is kept: 60 degrees at fitAspect
    // 0.5625 becomes about 71.6 on a 0.45 screen.
    const float t = std::tan(fieldOfView * kDegToRad * 0.5f) * fitAspect / aspect;
    return 2 * std::atan(t) / kDegToRad;
}

float Camera::OrthographicHalfHeight(float aspect) const
{
    if (fitAspect <= 0 || aspect <= 0 || aspect >= fitAspect) return orthographicSize;
    return orthographicSize * fitAspect / aspect;
}

Mat4 Camera::ProjectionMatrix(float aspect) const
{
    Mat4 p;
    if (orthographic) {
        const float h = OrthographicHalfHeight(aspect);
        p = Mat4::Ortho(-h * aspect, h * aspect, -h, h, nearClip, farClip);
    } else {
        p = Mat4::Perspective(VerticalFieldOfView(aspect), aspect, nearClip, farClip);
    }
    // x' = x + shift * w, so that after the divide every point moves by the shift.
    for (int col = 0; col < 4; ++col) {
        p.At(0, col) += lensShift.x * p.At(3, col);
        p.At(1, col) += lensShift.y * p.At(3, col);
    }
    return p;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const
{
    const Input& in = engine().input();
    const Mat4 view = ViewMatrix();
    const Vec3 v = view.TransformPoint(world);
    const Vec4 clip = ProjectionMatrix(Aspect()).Transform({v.x, v.y, v.z, 1});
    // A point in the camera's own plane has w 0 in perspective; 1 avoids the division by zero.
    const float w = clip.w != 0 ? clip.w : 1;
    const float sx = (clip.x / w * 0.5f + 0.5f) * static_cast<float>(in.screenWidth());
    const float sy = (clip.y / w * 0.5f + 0.5f) * static_cast<float>(in.screenHeight());
    return {sx, sy, -v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const
{
    const Input& in = engine().input();
    // Pixels become the -1 to 1 range, less the lens shift that ProjectionMatrix added.
    const float ndcX = screen.x / static_cast<float>(std::max(1, in.screenWidth())) * 2 - 1 - lensShift.x;
    const float ndcY = screen.y / static_cast<float>(std::max(1, in.screenHeight())) * 2 - 1 - lensShift.y;
    const float aspect = Aspect();
    Vec3 viewPoint;
    if (orthographic) {
        const float h = OrthographicHalfHeight(aspect);
        viewPoint = {ndcX * h * aspect, ndcY * h, -screen.z};
    } else {
        const float t = std::tan(VerticalFieldOfView(aspect) * kDegToRad * 0.5f);
        // The visible width grows with depth, so the offsets scale with screen.z; at depth 0 every
        // pixel gives the eye itself.
        viewPoint = {ndcX * t * aspect * screen.z, ndcY * t * screen.z, -screen.z};
    }
    return ViewMatrix().Inverse().TransformPoint(viewPoint);
}

} // namespace tf
