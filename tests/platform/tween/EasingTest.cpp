/*
 * Checks the easing curves purely through Evaluate: exact end points, known values at single
 * points, Default against OutQuad, and the range and direction of each curve in a fine sweep. kAll
 * feeds the end-point and sweep tests, so an ease left out of it gets neither check.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/tween/Easing.h"

namespace {

using tf::Ease;
using tf::Evaluate;

const Ease kAll[] = {Ease::Default, Ease::Linear,  Ease::OutBack,   Ease::InBack,   Ease::InOutBack, Ease::OutQuart,
                     Ease::InQuad,  Ease::OutQuad, Ease::InOutQuad, Ease::OutCubic, Ease::InOutSine};

TEST(Easing, EndpointsAreExactAndInputIsClamped)
{
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        // Compared without tolerance, because a tween that ends at t = 1 must not be left a
        // rounding step short.
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 3.0f), 1.0f);
    }
}

TEST(Easing, KnownValues)
{
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The polynomial rows can be worked by hand: OutQuart at 0.5 is 1 - 0.5^4 = 0.9375, and
    // InOutQuad at 0.25 is 2 * 0.25^2 = 0.125.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::Default, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutSine, 0.25f, 0.1464466f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::InOutBack, 0.75f, 1.0996818f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << "t = " << c.t;
    }
}

TEST(Easing, DefaultPlaysAsOutQuad)
{
    for (int i = 0; i <= 100; ++i) {
        const float t = static_cast<float>(i) / 100;
        EXPECT_EQ(Evaluate(Ease::Default, t), Evaluate(Ease::OutQuad, t));
    }
}

// Back curves leave the 0..1 band by the usual ~10 %; the others stay inside it and never turn back.
TEST(Easing, OnlyBackCurvesOvershoot)
{
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        // Starting at 0 and 1 means a curve that stays in the band reports exactly those limits.
        float lo = 0, hi = 1, prev = 0;
        bool monotonic = true;
        for (int i = 0; i <= 1000; ++i) {
            const float v = Evaluate(e, static_cast<float>(i) / 1000);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            // The small allowance keeps float rounding between neighbouring samples from counting
            // as a turn back.
            monotonic = monotonic && v >= prev - 1e-6f;
            prev = v;
        }
        const bool backIn = e == Ease::InBack || e == Ease::InOutBack;
        const bool backOut = e == Ease::OutBack || e == Ease::InOutBack;
        EXPECT_NEAR(lo, backIn ? (e == Ease::InBack ? -0.1002f : -0.0998f) : 0.0f, 1e-3f);
        EXPECT_NEAR(hi, backOut ? (e == Ease::OutBack ? 1.1002f : 1.0998f) : 1.0f, 1e-3f);
        EXPECT_EQ(monotonic, !backIn && !backOut);
    }
}

} // namespace
