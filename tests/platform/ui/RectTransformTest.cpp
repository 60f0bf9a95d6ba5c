/*
 * Checks how anchors, pivot, offset and size turn into a rect, both in the parent's space and on
 * screen. A table covers single placements inside a centred panel; the tests after it cover
 * nesting with scale, a change of screen size, moving the transform directly, changing parents,
 * instantiating and changing anchors. The anchored position and the transform's position describe
 * the same place, and the tests go both ways: setting the anchors and offset moves the element,
 * and moving the element rewrites its anchored position. Several tests read rects without running
 * a frame first, so those queries must bring the element up to date themselves.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace tf::uitest {
namespace {

// A 400 x 300 panel centred on the 1080 x 1920 screen: its rect spans x 340..740, y 810..1110.
struct RectCase {
    // Used as the test name's suffix, so it must be unique and consist of letters and digits.
    const char* name;
    // Listed as lower anchor, upper anchor, pivot, position, size delta. Where the two anchors
    // differ, the size delta is added to the stretched size instead of being the size.
    Placement child;
    Rect inParent; // in the panel's space, origin at the panel's centre
    Rect onScreen;
};

class RectTransformTest : public UiFixture {};

class RectTransformLayout : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectTransformLayout, AnchorsPivotAndOffsetPlaceTheRect)
{
    const RectCase& c = GetParam();
    RectTransform* panel = Element("panel", {.sizeDelta = {400, 300}});
    RectTransform* child = Element("child", c.child, &panel->transform());
    Step();

    EXPECT_TRUE(RectNear(child->GetRect(), c.inParent));
    EXPECT_TRUE(RectNear(child->ScreenRect(), c.onScreen));
    // Turns the pivot, a fraction of the rect, into a screen point: for TopLeftCorner, pivot {0,
    // 1} of {350, 1040, 100, 50} is {350, 1090}.
    const Vec2 pivotOnScreen{c.onScreen.x + c.child.pivot.x * c.onScreen.width,
                             c.onScreen.y + c.child.pivot.y * c.onScreen.height};
    EXPECT_TRUE(VecNear(child->ScreenPosition(), pivotOnScreen));
    // Resolving the layout must not alter the offset that was asked for.
    EXPECT_TRUE(VecNear(child->anchoredPosition(), c.child.position));
}

// The panel spans -200..200 by -150..150 in its own space, and adding {540, 960} gives the screen.
// StretchedWithInsets takes 20 and 40 off 400 x 300, leaving 380 x 260.
// OffCentrePivotOnPointAnchor has its pivot at {20, 0}; a quarter of 80 to the left and three
// quarters of 40 down give the corner {0, -30}.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectTransformLayout,
    ::testing::Values(
        RectCase{"Centred", {.sizeDelta = {100, 50}}, {-50, -25, 100, 50}, {490, 935, 100, 50}},
        RectCase{"TopLeftCorner",
                 {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}},
                 {-190, 80, 100, 50},
                 {350, 890 + 150, 100, 50}},
        RectCase{
            "BottomRightCorner", {{1, 0}, {1, 0}, {1, 0}, {-5, 5}, {60, 60}}, {135, -145, 60, 60}, {675, 815, 60, 60}},
        RectCase{"StretchedWithInsets",
                 {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-20, -40}},
                 {-190, -130, 380, 260},
                 {350, 830, 380, 260}},
        RectCase{"TopBar", {{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 40}}, {-200, 110, 400, 40}, {340, 1070, 400, 40}},
        RectCase{"StretchedPivotInCorner",
                 {{0, 0}, {1, 1}, {0, 0}, {10, 10}, {0, 0}},
                 {-190, -140, 400, 300},
                 {350, 820, 400, 300}},
        RectCase{"OffCentrePivotOnPointAnchor",
                 {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {20, 0}, {80, 40}},
                 {0, -30, 80, 40},
                 {540, 930, 80, 40}}),
    [](const ::testing::TestParamInfo<RectCase>& p) { return std::string(p.param.name); });

TEST_F(RectTransformTest, NestedRectsResolveAgainstTheirParentsPivotAndScale)
{
    // A bottom-left panel with its pivot in its corner, scaled by 2, holding a centred child.
    RectTransform* panel = Element("panel", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {300, 200}});
    panel->transform().SetLocalScale({2, 2, 1});
    // Hung by its own top-right corner from the panel's, so in the panel's space it starts at {300
    // - 100, 200 - 50}.
    RectTransform* inner = Element("inner", {{1, 1}, {1, 1}, {1, 1}, {}, {100, 50}}, &panel->transform());
    RectTransform* leaf = Element("leaf", {.sizeDelta = {20, 10}}, &inner->transform());

    EXPECT_TRUE(RectNear(panel->ScreenRect(), {100, 200, 600, 400}));
    EXPECT_TRUE(RectNear(inner->GetRect(), {200, 150, 100, 50}));
    // The panel's scale applies to offset and size alike: {100 + 2 * 200, 200 + 2 * 150} is {500,
    // 500}, and 100 x 50 becomes 200 x 100.
    EXPECT_TRUE(RectNear(inner->ScreenRect(), {500, 500, 200, 100}));
    // Inner's pivot is in its corner, yet the leaf is anchored to the middle of inner's rect,
    // {600, 550} on screen, not to that pivot.
    EXPECT_TRUE(RectNear(leaf->ScreenRect(), {580, 540, 40, 20}));
    EXPECT_TRUE(VecNear(leaf->ScreenPosition(), {600, 550}));
}

TEST_F(RectTransformTest, AnchoredElementsFollowTheScreenWhenItsSizeChanges)
{
    RectTransform* topRight = Element("topRight", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}});
    RectTransform* bottomBar = Element("bottomBar", {{0, 0}, {1, 0}, {0.5f, 0}, {}, {0, 150}});
    Step();
    EXPECT_TRUE(RectNear(topRight->ScreenRect(), {970, 1810, 100, 100}));

    engine.input().SetScreenSize(1080, 2340); // a taller phone, same width: scale stays 1
    Step();
    // Still 10 in from the corner: 2340 - 10 - 100 = 2230, up by the 420 the screen grew.
    EXPECT_TRUE(RectNear(topRight->ScreenRect(), {970, 2230, 100, 100}));
    EXPECT_TRUE(RectNear(bottomBar->ScreenRect(), {0, 0, 1080, 150}));
    EXPECT_TRUE(VecNear(topRight->anchoredPosition(), {-10, -10}));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheElementAndBecomesItsAnchoredPosition)
{
    RectTransform* badge = Element("badge", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}});
    Step();
    // What a tween of the local position does.
    const Vec3 local = badge->transform().localPosition();
    badge->transform().SetLocalPosition(local + Vec3{-50, -20, 0});
    // Read back with no frame in between: {-10 - 50, -10 - 20}.
    EXPECT_TRUE(VecNear(badge->anchoredPosition(), {-60, -30}));
    EXPECT_TRUE(RectNear(badge->ScreenRect(), {920, 1790, 100, 100}));

    // The moved place is now relative to the anchor: a resize keeps it against the corner.
    engine.input().SetScreenSize(1080, 2340);
    Step();
    // The new offset of -30 is kept from the new top edge: 2340 - 30 - 100 = 2210.
    EXPECT_TRUE(RectNear(badge->ScreenRect(), {920, 2210, 100, 100}));
}

TEST_F(RectTransformTest, ReparentingThatKeepsTheWorldPositionKeepsThePlaceOnScreen)
{
    RectTransform* left = Element("left", {{0, 0}, {0, 0}, {0, 0}, {50, 50}, {300, 300}});
    RectTransform* right = Element("right", {{1, 1}, {1, 1}, {1, 1}, {-50, -50}, {300, 300}});
    RectTransform* coin = Element("coin", {{0, 1}, {0, 1}, {0, 1}, {20, -20}, {40, 40}}, &left->transform());
    const Rect before = coin->ScreenRect();

    // Called without further arguments, SetParent keeps the world position, so the anchored
    // position has to change to suit the new parent.
    coin->transform().SetParent(&right->transform());
    EXPECT_TRUE(RectNear(coin->ScreenRect(), before));
    Step();
    EXPECT_TRUE(RectNear(coin->ScreenRect(), before));
    // The coin's pivot stays at {70, 330} on screen, while its top-left anchor is now the corner
    // of the right panel at {730, 1870}.
    EXPECT_TRUE(VecNear(coin->anchoredPosition(), {70 - 730, 330 - 1870}));
}

TEST_F(RectTransformTest, InstantiatingAtAPositionKeepsThatPlace)
{
    const Template counter{"counter", [](GameObject& root) {
                               auto* rt = root.AddComponent<RectTransform>();
                               rt->anchorMin = rt->anchorMax = {0.5f, 1};
                               rt->sizeDelta = {80, 80};
                           }};
    // The position given is a place in the world, not an offset from the anchor; it equals the
    // screen position here, and the anchored position is derived from it.
    GameObject* obj = engine.Instantiate(counter, {300, 1500, 0}, {}, &canvas->transform());
    auto* rt = obj->GetComponent<RectTransform>();
    EXPECT_TRUE(VecNear(rt->ScreenPosition(), {300, 1500}));
    // Measured from the anchor in the middle of the top edge, {540, 1920}.
    EXPECT_TRUE(VecNear(rt->anchoredPosition(), {300 - 540, 1500 - 1920}));
    Step();
    EXPECT_TRUE(VecNear(rt->ScreenPosition(), {300, 1500}));
}

TEST_F(RectTransformTest, ChangingAnchorsKeepsTheAnchoredPosition)
{
    RectTransform* rt = Element("label", {.position = {0, -40}, .sizeDelta = {200, 50}});
    // Unlike a move of the transform, a change of anchors keeps the offset and moves the element:
    // 40 below the top edge puts its top at 1880 and its lower edge at 1830.
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    rt->pivot = {0.5f, 1};
    EXPECT_TRUE(RectNear(rt->ScreenRect(), {440, 1830, 200, 50}));
}

} // namespace
} // namespace tf::uitest
