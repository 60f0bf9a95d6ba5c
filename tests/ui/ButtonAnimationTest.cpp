// The press effect: a button shrinks to Size_Down over _Duration while pressed and springs back to
// full size over _Duration when let go, and stays put while it is not interactable.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/hosts/headless/HeadlessHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"
#include "ui/ButtonAnimation.h"

namespace tenfold {
namespace {

constexpr float kDt = 1.0f / 120.0f;

class ButtonAnimationTest : public ::testing::Test {
protected:
    ButtonAnimationTest()
    {
        tf::Engine& e = host.engine();
        e.BeginConstruction();
        e.CreateObject("EventSystem")->AddComponent<tf::UIEventSystem>();
        tf::GameObject* canvas = e.CreateObject("Canvas");
        canvas->AddComponent<tf::Canvas>();
        tf::GameObject* obj = e.CreateObject("Button", &canvas->transform());
        obj->AddComponent<tf::RectTransform>()->sizeDelta = {400, 200};
        obj->AddComponent<tf::Image>("button");
        button = obj->AddComponent<tf::Button>();
        effect = obj->AddComponent<ButtonAnimation>();
        e.EndConstruction();
        host.Step();
    }

    float Scale() const { return button->transform().localScale().x; }
    tf::Vec2 Centre() const { return button->gameObject().GetComponent<tf::RectTransform>()->ScreenPosition(); }
    // Frames of the fixed frame time: 18 make the 0.15 s of a tween.
    void Frames(int n) { host.StepFrames(n); }

    tf::HeadlessHost host{kDt};
    tf::Button* button = nullptr;
    ButtonAnimation* effect = nullptr;
};

TEST_F(ButtonAnimationTest, APressShrinksTheButtonAndTheReleaseSpringsItBack)
{
    // Pressed through the interface, as a finger would.
    host.PointerPress(Centre());
    struct Point {
        int frames; // since the last point
        float scale;
    };
    const Point down[] = {{1, 1 - 0.15f / 18}, {8, 0.925f}, {9, 0.85f}, {30, 0.85f}};
    for (const Point& p : down) {
        Frames(p.frames);
        EXPECT_NEAR(Scale(), p.scale, 1e-4f);
    }
    EXPECT_TRUE(tf::NearlyEqual(button->transform().localScale(), {0.85f, 0.85f, 0.85f}));

    host.PointerRelease(Centre());
    const Point up[] = {{1, 0.85f + 0.15f / 18}, {8, 0.925f}, {9, 1}, {30, 1}};
    for (const Point& p : up) {
        Frames(p.frames);
        EXPECT_NEAR(Scale(), p.scale, 1e-4f);
    }
}

TEST_F(ButtonAnimationTest, ALetGoBeforeTheShrinkEndsSpringsBackFromWhereItWas)
{
    button->PointerDown();
    Frames(6); // a third of the way down
    const float at = Scale();
    ASSERT_NEAR(at, 0.95f, 1e-4f);
    button->PointerUp();
    Frames(9);
    EXPECT_NEAR(Scale(), at + (1 - at) * 0.5f, 1e-4f) << "one tween drives the scale, from where it was";
    Frames(9);
    EXPECT_NEAR(Scale(), 1, 1e-6f);
    Frames(20);
    EXPECT_NEAR(Scale(), 1, 1e-6f) << "the shrink does not finish later";
}

TEST_F(ButtonAnimationTest, TheSettingsShapeTheEffect)
{
    effect->Size_Down = 0.5f;
    effect->_Duration = 0.25f;
    effect->EaseType_Down = tf::Ease::OutQuart;
    button->PointerDown();
    Frames(15); // half the time: out-quart has covered 1 - 0.5^4 of the way
    EXPECT_NEAR(Scale(), 1 - 0.5f * (1 - 0.0625f), 1e-4f);
    Frames(15);
    EXPECT_NEAR(Scale(), 0.5f, 1e-6f);
}

TEST_F(ButtonAnimationTest, AButtonThatIsNotInteractableDoesNotMove)
{
    button->interactable = false;
    host.PointerPress(Centre());
    Frames(20);
    EXPECT_EQ(Scale(), 1);
    host.PointerRelease(Centre());
    Frames(20);
    EXPECT_EQ(Scale(), 1);
}

TEST_F(ButtonAnimationTest, AButtonThatStopsBeingInteractableWhileHeldStaysDownOnRelease)
{
    button->PointerDown();
    Frames(20);
    button->interactable = false;
    button->PointerUp();
    Frames(20);
    EXPECT_NEAR(Scale(), 0.85f, 1e-6f);
}

TEST_F(ButtonAnimationTest, WhilePlayIsPausedAPressShowsAtOnce)
{
    // The settings' buttons are pressed with play paused, when no tween runs.
    host.engine().SetPlayPaused(true);
    host.PointerPress(Centre());
    Frames(1);
    EXPECT_NEAR(Scale(), 0.85f, 1e-6f);
    host.PointerRelease(Centre());
    Frames(1);
    EXPECT_NEAR(Scale(), 1.0f, 1e-6f);
    host.engine().SetPlayPaused(false);
    Frames(30);
    EXPECT_NEAR(Scale(), 1.0f, 1e-6f) << "nothing left to play out once play goes on";
}

} // namespace
} // namespace tenfold
