/*
 * Drives a vertical scroll view with scripted presses, moves and releases and checks where its
 * content ends up. The fixture nests a tall content rect in a viewport inside the scroll view's
 * root, with inertia off so that a drag gives exact distances. Content position and normalized
 * position are two readings of one state: 1 shows the top, 0 the bottom, and the content's y is
 * the hidden height times (1 - normalized). The tests cover setting that position, dragging,
 * flicking, timed scrolling, content too short to scroll, and clicks on items inside.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/ScrollView.h"

namespace tf::uitest {
namespace {

// A 600 x 800 viewport in the middle of the screen (x 240..840, y 560..1360) onto a column of content
// 2000 tall, pinned by its top edge: 1200 units of it are hidden at any time.
class ScrollViewTest : public UiFixture {
protected:
    void SetUp() override
    {
        RectTransform* root = Element("scroll", {.sizeDelta = {600, 800}});
        viewport = Element("viewport", kFullScreen, &root->transform());
        viewport->gameObject().AddComponent<Image>(); // something to press between the items
        // Stretched to the viewport's width and hung by its top edge, so its anchored y is 0 at
        // the top and grows as the content moves up.
        content = Element("content", {{0, 1}, {1, 1}, {0.5f, 1}, {}, {0, 2000}}, &viewport->transform());
        scroll = root->gameObject().AddComponent<ScrollView>();
        scroll->viewport = viewport;
        scroll->content = content;
        scroll->inertia = false;
        // Runs a frame with everything wired up, before a test reads a position or presses.
        Step();
    }

    // Leaves the pointer pressed at the end point, so a test can look at the drag in progress or
    // carry on moving; the caller has to call Release. The way is cut into equal moves, the last
    // landing exactly on the target.
    void Drag(Vec2 from, Vec2 to, int frames)
    {
        Press(from);
        for (int i = 1; i <= frames; ++i)
            MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
    }

    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ScrollView* scroll = nullptr;
};

TEST_F(ScrollViewTest, NormalizedPositionMovesTheContentWithinItsRange)
{
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f) << "starts with the top of the content showing";
    const struct {
        // The value set, the value read back, and the content's y: 0.25 leaves three quarters of
        // 1200 above, so 900. Values outside 0..1 are clamped, 1.5 reading as 1.
        float set, reads, contentY;
    } cases[] = {{0, 0, 1200}, {0.25f, 0.25f, 900}, {0.5f, 0.5f, 600}, {1, 1, 0}, {1.5f, 1, 0}, {-0.2f, 0, 1200}};
    for (const auto& c : cases) {
        scroll->SetNormalizedPosition({0, c.set});
        EXPECT_NEAR(scroll->normalizedPosition().y, c.reads, 1e-4f) << "set " << c.set;
        EXPECT_NEAR(content->anchoredPosition().y, c.contentY, 1e-2f) << "set " << c.set;
        Step();
        // The frame's own update must not shift a position that was set by code.
        EXPECT_NEAR(scroll->normalizedPosition().y, c.reads, 1e-4f) << "a frame later, set " << c.set;
    }
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-4f) << "the horizontal axis is off";
}

TEST_F(ScrollViewTest, DraggingInsideTheViewportScrollsAndStopsAtTheEnds)
{
    Drag({540, 700}, {540 + 200, 1000}, 6); // up and sideways
    EXPECT_NEAR(content->anchoredPosition().y, 300, 1e-2f);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 1e-4f);
    // 300 of the 1200 hidden units have been scrolled: 1 - 300 / 1200.
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.75f, 1e-4f);
    EXPECT_TRUE(scroll->dragging());

    MoveTo({540, 4000}); // far past the bottom of the content
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4f);
    // At the end the content's lower edge meets the viewport's, with no gap under it however far
    // the pointer goes.
    EXPECT_NEAR(content->ScreenRect().yMin(), viewport->ScreenRect().yMin(), 1e-2f);
    MoveTo({540, -4000}); // and past its top
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f);
    Release({540, -4000});
    EXPECT_FALSE(scroll->dragging());
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f);
}

TEST_F(ScrollViewTest, APressOutsideTheViewportDoesNotScroll)
{
    // The height is within the viewport, but x 100 is left of its edge at 240, so the press does
    // not start a scroll.
    Drag({100, 700}, {100, 1000}, 6);
    Release({100, 1000});
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-4f);
}

TEST_F(ScrollViewTest, AFlickGlidesOnAfterTheReleaseAndComesToRestInRange)
{
    scroll->inertia = true;
    Drag({540, 600}, {540, 800}, 5);
    Release({540, 800});
    const float atRelease = content->anchoredPosition().y;
    // Positive is upwards, the same direction as the drag, which brings lower content into view.
    EXPECT_GT(scroll->velocity().y, 0);
    Step(10);
    EXPECT_GT(content->anchoredPosition().y, atRelease);
    Step(600);
    // Compared exactly: the glide has to end in a true zero, not an ever smaller speed, or the
    // content would keep creeping and the rest position below would not hold.
    EXPECT_EQ(scroll->velocity().y, 0);
    const float rest = content->anchoredPosition().y;
    Step(10);
    EXPECT_EQ(content->anchoredPosition().y, rest);
    EXPECT_GE(scroll->normalizedPosition().y, -1e-4f);

    // A hard flick towards the end stops there.
    Drag({540, 600}, {540, 1300}, 3);
    Release({540, 1300});
    Step(600);
    // The 700 dragged plus the glide would pass the end of the range, so the position stops at 0.
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4f);
}

TEST_F(ScrollViewTest, ScrollToEasesToTheTarget)
{
    scroll->ScrollTo({0, 0}, 0.5f);
    EXPECT_TRUE(scroll->scrolling());
    Step(30);
    // Scrolling starts at 1 and heads for 0, so a reading under 0.5 means more than half the
    // distance is done.
    const float halfway = scroll->normalizedPosition().y;
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 0.5f) << "eases out: more than half the way after half the time";
    // One frame more than the first stretch, so the scroll has surely finished.
    Step(31);
    EXPECT_FALSE(scroll->scrolling());
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-4f);

    scroll->ScrollTo({0, 0.5f});
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.5f, 1e-4f) << "no duration: at once";
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewportStaysTopAligned)
{
    // 500 of content in a viewport of 800 hides nothing, so there is no range to divide by; the
    // position must read as 1 and the drag below must move nothing.
    content->sizeDelta = {0, 500};
    Step();
    EXPECT_NEAR(content->ScreenRect().yMax(), viewport->ScreenRect().yMax(), 1e-2f);
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f);
    Drag({540, 700}, {540, 1000}, 6);
    Release({540, 1000});
    Step();
    EXPECT_NEAR(content->ScreenRect().yMax(), viewport->ScreenRect().yMax(), 1e-2f);
}

TEST_F(ScrollViewTest, ItemsClickWhenTappedButNotWhenDraggedOrOutOfView)
{
    // An item 100 units below the top of the content: on screen at y 1210..1310 to begin with.
    RectTransform* item =
        Element("item", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -50}, {200, 100}}, &content->transform());
    Button* button = item->gameObject().AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Step();

    // The item's top edge is 50 below the viewport's top at 1360, so the tap lands in its middle.
    Tap({540, 1260});
    EXPECT_EQ(clicks, 1);
    Drag({540, 1260}, {540, 1300}, 4);
    Release({540, 1300});
    EXPECT_EQ(clicks, 1) << "a press that became a scroll does not click";
    // The same drag did scroll the content by its full 40 units, although it began on a button.
    EXPECT_NEAR(content->anchoredPosition().y, 40, 1e-2f);

    // Scrolled above the viewport, the item is masked: the press finds nothing there.
    scroll->SetNormalizedPosition({0, 0.5f}); // item now at y 1810..1910, above the viewport
    Step();
    Tap({540, 1860});
    EXPECT_EQ(clicks, 1);
    engine.input().MoveTo({540, 1860});
    // The pointer is within the item's rect but above the viewport's top edge at 1360, so the
    // clipped part must not count as interface under the pointer.
    EXPECT_FALSE(events->PointerOverUI());
}

} // namespace
} // namespace tf::uitest
