/*
 * Sends pointer presses, moves and releases through the engine's input and checks which button
 * hears of them, as short words collected in one log. Input given directly to the engine reaches
 * the buttons at the next step, so most tests build the elements, step once to settle the layout,
 * and then tap. A press goes to the topmost element that accepts the pointer; the button found
 * there keeps the press until the release, and clicks only if the release is over it too. The
 * later tests cover what changes that choice: sibling and canvas order, images, labels, hidden
 * elements and alpha groups.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/AlphaGroup.h"
#include "platform/ui/Text.h"

namespace tf::uitest {
namespace {

constexpr Vec2 kCentre{540, 960}; // the middle of the test button
constexpr Vec2 kAway{100, 100};

class ButtonTest : public UiFixture {
protected:
    // Records every event of a button as a short word, in order.
    void Watch(Button* b, const std::string& tag = "")
    {
        // The tag is copied into the listeners, so several buttons can write to the same log and
        // still be told apart.
        b->onPointerDown.AddListener([this, tag] { log.push_back(tag + "down"); });
        b->onPointerUp.AddListener([this, tag] { log.push_back(tag + "up"); });
        b->onClick.AddListener([this, tag] { log.push_back(tag + "click"); });
    }
    int Clicks(const std::string& tag = "") const
    {
        int n = 0;
        // Compares the whole word, so an empty tag counts plain "click" entries only and leaves
        // out "first-click".
        for (const auto& e : log) n += e == tag + "click";
        return n;
    }
    std::vector<std::string> log;
};

// One gesture and the number of clicks it must give. Positions are screen pixels; the button under
// test spans x 440..640 and y 910..1010.
struct ClickCase {
    const char* name;
    Vec2 pressAt;
    Vec2 releaseAt;
    bool interactable;
    bool sameFrame; // press and release between the same two frames
    int clicks;
};

class ButtonClick : public ButtonTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClick, ClicksOnlyWhenPressedAndReleasedOverAnInteractableButton)
{
    const ClickCase& c = GetParam();
    Button* b = MakeButton("b", kCentre);
    b->interactable = c.interactable;
    Watch(b);
    Step();
    if (c.sameFrame) {
        // Both go straight to the input with no step in between, so the press must not be lost
        // although the pointer is already up when the next frame runs. The click has to have
        // arrived after two steps; the test leaves open in which one.
        engine.input().Press(c.pressAt);
        engine.input().Release(c.releaseAt);
        Step(2);
    } else {
        Press(c.pressAt);
        MoveTo(c.releaseAt);
        Release(c.releaseAt);
    }
    EXPECT_EQ(Clicks(), c.clicks);
}

// The slide from (450, 920) to (620, 1000) stays inside the button and still clicks, so movement
// alone does not cancel a press. At x = 640.5 the pointer is half a pixel beyond the right edge,
// 540 + 100.
INSTANTIATE_TEST_SUITE_P(Gestures, ButtonClick,
                         ::testing::Values(ClickCase{"TapOver", kCentre, kCentre, true, false, 1},
                                           ClickCase{"TapWithinOneHostFrame", kCentre, kCentre, true, true, 1},
                                           ClickCase{"SlideWithinTheButton", {450, 920}, {620, 1000}, true, false, 1},
                                           ClickCase{"PressOverReleaseAway", kCentre, kAway, true, false, 0},
                                           ClickCase{"PressAwayReleaseOver", kAway, kCentre, true, false, 0},
                                           ClickCase{"NotInteractable", kCentre, kCentre, false, false, 0},
                                           ClickCase{
                                               "JustOutsideTheEdge", {640.5f, 960}, {640.5f, 960}, true, false, 0}),
                         [](const ::testing::TestParamInfo<ClickCase>& p) { return std::string(p.param.name); });

TEST_F(ButtonTest, PointerDownOnThePressFrameAndUpOnTheReleaseFrameEvenAwayFromTheButton)
{
    Button* b = MakeButton("b", kCentre);
    Watch(b);
    Step();
    // Pressed directly on the input, so that the log can be checked before a frame has run:
    // listeners are called during the step, not from inside the input call.
    engine.input().Press(kCentre);
    EXPECT_TRUE(log.empty());
    Step();
    EXPECT_EQ(log, std::vector<std::string>{"down"});
    EXPECT_EQ(events->pressedButton(), b);
    MoveTo(kAway);
    // Holding the pointer elsewhere for some frames neither repeats the press nor ends it; the
    // button stays the pressed one until the release.
    Step(3);
    EXPECT_EQ(log, std::vector<std::string>{"down"});
    Release(kAway);
    // The release is reported to the button that took the press, not to whatever lies under the
    // pointer. There is no "click", as the pointer had left the button.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(events->pressedButton(), nullptr);
}

TEST_F(ButtonTest, ANonInteractableButtonStillReportsPressAndReleaseButNeverClicks)
{
    // A press effect decides for itself whether to react; only the click is withheld.
    Button* b = MakeButton("b", kCentre);
    b->interactable = false;
    Watch(b);
    Step();
    Tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
}

TEST_F(ButtonTest, TheTopMostButtonGetsThePress)
{
    Button* first = MakeButton("first", kCentre);
    // Spans x 490..690, so it shares 490..640 with the first button and leaves the strip from 440
    // to 490 uncovered.
    Button* second = MakeButton("second", kCentre + Vec2{50, 0}); // later sibling, overlapping
    // Placed from the first button's lower-left corner: spans x 440..480, y 910..950 on screen.
    Button* child = MakeButton("child", {20, 20}, {40, 40}, &first->transform());
    Watch(first, "first-");
    Watch(second, "second-");
    Watch(child, "child-");
    Step();

    Tap(kCentre); // covered by both: the later sibling is on top
    EXPECT_EQ(Clicks("second-"), 1);
    Tap({460, 930}); // only under the first button and its child: the child is on top
    EXPECT_EQ(Clicks("child-"), 1);
    // Left of the second button, which starts at x = 490, and above the child, which ends at y =
    // 950.
    Tap({480, 990}); // only the first button
    EXPECT_EQ(Clicks("first-"), 1);
    // Three taps with three events each: no tap was also reported to a button underneath.
    EXPECT_EQ(log.size(), 9u);
}

TEST_F(ButtonTest, ACanvasOfHigherSortOrderIsOnTopWhateverTheCreationOrder)
{
    Canvas* popup = engine.CreateObject("Popup")->AddComponent<Canvas>();
    // Has to outrank the order of creation, since the button on the other canvas is made last and
    // covers the same spot.
    popup->sortOrder = 10;
    Button* onPopup = MakeButton("onPopup", kCentre, {200, 100}, &popup->transform());
    Button* onHud = MakeButton("onHud", kCentre); // made later, on the lower canvas
    Watch(onPopup, "popup-");
    Watch(onHud, "hud-");
    Step();
    Tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"popup-down", "popup-up", "popup-click"}));
}

TEST_F(ButtonTest, AnImageOnTopBlocksTheButtonUnlessItLetsThePointerThrough)
{
    Button* b = MakeButton("b", kCentre);
    Watch(b);
    RectTransform* backdrop = Element("backdrop", kFullScreen);
    Image* dim = backdrop->gameObject().AddComponent<Image>();
    // Partly transparent is still solid to the pointer; only the full fade further down lets it
    // through.
    dim->color = Color::Black().WithAlpha(0.8f);
    Step();

    Tap(kCentre);
    EXPECT_TRUE(log.empty());
    // Asked without a step in between: the answer follows the pointer's current position, not that
    // of the last frame.
    engine.input().MoveTo(kCentre);
    EXPECT_TRUE(events->PointerOverUI());
    EXPECT_EQ(events->Raycast(kCentre).object, &backdrop->gameObject());
    // The hit is the image itself, which belongs to no button. The search ends there instead of
    // going on to the button below.
    EXPECT_EQ(events->Raycast(kCentre).button, nullptr);

    dim->raycastTarget = false;
    Tap(kCentre);
    EXPECT_EQ(Clicks(), 1);

    dim->raycastTarget = true;
    // `raycastTarget` is on again, so the alpha of zero alone must let the tap reach the button.
    dim->SetAlpha(0); // faded out completely: nothing there to press
    Tap(kCentre);
    EXPECT_EQ(Clicks(), 2);
}

TEST_F(ButtonTest, APressOverNoElementFallsThrough)
{
    Button* b = MakeButton("b", kCentre);
    Watch(b);
    RectTransform* label = Element("label", {.position = {0, -300}, .sizeDelta = {400, 80}});
    label->gameObject().AddComponent<Text>("Level 3"); // labels let the pointer through by default
    Step();

    // The middle of the label: it sits 300 below the centre, at y = 960 - 300 = 660, well clear of
    // the button, whose lower edge is at 910.
    engine.input().Press({540, 660});
    EXPECT_FALSE(events->PointerOverUI());
    Step();
    EXPECT_EQ(events->pressedButton(), nullptr);
    Release({540, 660});
    EXPECT_TRUE(log.empty());

    engine.input().MoveTo(kCentre);
    EXPECT_TRUE(events->PointerOverUI());
}

TEST_F(ButtonTest, HiddenOrInactiveElementsAreNotHit)
{
    Button* b = MakeButton("b", kCentre);
    Watch(b);
    RectTransform* labelRt = Element("label", {.sizeDelta = {400, 400}});
    Text* label = labelRt->gameObject().AddComponent<Text>("Tap!");
    // Turned on by hand because a label ignores the pointer otherwise, and then this one could not
    // cover the button.
    label->raycastTarget = true;
    Step();

    Tap(kCentre);
    EXPECT_EQ(Clicks(), 0); // the label on top catches it
    label->Hide();
    Tap(kCentre);
    EXPECT_EQ(Clicks(), 1);

    b->gameObject().SetActive(false);
    Tap(kCentre);
    // Calling the click from code is no way round an inactive object: the count stays at 1.
    b->Click();
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(ButtonTest, ListenersCanBeRemovedAndClickCanBeCalledByCode)
{
    Button* b = MakeButton("b", kCentre);
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    b->onClick.AddListener([&] {
        ++clicks;
        b->onClick.RemoveAllListeners(); // removing during the call is safe
    });
    b->Click();
    // Both listeners ran in the first call, giving 2. The second call finds an empty list and
    // leaves the count alone.
    EXPECT_EQ(clicks, 2);
    b->Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(b->onClick.listenerCount(), 0u);
}

class AlphaGroupTest : public ButtonTest {};

TEST_F(AlphaGroupTest, AGroupThatIsNotInteractableBlocksClicksBelowIt)
{
    RectTransform* panel = Element("panel", kFullScreen);
    AlphaGroup* group = panel->gameObject().AddComponent<AlphaGroup>();
    // A plain element between the group and the button, so the group's setting has to be found
    // further up than the direct parent.
    RectTransform* inner = Element("inner", kFullScreen, &panel->transform());
    Button* b = MakeButton("b", kCentre, {200, 100}, &inner->transform());
    Watch(b);
    Step();

    group->interactable = false;
    // Withheld from code as well as from the pointer, because the button takes the groups above it
    // into account in both cases.
    b->Click();
    Tap(kCentre);
    EXPECT_EQ(Clicks(), 0);
    EXPECT_FALSE(b->IsInteractable());
    EXPECT_TRUE(events->PointerOverUI()) << "a group that is not interactable still catches the pointer";

    group->enabled = false; // a disabled group has no say
    b->Click();
    EXPECT_EQ(Clicks(), 1);

    group->enabled = true;
    group->interactable = true;
    Tap(kCentre);
    EXPECT_EQ(Clicks(), 2);
}

TEST_F(AlphaGroupTest, AGroupThatDoesNotBlockRaycastsLetsPressesThroughToWhatIsBelow)
{
    Button* below = MakeButton("below", kCentre);
    Watch(below, "below-");
    RectTransform* overlay = Element("overlay", kFullScreen);
    // Gives the group's own object something to hit. Without it, the overlay would catch the
    // pointer at its button only, and the test would not show that the setting covers the object
    // itself as well as its children.
    overlay->gameObject().AddComponent<Image>();
    Button* onOverlay = MakeButton("onOverlay", kCentre, {200, 100}, &overlay->transform());
    Watch(onOverlay, "overlay-");
    AlphaGroup* group = overlay->gameObject().AddComponent<AlphaGroup>();
    Step();

    Tap(kCentre);
    EXPECT_EQ(Clicks("overlay-"), 1);
    group->blocksRaycasts = false;
    Tap(kCentre);
    EXPECT_EQ(Clicks("below-"), 1);
    EXPECT_EQ(Clicks("overlay-"), 1);
}

TEST_F(AlphaGroupTest, EffectiveAlphaMultipliesDownTheTree)
{
    RectTransform* a = Element("a", kFullScreen);
    RectTransform* b = Element("b", kFullScreen, &a->transform());
    RectTransform* c = Element("c", kFullScreen, &b->transform());
    AlphaGroup* ga = a->gameObject().AddComponent<AlphaGroup>();
    AlphaGroup* gb = b->gameObject().AddComponent<AlphaGroup>();
    Fadable& fa = *ga;
    fa.SetAlpha(0.5f);
    gb->SetAlpha(0.4f);
    // `c` has no group of its own and takes the product of those above it: 0.5 * 0.4 = 0.2. For
    // `a` only its own 0.5 counts, as groups further down have no effect upwards.
    EXPECT_FLOAT_EQ(AlphaGroup::EffectiveAlpha(c->gameObject()), 0.2f);
    EXPECT_FLOAT_EQ(AlphaGroup::EffectiveAlpha(a->gameObject()), 0.5f);
    gb->enabled = false;
    // A disabled group counts as 1, which leaves the 0.5 from the top.
    EXPECT_FLOAT_EQ(AlphaGroup::EffectiveAlpha(c->gameObject()), 0.5f);
    // Values above 1 are cut to 1; otherwise one group could make up for the fading of another.
    fa.SetAlpha(1.7f);
    EXPECT_FLOAT_EQ(fa.alpha(), 1.0f);

    // A button in a group faded out completely is not there to press.
    Button* btn = MakeButton("btn", kCentre, {200, 100}, &c->transform());
    Watch(btn);
    Step();
    Tap(kCentre);
    // The group on `b` is still disabled and the one on `a` is at 1, so nothing fades the button
    // yet.
    EXPECT_EQ(Clicks(), 1);
    fa.SetAlpha(0);
    Tap(kCentre);
    EXPECT_EQ(Clicks(), 1);
}

} // namespace
} // namespace tf::uitest
