// A running engine with a canvas at the reference resolution (one canvas unit per pixel) and an
// event system, plus short ways to build elements and drive the pointer frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIEventSystem.h"

namespace tf {

// The printers sit in tf beside their types, so that argument-dependent lookup finds them from
// gtest and from the helpers below.
inline std::ostream& operator<<(std::ostream& os, const Rect& r)
{
    return os << "{x " << r.x << ", y " << r.y << ", w " << r.width << ", h " << r.height << "}";
}
inline std::ostream& operator<<(std::ostream& os, const Vec2& v) { return os << "(" << v.x << ", " << v.y << ")"; }

namespace uitest {

// 120 steps advance the engine by one second.
constexpr float kDt = 1.0f / 120;

// Each field may differ by up to eps, inclusive. A NaN makes its comparison false and so reports a
// failure.
inline ::testing::AssertionResult RectNear(const Rect& actual, const Rect& expected, float eps = 1e-2f)
{
    if (std::fabs(actual.x - expected.x) <= eps && std::fabs(actual.y - expected.y) <= eps &&
        std::fabs(actual.width - expected.width) <= eps && std::fabs(actual.height - expected.height) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected;
}

inline ::testing::AssertionResult VecNear(Vec2 actual, Vec2 expected, float eps = 1e-2f)
{
    if (std::fabs(actual.x - expected.x) <= eps && std::fabs(actual.y - expected.y) <= eps)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected;
}

// Callers fill this by position, so reordering the fields would silently change their layouts.
// Fields left out keep the centred 100 by 100 default.
struct Placement {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};
    // Added to the span between the anchors: the whole size when they coincide, and nothing extra
    // at zero, as in kFullScreen.
    Vec2 sizeDelta{100, 100};
};

// Stretched over the whole parent.
inline constexpr Placement kFullScreen{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}};

class UiFixture : public ::testing::Test {
protected:
    UiFixture()
    {
        // The constructor sets a size before the canvas exists; a test can replace it before its
        // first Step.
        engine.input().SetScreenSize(1080, 1920);
        canvas = engine.CreateObject("Canvas")->AddComponent<Canvas>();
        events = engine.CreateObject("EventSystem")->AddComponent<UIEventSystem>();
    }

    RectTransform* Element(const std::string& name, const Placement& p = {}, Transform* parent = nullptr)
    {
        GameObject* obj = engine.CreateObject(name, parent ? parent : &canvas->transform());
        auto* rt = obj->AddComponent<RectTransform>();
        rt->anchorMin = p.anchorMin;
        rt->anchorMax = p.anchorMax;
        rt->pivot = p.pivot;
        rt->sizeDelta = p.sizeDelta;
        rt->SetAnchoredPosition(p.position);
        return rt;
    }

    // A button whose rect is centred on a screen point (the canvas is at one unit per pixel).
    Button* MakeButton(const std::string& name, Vec2 screenCenter, Vec2 size = {200, 100}, Transform* parent = nullptr)
    {
        // Both anchors at (0, 0) measure from the parent's lower-left corner, so screenCenter is a
        // true screen point only directly under the canvas. There {540, 960} with the default size
        // spans x 440 to 640 and y 910 to 1010.
        RectTransform* rt = Element(name, {{0, 0}, {0, 0}, {0.5f, 0.5f}, screenCenter, size}, parent);
        return rt->gameObject().AddComponent<Button>();
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) engine.Step(kDt);
    }
    void Press(Vec2 at)
    {
        // The input is set before stepping, so the frame that follows runs with it.
        engine.input().Press(at);
        Step();
    }
    void MoveTo(Vec2 at)
    {
        engine.input().MoveTo(at);
        Step();
    }
    void Release(Vec2 at)
    {
        engine.input().Release(at);
        Step();
    }
    void Tap(Vec2 at)
    {
        // Press and release each run their own frame, so a tap takes two frames, or 1/60 s.
        Press(at);
        Release(at);
    }

    Engine engine;
    Canvas* canvas = nullptr;
    UIEventSystem* events = nullptr;
};

} // namespace uitest
} // namespace tf
