// The canvas lays out only what was marked: a change to a rect, a group's children or settings, or
// the screen is laid out by the next frame's pass on its own (positions are read from the raw
// transforms, which no query has brought in step), and a still interface does no work at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/core/Transform.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIElement.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace tf::uitest {
namespace {

// A column 300 by 600 (top edge at y 300 in its own space), children 100 by 50, 10 apart, from
// the top left: child i stands at y 275 - 60 i.
class LayoutMarks : public UiFixture {
protected:
    LayoutMarks()
    {
        group = Element("group", {.sizeDelta = {300, 600}});
        layout = group->gameObject().AddComponent<VerticalLayoutGroup>();
        layout->spacing = 10;
        for (int i = 0; i < 3; ++i)
            kids.push_back(Element("kid" + std::to_string(i), {.sizeDelta = {100, 50}}, &group->transform()));
        Step(2);
    }

    // Where the last pass left the element, without bringing it in step.
    static float RawY(const RectTransform* rt) { return rt->transform().localPosition().y; }

    RectTransform* group = nullptr;
    LayoutGroup* layout = nullptr;
    std::vector<RectTransform*> kids;
};

TEST_F(LayoutMarks, AStillInterfaceIsNeitherLaidOutNorBroughtInStep)
{
    ASSERT_FLOAT_EQ(RawY(kids[2]), 155);
    const std::uint64_t rebuilds = layout->rebuildCount();
    const std::uint64_t synced = LayoutRebuilder::SyncCount();
    Step(30);
    EXPECT_EQ(layout->rebuildCount(), rebuilds);
    EXPECT_EQ(LayoutRebuilder::SyncCount(), synced);
    EXPECT_EQ(LayoutRebuilder::PendingCount(), 0u);
}

struct MarkCase {
    const char* name;
    // Changes the tree; returns the element to look at.
    std::function<RectTransform*(LayoutMarks&, Engine&, std::vector<RectTransform*>&, LayoutGroup&, RectTransform&)>
        change;
    float y; // its place after the next frame
};

class LayoutMarkCases : public LayoutMarks, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(LayoutMarkCases, TheNextFrameLaysOutWhatTheChangeAffects)
{
    const MarkCase& c = GetParam();
    RectTransform* watched = c.change(*this, engine, kids, *layout, *group);
    const std::uint64_t rebuilds = layout->rebuildCount();
    Step();
    EXPECT_FLOAT_EQ(RawY(watched), c.y);
    EXPECT_GE(layout->rebuildCount(), rebuilds + 1) << "the group laid out";
    // And then nothing is left to do.
    const std::uint64_t after = layout->rebuildCount();
    Step(3);
    EXPECT_EQ(layout->rebuildCount(), after);
    EXPECT_EQ(LayoutRebuilder::PendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutMarkCases,
    ::testing::Values(
        MarkCase{"AChildResized",
                 [](LayoutMarks&, Engine&, std::vector<RectTransform*>& k, LayoutGroup&, RectTransform&) {
                     k[0]->sizeDelta = {100, 150};
                     return k[2];
                 },
                 55},
        MarkCase{"AChildHidden",
                 [](LayoutMarks&, Engine&, std::vector<RectTransform*>& k, LayoutGroup&, RectTransform&) {
                     k[0]->gameObject().SetActive(false);
                     return k[2];
                 },
                 215},
        MarkCase{"AChildDestroyed",
                 [](LayoutMarks&, Engine& e, std::vector<RectTransform*>& k, LayoutGroup&, RectTransform&) {
                     e.Destroy(&k[0]->gameObject());
                     return k[2];
                 },
                 215},
        MarkCase{"AChildLeftOutOfLayout",
                 [](LayoutMarks&, Engine&, std::vector<RectTransform*>& k, LayoutGroup&, RectTransform&) {
                     k[1]->ignoreLayout = true;
                     return k[2];
                 },
                 215},
        MarkCase{"AChildMovedElsewhere",
                 [](LayoutMarks&, Engine&, std::vector<RectTransform*>& k, LayoutGroup&, RectTransform&) {
                     k[0]->transform().SetParent(nullptr);
                     return k[2];
                 },
                 215},
        MarkCase{"AChildAdded",
                 [](LayoutMarks&, Engine& e, std::vector<RectTransform*>&, LayoutGroup&, RectTransform& g) {
                     return CreateUIElement(e, "kid3", &g.transform(), {.size = {100, 50}});
                 },
                 95},
        MarkCase{"TheSpacingChanged",
                 [](LayoutMarks&, Engine&, std::vector<RectTransform*>& k, LayoutGroup& l, RectTransform&) {
                     l.spacing = 20;
                     return k[2];
                 },
                 135},
        MarkCase{"TheGroupResized",
                 [](LayoutMarks&, Engine&, std::vector<RectTransform*>& k, LayoutGroup&, RectTransform& g) {
                     g.sizeDelta = {300, 800};
                     return k[2];
                 },
                 255}),
    [](const ::testing::TestParamInfo<MarkCase>& p) { return std::string(p.param.name); });

TEST_F(LayoutMarks, AHiddenChildShownAgainTakesItsPlaceBack)
{
    kids[0]->gameObject().SetActive(false);
    Step();
    ASSERT_FLOAT_EQ(RawY(kids[2]), 215);
    kids[0]->gameObject().SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(RawY(kids[2]), 155);
    EXPECT_FLOAT_EQ(RawY(kids[0]), 275);
}

TEST_F(LayoutMarks, AGroupSizedToItsChildrenIsPlacedAgainByTheGroupHoldingIt)
{
    // The first child becomes a column of its own, as tall as what it holds.
    auto* inner = kids[0]->gameObject().AddComponent<VerticalLayoutGroup>();
    inner->fitHeight = true;
    RectTransform* tall = Element("tall", {.sizeDelta = {100, 150}}, &kids[0]->transform());
    Step();
    EXPECT_FLOAT_EQ(kids[0]->sizeDelta.y, 150);
    EXPECT_FLOAT_EQ(RawY(kids[2]), 55) << "the outer column made room in the same frame";
    tall->sizeDelta = {100, 250};
    Step();
    EXPECT_FLOAT_EQ(RawY(kids[2]), -45);
}

TEST_F(LayoutMarks, ARectAnchoredToACornerFollowsANewScreen)
{
    // Pinned 40 in from the canvas's top-left corner.
    RectTransform* corner = Element("corner", {{0, 1}, {0, 1}, {0, 1}, {40, -40}, {100, 100}});
    Step();
    ASSERT_FLOAT_EQ(corner->transform().localPosition().x, -540 + 40);
    engine.input().SetScreenSize(1080, 2400); // a taller phone: the canvas is taller in its units too
    Step();
    EXPECT_FLOAT_EQ(corner->transform().localPosition().x, -540 + 40);
    EXPECT_FLOAT_EQ(corner->transform().localPosition().y, 1200 - 40);
}

TEST_F(LayoutMarks, ARectMovedByOtherCodeKeepsItsPlaceAsItsAnchoredPosition)
{
    RectTransform* free = Element("free", {.position = {0, 0}, .sizeDelta = {10, 10}});
    Step();
    free->transform().SetLocalPosition({120, -30, 0}); // a tween, say
    Step();
    EXPECT_TRUE(VecNear(free->anchoredPosition(), {120, -30}));
    free->anchorMin = free->anchorMax = {1, 0.5f}; // now measured from the right edge
    Step();
    EXPECT_FLOAT_EQ(free->transform().localPosition().x, 540 + 120);
}

TEST_F(LayoutMarks, ALabelsTextIsDrawnAgainButLaysNothingOut)
{
    auto* label = kids[1]->gameObject().AddComponent<Text>("3");
    Step();
    const std::uint64_t rebuilds = layout->rebuildCount();
    const std::uint64_t synced = LayoutRebuilder::SyncCount();
    const std::uint64_t changes = Transform::changeCount();
    label->SetText("4");
    EXPECT_NE(Transform::changeCount(), changes) << "the screen is told";
    Step(3);
    EXPECT_EQ(layout->rebuildCount(), rebuilds);
    EXPECT_EQ(LayoutRebuilder::SyncCount(), synced);
}

} // namespace
} // namespace tf::uitest
