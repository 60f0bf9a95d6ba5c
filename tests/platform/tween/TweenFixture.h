// A running engine with frame stepping, shared by the tween tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Fadable.h"
#include "platform/tween/TweenEngine.h"

namespace tf::test {

// A component with an opacity, standing in for a UI alpha group.
struct FadingPanel : Component, Fadable {
    float a = 1.0f;
    float alpha() const override { return a; }
    void SetAlpha(float v) override { a = v; }
};

class TweenFixture : public ::testing::Test {
protected:
    // At 120 steps per second a duration of 0.25 s ends on frame 30 and one of 0.1 s on frame 12,
    // which is how the tests turn seconds into the frame numbers they expect.
    static constexpr float kDt = 1.0f / 120;

    Engine engine;
    // Bound to the engine above, so `engine` has to stay declared before it: members are
    // initialised in declaration order.
    TweenEngine& tweens = engine.tweens();
    std::vector<std::string> events; // callbacks record here, in the order they fire

    Transform& MakeObject(const char* name = "obj", Vec3 position = {}, Transform* parent = nullptr)
    {
        GameObject* obj = engine.CreateObject(name, parent);
        obj->transform().SetLocalPosition(position);
        return obj->transform();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    // A recorder callback: "name@frame".
    std::function<void()> Note(const std::string& name)
    {
        // The name is copied into the callback, but the frame number is read when the callback
        // fires, not when the note is made.
        return [this, name] { events.push_back(name + "@" + std::to_string(engine.frameCount())); };
    }
    int Count(const std::string& prefix) const
    {
        // The "@" is part of the match, so counting "a" takes "a@5" but not "a done@30".
        int n = 0;
        for (const auto& e : events)
            if (e.rfind(prefix + "@", 0) == 0) ++n;
        return n;
    }
};

inline ::testing::AssertionResult Exact(Vec3 a, Vec3 b)
{
    // No tolerance here: this is for values that a finished tween must land on, not merely
    // approach.
    if (a == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not exactly (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

inline ::testing::AssertionResult Near(Vec3 a, Vec3 b, float eps = 1e-4f)
{
    if (NearlyEqual(a, b, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

} // namespace tf::test
