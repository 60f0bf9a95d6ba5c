/*
 * Checks how a canvas fits a layout made for 1080 x 1920 to other screen sizes, and how canvases
 * are ordered. Elements are placed in canvas units; after a step, their world positions and screen
 * rectangles must be in pixels, meaning canvas units times the scale factor. The tests therefore
 * change the screen size and step before they read any of these.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"

namespace tf::uitest {
namespace {

struct ScaleCase {
    const char* name;
    int width, height;
    // Weighs the two ratios against each other: 0 follows the width alone, 1 the height alone.
    float match;
    float scale;
};

class CanvasScale : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, ScalesTheReferenceLayoutToTheScreen)
{
    const ScaleCase& c = GetParam();
    canvas->matchWidthOrHeight = c.match;
    // Anchors and pivot all at (1, 1) pin the element to the corner with the largest x and y,
    // where a wrong canvas size would show at once.
    RectTransform* corner = Element("corner", {{1, 1}, {1, 1}, {1, 1}, {}, {100, 100}});
    RectTransform* full = Element("full", kFullScreen);
    Step();

    // Changed after a first step, so the canvas has to adapt to a new size and not just read it
    // once at the start.
    engine.input().SetScreenSize(c.width, c.height);
    Step();
    const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
    // The size is in canvas units: 1080 x 2340 matched by height has a scale of 1.21875 and so
    // measures about 886 x 1920.
    EXPECT_NEAR(canvas->size().x, w / c.scale, 1e-2f);
    EXPECT_NEAR(canvas->size().y, h / c.scale, 1e-2f);
    // Whatever the scale, the canvas covers the screen and corners stay in the corners.
    EXPECT_TRUE(RectNear(full->ScreenRect(), {0, 0, w, h}));
    EXPECT_TRUE(RectNear(corner->ScreenRect(), {w - 100 * c.scale, h - 100 * c.scale, 100 * c.scale, 100 * c.scale}));
}

// The expected scales fit (width / 1080)^(1 - match) * (height / 1920)^match. For 2160 x 1920 at
// 0.5 the ratios are 2 and 1, giving the square root of 2, where a plain average would give 1.5.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScale,
    ::testing::Values(ScaleCase{"Reference", 1080, 1920, 0, 1}, ScaleCase{"HalfSize", 540, 960, 0.5f, 0.5f},
                      ScaleCase{"TallPhoneByWidth", 1080, 2340, 0, 1},
                      ScaleCase{"TallPhoneByHeight", 1080, 2340, 1, 2340.0f / 1920.0f},
                      ScaleCase{"WideScreenBlended", 2160, 1920, 0.5f, std::sqrt(2.0f)},
                      ScaleCase{"TabletQuarterTowardsHeight", 1440, 1920, 0.25f, std::pow(1440.0f / 1080.0f, 0.75f)}),
    [](const ::testing::TestParamInfo<ScaleCase>& p) { return std::string(p.param.name); });

class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, WorldPositionsUnderTheCanvasAreScreenPixels)
{
    engine.input().SetScreenSize(540, 960);
    RectTransform* rt = Element("dot", {.position = {100, 200}, .sizeDelta = {10, 10}});
    Step();
    const Vec3 world = rt->transform().position();
    // The scale is 0.5 on this screen, so the offset of (100, 200) from the centre at (270, 480)
    // becomes (50, 100) pixels.
    EXPECT_TRUE(VecNear({world.x, world.y}, {270 + 50, 480 + 100}));
    EXPECT_TRUE(VecNear(rt->ScreenPosition(), {320, 580}));
}

TEST_F(CanvasTest, ARectOnTheCanvasObjectIsTheWholeScreen)
{
    auto* rt = canvas->gameObject().AddComponent<RectTransform>();
    rt->sizeDelta = {10, 10}; // the canvas overrules it
    engine.input().SetScreenSize(720, 1600);
    Step();
    EXPECT_TRUE(RectNear(rt->ScreenRect(), {0, 0, 720, 1600}));
    EXPECT_TRUE(VecNear(rt->size(), canvas->size()));
    RectTransform* child = Element("child", kFullScreen, &canvas->transform());
    // Holds without another step, although the child was only just made.
    EXPECT_TRUE(RectNear(child->ScreenRect(), {0, 0, 720, 1600}));
}

TEST_F(CanvasTest, HigherSortOrderDrawsOnTop)
{
    Canvas* overlay = engine.CreateObject("Overlay")->AddComponent<Canvas>();
    Canvas* behind = engine.CreateObject("Behind")->AddComponent<Canvas>();
    overlay->sortOrder = 5;
    behind->sortOrder = -1;
    // Sorted from back to front, so the last entry is on top. The canvases were created in a
    // different order from the one expected here.
    const std::vector<Canvas*> order = Canvas::InDrawOrder(engine);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], behind);
    EXPECT_EQ(order[1], canvas);
    EXPECT_EQ(order[2], overlay);

    overlay->gameObject().SetActive(false);
    // A canvas on an inactive object is left out rather than sorted to the back.
    EXPECT_EQ(Canvas::InDrawOrder(engine).size(), 2u);
}

} // namespace
} // namespace tf::uitest
