// The scene camera: maps world points to screen pixels (origin bottom-left) and back.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tf {

class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units
    // Screens narrower than this width / height keep its horizontal view: the vertical view widens
    // instead of the sides being cut off (tall phones). 0 keeps the vertical view on every screen.
    float fitAspect = 9.0f / 16.0f;
    // Moves the picture on the screen, in normalised device units (2 is the screen's width or
    // height), without turning the camera: what is seen keeps its shape.
    Vec2 lensShift{};

    void OnCreate() override;
    void OnDestroyed() override;

    // The first camera created in the scene, or null.
    static Camera* main();

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // The vertical field of view (degrees) and orthographic half height on a screen of that aspect.
    float VerticalFieldOfView(float aspect) const;
    float OrthographicHalfHeight(float aspect) const;
    // x, y in pixels; z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

private:
    float Aspect() const;
};

} // namespace tf
