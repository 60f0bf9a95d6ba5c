/*
 * Checks by a round trip that UIWorldPosition finds a world point seen at a UI element's place on
 * screen. The element's screen point becomes a world point at depth 12, and the camera projects
 * that back, which must give the same pixel and depth. Each case supplies a camera and a screen
 * size, and one frame runs before any position is read.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/Camera.h"
#include "platform/ui/UIWorldPosition.h"

namespace tf::uitest {
namespace {

struct CameraCase {
    // Ends up in the test's name, so it must be unique among the cases and use only letters,
    // digits and underscores.
    const char* name;
    bool orthographic;
    Vec3 position;
    Vec3 euler;
    int screenWidth, screenHeight;
};

// UiFixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class UIWorldPositionTest : public UiFixture, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(UIWorldPositionTest, TheWorldPointShowsOnTheElementsScreenPoint)
{
    const CameraCase& c = GetParam();
    engine.input().SetScreenSize(c.screenWidth, c.screenHeight);
    GameObject* camObj = engine.CreateObject("camera");
    camObj->transform().SetPosition(c.position);
    camObj->transform().SetEulerAngles(c.euler);
    Camera* camera = camObj->AddComponent<Camera>();
    camera->orthographic = c.orthographic;

    // A HUD counter at the top right, one in the middle, one low on the left inside a scaled panel.
    RectTransform* counter = Element("counter", {{1, 1}, {1, 1}, {1, 1}, {-40, -60}, {150, 150}});
    RectTransform* middle = Element("middle");
    RectTransform* panel = Element("panel", {{0, 0}, {0, 0}, {0, 0}, {50, 100}, {300, 300}});
    panel->transform().SetLocalScale({0.5f, 0.5f, 1});
    // Anchored at the panel's centre by default, so its screen point depends on the panel's half
    // scale too.
    RectTransform* low = Element("low", {.pivot = {0, 0}, .sizeDelta = {40, 40}}, &panel->transform());
    Step();

    for (const RectTransform* rt : {counter, middle, low}) {
        const Vec2 screen = rt->ScreenPosition();
        const Vec3 world = UIWorldPosition(*rt, *camera, 12.0f);
        const Vec3 back = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, screen.x, 0.05f) << rt->gameObject().name;
        EXPECT_NEAR(back.y, screen.y, 0.05f) << rt->gameObject().name;
        EXPECT_NEAR(back.z, 12.0f, 1e-3f) << rt->gameObject().name;
    }
    // The counter's pivot is its top-right corner, 40 and 60 units in from the screen's corner.
    const float s = canvas->scaleFactor();
    // At 1080 by 1920 the scale is 1, which puts the corner at (1040, 1860).
    EXPECT_TRUE(VecNear(counter->ScreenPosition(),
                        {static_cast<float>(c.screenWidth) - 40 * s, static_cast<float>(c.screenHeight) - 60 * s}));
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, UIWorldPositionTest,
    ::testing::Values(CameraCase{"TiltedPerspective", false, {0, 14, -9}, {55, 0, 0}, 1080, 1920},
                      CameraCase{"TurnedPerspectiveSmallScreen", false, {3, 10, -6}, {40, -20, 0}, 720, 1280},
                      CameraCase{"Orthographic", true, {0, 20, 0}, {90, 0, 0}, 1080, 2340}),
    [](const ::testing::TestParamInfo<CameraCase>& p) { return std::string(p.param.name); });

} // namespace
} // namespace tf::uitest
