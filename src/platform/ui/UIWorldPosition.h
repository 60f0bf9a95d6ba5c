// Where an interface element stands in the 3D world, so that a board object can fly to it.
#pragma once

#include "platform/core/Math.h"

namespace tf {

class Camera;
class RectTransform;

// The world point that the camera shows at the element's pivot, `distanceFromCamera` in front of
// the camera.
Vec3 UIWorldPosition(const RectTransform& element, const Camera& camera, float distanceFromCamera);

} // namespace tf
