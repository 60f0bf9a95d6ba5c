/*
 * Checks where vertical and horizontal layout groups put their children, comparing the resulting
 * rects with ones worked out by hand. A table of cases builds one group per case, sets its
 * options, runs a frame and compares the active children with their expected rects. The other
 * tests share a column hung from the top of the screen and look at timing: children added or
 * hidden are placed by the next frame, while a forced rebuild places them at once. They also cover
 * groups that size themselves to their children, alone and nested. Until a frame or a rebuild has
 * run, a new child keeps the position it was created with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace tf::uitest {
namespace {

struct LayoutCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and made
    // of characters GoogleTest accepts there: letters and digits, no spaces.
    const char* name;
    bool vertical;
    // With the origin at the centre, a 300 x 500 group spans x -150..150 and y -250..250; the
    // expected rects are measured in that span.
    Vec2 groupSize;
    Padding padding;
    float spacing;
    Alignment alignment;
    bool expandWidth, expandHeight, reverse;
    std::vector<Vec2> childSizes;
    // One rect per entry of childSizes, in the same order even when the arrangement is reversed;
    // the test indexes it by child, so a shorter list would be read past its end. A rect is its
    // lower-left corner, then width and height.
    std::vector<Rect> expected; // in the group's space (origin at its centre)
};

class LayoutPlacement : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutPlacement, PlacesActiveChildrenWithPaddingAndSpacing)
{
    const LayoutCase& c = GetParam();
    RectTransform* group = Element("group", {.sizeDelta = c.groupSize});
    GameObject& obj = group->gameObject();
    // The two branches yield unrelated pointer types, so one is cast to the shared base and the
    // other then converts to it implicitly.
    LayoutGroup* layout = c.vertical ? static_cast<LayoutGroup*>(obj.AddComponent<VerticalLayoutGroup>())
                                     : obj.AddComponent<HorizontalLayoutGroup>();
    layout->padding = c.padding;
    layout->spacing = c.spacing;
    layout->childAlignment = c.alignment;
    layout->childForceExpandWidth = c.expandWidth;
    layout->childForceExpandHeight = c.expandHeight;
    layout->reverseArrangement = c.reverse;
    std::vector<RectTransform*> kids;
    for (size_t i = 0; i < c.childSizes.size(); ++i) {
        // Only the visible children go into kids, which keeps its indices matching childSizes and
        // expected although the group also holds the hidden one.
        kids.push_back(Element("kid" + std::to_string(i), {.sizeDelta = c.childSizes[i]}, &group->transform()));
        // An inactive child between the others takes no room.
        if (i == 0) Element("hidden", {.sizeDelta = {500, 500}}, &group->transform())->gameObject().SetActive(false);
    }
    // The options were set after the component was added, so the frame run here is what lays the
    // group out with them.
    Step();

    for (size_t i = 0; i < kids.size(); ++i) EXPECT_TRUE(RectNear(kids[i]->GetRect(), c.expected[i])) << "child " << i;
}

// Padding reads left, right, top, bottom: {10, 10, 30, 40} in a 300 x 500 group puts the top at
// 250 - 30 = 220, so a first child 50 tall starts at y 170 and the next, 60 tall and 5 below, at
// 105. An expanded row of 300 with 10 at each side and 10 between has 270 left for two equal
// children, 135 each. The overflowing row needs 160 in 100; aligned right, it ends at x 50 and
// sticks out on the left, starting at -110.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutPlacement,
                         ::testing::Values(
                             // Inner area: x -140..140, y -210..220.
                             LayoutCase{"ColumnFromTheTopLeft",
                                        true,
                                        {300, 500},
                                        {10, 10, 30, 40},
                                        5,
                                        Alignment::UpperLeft,
                                        false,
                                        false,
                                        false,
                                        {{100, 50}, {80, 60}, {120, 40}},
                                        {{-140, 170, 100, 50}, {-140, 105, 80, 60}, {-140, 60, 120, 40}}},
                             LayoutCase{"ColumnCentredBothWays",
                                        true,
                                        {300, 500},
                                        {},
                                        10,
                                        Alignment::MiddleCenter,
                                        false,
                                        false,
                                        false,
                                        {{100, 100}, {200, 100}},
                                        {{-50, 5, 100, 100}, {-100, -105, 200, 100}}},
                             LayoutCase{"ColumnFromTheBottomRight",
                                        true,
                                        {300, 500},
                                        {0, 20, 0, 10},
                                        0,
                                        Alignment::LowerRight,
                                        false,
                                        false,
                                        false,
                                        {{100, 100}, {50, 50}},
                                        {{30, -190, 100, 100}, {80, -240, 50, 50}}},
                             LayoutCase{"ColumnReversed",
                                        true,
                                        {300, 500},
                                        {},
                                        0,
                                        Alignment::UpperCenter,
                                        false,
                                        false,
                                        true,
                                        {{100, 100}, {100, 50}},
                                        {{-50, 100, 100, 100}, {-50, 200, 100, 50}}},
                             LayoutCase{"RowCentred",
                                        false,
                                        {400, 100},
                                        {},
                                        10,
                                        Alignment::MiddleCenter,
                                        false,
                                        false,
                                        false,
                                        {{50, 20}, {60, 40}},
                                        {{-60, -10, 50, 20}, {0, -20, 60, 40}}},
                             LayoutCase{"RowExpandedBothWays",
                                        false,
                                        {300, 100},
                                        {10, 10, 0, 0},
                                        10,
                                        Alignment::UpperLeft,
                                        true,
                                        true,
                                        false,
                                        {{50, 20}, {50, 20}},
                                        {{-140, -50, 135, 100}, {5, -50, 135, 100}}},
                             LayoutCase{"RowFromTheRightOverflowing",
                                        false,
                                        {100, 100},
                                        {},
                                        0,
                                        Alignment::UpperRight,
                                        false,
                                        false,
                                        false,
                                        {{80, 10}, {80, 10}},
                                        {{-110, 40, 80, 10}, {-30, 40, 80, 10}}}),
                         [](const ::testing::TestParamInfo<LayoutCase>& p) { return std::string(p.param.name); });

class LayoutGroupTest : public UiFixture {
protected:
    // A column 600 wide whose top edge, its pivot, is pinned 100 below the top of the screen: in its
    // own space the top edge is at y = 0.
    VerticalLayoutGroup* Column(RectTransform*& rt)
    {
        // Anchors and pivot all sit at the middle of the top edge, so a change of height grows the
        // column downwards and y values of its children count down from 0.
        rt = Element("column", {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -100}, {600, 400}});
        auto* column = rt->gameObject().AddComponent<VerticalLayoutGroup>();
        column->spacing = 10;
        // Only top and bottom are padded: the first child's top edge is at y -20, and left-aligned
        // children start at x -300, half of the 600 width.
        column->padding = {0, 0, 20, 20};
        return column;
    }
};

TEST_F(LayoutGroupTest, ForcedRebuildPlacesNewChildrenAtOnce)
{
    RectTransform* content = nullptr;
    Column(content);
    // Lays out the empty column first, so the icons are added to a group that has already had its
    // pass.
    Step();
    std::vector<RectTransform*> icons;
    for (int i = 0; i < 3; ++i)
        icons.push_back(Element("icon" + std::to_string(i), {.sizeDelta = {100, 100}}, &content->transform()));
    // Creating a child does not place it: the icon still reads the default position it was created
    // with, which shows that the rebuild below does the work.
    EXPECT_TRUE(VecNear(icons[2]->anchoredPosition(), {0, 0})) << "not laid out before a rebuild";

    LayoutRebuilder::ForceRebuild(*content);
    // Local positions (what code that scrolls to a child reads) are right straight away.
    for (int i = 0; i < 3; ++i) {
        const Vec3 local = icons[static_cast<size_t>(i)]->transform().localPosition();
        // A local position is the icon's centre, not its corner: 20 of padding plus half of 100
        // gives -70, and each further icon is 100 + 10 lower, so -180 and -290. Across, -300 + 50
        // = -250.
        EXPECT_NEAR(local.y, -20 - 50 - 110.0f * static_cast<float>(i), 1e-3f) << "icon " << i;
        EXPECT_NEAR(local.x, -250, 1e-3f);
    }
}

TEST_F(LayoutGroupTest, NewAndRemovedChildrenAreLaidOutAtTheNextFrame)
{
    RectTransform* content = nullptr;
    Column(content);
    RectTransform* a = Element("a", {.sizeDelta = {100, 100}}, &content->transform());
    Step();
    RectTransform* b = Element("b", {.sizeDelta = {100, 100}}, &content->transform());
    Step();
    // Second in the column: the padding, a's height, the spacing and b's own height add up to a
    // lower edge at -230.
    EXPECT_TRUE(RectNear(b->GetRect(), {-300, -20 - 100 - 10 - 100, 100, 100}));

    a->gameObject().SetActive(false);
    Step();
    // With a inactive, neither its height nor the spacing after it counts, so b moves up into the
    // first slot with its lower edge at -120.
    EXPECT_TRUE(RectNear(b->GetRect(), {-300, -20 - 100, 100, 100}));
    a->gameObject().SetActive(true);
    engine.Destroy(&b->gameObject());
    // After b is destroyed and a shown again, a must be back in the top slot.
    Step(2);
    EXPECT_TRUE(RectNear(a->GetRect(), {-300, -20 - 100, 100, 100}));
}

TEST_F(LayoutGroupTest, ChildrenMovedByCodeStayUntilTheLayoutChangesOrIsMarkedDirty)
{
    RectTransform* content = nullptr;
    VerticalLayoutGroup* column = Column(content);
    RectTransform* a = Element("a", {.sizeDelta = {100, 100}}, &content->transform());
    Step();
    // The rect the group chose, {-300, -120, 100, 100}, kept to compare with after the move.
    const Rect placed = a->GetRect();
    a->transform().SetLocalPosition(a->transform().localPosition() + Vec3{0, 300, 0}); // a tween lifting it
    // Moving a child through its transform does not make the group lay out again, so the offset
    // survives several frames. Code that animates children relies on this.
    Step(3);
    EXPECT_TRUE(RectNear(a->GetRect(), {placed.x, placed.y + 300, 100, 100}));
    // An explicit mark makes the next frame's pass run, and that pass overwrites the moved
    // position with the computed one.
    column->MarkDirty();
    Step();
    EXPECT_TRUE(RectNear(a->GetRect(), placed));
}

TEST_F(LayoutGroupTest, FittingTheGroupToItsChildrenKeepsItsPivotInPlace)
{
    RectTransform* content = nullptr;
    VerticalLayoutGroup* column = Column(content);
    column->fitHeight = true;
    for (int i = 0; i < 5; ++i) Element("row" + std::to_string(i), {.sizeDelta = {100, 80}}, &content->transform());
    LayoutRebuilder::ForceRebuild(*content);
    // Top padding, five rows, four gaps and bottom padding make 480, replacing the 400 the column
    // was created with.
    EXPECT_NEAR(content->size().y, 20 + 5 * 80 + 4 * 10 + 20, 1e-3f);
    const Rect onScreen = content->ScreenRect();
    // The top edge is the pivot, so it stays at 1820 while the extra 80 goes below it.
    EXPECT_NEAR(onScreen.yMax(), 1920 - 100, 1e-3f);
    EXPECT_NEAR(onScreen.height, 480, 1e-3f);
}

TEST_F(LayoutGroupTest, ForcedRebuildMeasuresInnerGroupsBeforeTheGroupsHoldingThem)
{
    RectTransform* content = nullptr;
    VerticalLayoutGroup* column = Column(content);
    column->fitHeight = true;
    std::vector<RectTransform*> rows;
    for (int r = 0; r < 2; ++r) {
        // The 10 x 10 size is deliberately wrong for the cells: an outer group measuring before
        // its rows had fitted would come out 20 + 10 + 10 + 10 + 20 = 70 tall instead of 130.
        RectTransform* row = Element("row" + std::to_string(r), {.sizeDelta = {10, 10}}, &content->transform());
        auto* h = row->gameObject().AddComponent<HorizontalLayoutGroup>();
        h->fitWidth = h->fitHeight = true;
        h->spacing = 5;
        const float tall = r == 0 ? 30.0f : 50.0f;
        for (int i = 0; i < 3; ++i) Element("cell", {.sizeDelta = {40, tall}}, &row->transform());
        rows.push_back(row);
    }
    LayoutRebuilder::ForceRebuild(*content);
    // Three cells of 40 with two gaps of 5 make 130 across; the height is that of the row's cells.
    EXPECT_TRUE(VecNear(rows[0]->size(), {130, 30}));
    EXPECT_TRUE(VecNear(rows[1]->size(), {130, 50}));
    EXPECT_NEAR(content->size().y, 20 + 30 + 10 + 50 + 20, 1e-3f);
    // Placement uses the fitted sizes too: the second row sits below a first row 30 tall, so its
    // lower edge is at -110.
    EXPECT_TRUE(RectNear(rows[1]->GetRect(), {-300, -20 - 30 - 10 - 50, 130, 50}));
}

} // namespace
} // namespace tf::uitest
