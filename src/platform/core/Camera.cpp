#include "platform/core/Camera.h"

#include <algorithm>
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
    // The camera looks along its local +z, with local +y up.
    const Mat4 world = transform().LocalToWorld();
    const Vec3 eye = world.TranslationPart();
    const Vec3 fwd = Normalized(world.TransformVector(Vec3::Forward()));
    const Vec3 up = Normalized(world.TransformVector(Vec3::Up()));
    return Mat4::LookAt(eye, eye + fwd, up);
}

Mat4 Camera::ProjectionMatrix(float aspect) const
{
    if (orthographic)
        return Mat4::Ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                           nearClip, farClip);
    return Mat4::Perspective(fieldOfView, aspect, nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const
{
    const Input& in = engine().input();
    const Mat4 view = ViewMatrix();
    const Vec3 v = view.TransformPoint(world);
    const Vec4 clip = ProjectionMatrix(Aspect()).Transform({v.x, v.y, v.z, 1});
    const float w = clip.w != 0 ? clip.w : 1;
    const float sx = (clip.x / w * 0.5f + 0.5f) * static_cast<float>(in.screenWidth());
    const float sy = (clip.y / w * 0.5f + 0.5f) * static_cast<float>(in.screenHeight());
    return {sx, sy, -v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const
{
    const Input& in = engine().input();
    const float ndcX = screen.x / static_cast<float>(std::max(1, in.screenWidth())) * 2 - 1;
    const float ndcY = screen.y / static_cast<float>(std::max(1, in.screenHeight())) * 2 - 1;
    const float aspect = Aspect();
    Vec3 viewPoint;
    if (orthographic) {
        viewPoint = {ndcX * orthographicSize * aspect, ndcY * orthographicSize, -screen.z};
    } else {
        const float t = std::tan(fieldOfView * kDegToRad * 0.5f);
        viewPoint = {ndcX * t * aspect * screen.z, ndcY * t * screen.z, -screen.z};
    }
    return ViewMatrix().Inverse().TransformPoint(viewPoint);
}

} // namespace tf
