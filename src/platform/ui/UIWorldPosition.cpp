/*
 * Chains two conversions: the element's screen position supplies x and y, the distance supplies z,
 * and the camera turns them into a world point.
 */
#include "platform/ui/UIWorldPosition.h"

#include "platform/core/Camera.h"
#include "platform/ui/RectTransform.h"

namespace tf {

Vec3 UIWorldPosition(const RectTransform& element, const Camera& camera, float distanceFromCamera)
{
    const Vec2 screen = element.ScreenPosition();
    return camera.ScreenToWorldPoint({screen.x, screen.y, distanceFromCamera});
}

} // namespace tf
