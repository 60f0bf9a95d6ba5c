// The tween service's callbacks are kept inline: a target of every size is called, moved and
// destroyed exactly once, and an empty callback given in stays empty.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "platform/tween/Callback.h"

namespace tf {
namespace {

// Counts the live copies of a target and what calling it read.
struct Counted {
    Counted(int& live, int& sum) : live(&live), sum(&sum) { ++*this->live; }
    Counted(Counted&& o) noexcept : live(o.live), sum(o.sum), padding(o.padding) { ++*live; }
    Counted(const Counted& o) : live(o.live), sum(o.sum), padding(o.padding) { ++*live; }
    ~Counted() { --*live; }
    int* live;
    int* sum;
    std::array<char, 8> padding{};
};

template <std::size_t Extra>
struct Sized : Counted {
    using Counted::Counted;
    std::array<char, Extra> more{};
    void operator()() const { *sum += static_cast<int>(sizeof(*this)); }
};

template <class Target>
void CalledMovedAndDestroyedOnce()
{
    int live = 0, sum = 0;
    {
        Callback<void()> a(Target(live, sum));
        EXPECT_EQ(live, 1);
        ASSERT_TRUE(a);
        a();
        EXPECT_EQ(sum, static_cast<int>(sizeof(Target)));
        Callback<void()> b(std::move(a));
        EXPECT_FALSE(a);
        EXPECT_EQ(live, 1);
        b();
        Callback<void()> c;
        c = std::move(b);
        EXPECT_EQ(live, 1);
        c();
        EXPECT_EQ(sum, 3 * static_cast<int>(sizeof(Target)));
        c = nullptr;
        EXPECT_FALSE(c);
        EXPECT_EQ(live, 0);
        c = Callback<void()>(Target(live, sum));
        EXPECT_EQ(live, 1);
    }
    EXPECT_EQ(live, 0);
}

TEST(Callback, TargetsSmallAndLargeAreCalledMovedAndDestroyedOnce)
{
    CalledMovedAndDestroyedOnce<Sized<1>>();                         // inline
    CalledMovedAndDestroyedOnce<Sized<Callback<void()>::kInline>>(); // too large: on the heap
}

TEST(Callback, EmptyTargetsLeaveItEmptyAndOwnedCapturesGoWithIt)
{
    EXPECT_FALSE(Callback<void()>(std::function<void()>()));
    EXPECT_FALSE(Callback<void()>(static_cast<void (*)()>(nullptr)));
    EXPECT_FALSE(Callback<void()>(nullptr));
    EXPECT_TRUE(Callback<void()>([] {}));

    // What a landing captures (a shared group, another callback) lives as long as the callback.
    auto group = std::make_shared<int>(7);
    int called = 0;
    {
        std::function<void()> inner = [&called] { ++called; };
        Callback<void()> landing([group, inner] { inner(); });
        EXPECT_EQ(group.use_count(), 2);
        landing();
    }
    EXPECT_EQ(called, 1);
    EXPECT_EQ(group.use_count(), 1);

    Callback<int(int)> twice([](int v) { return 2 * v; });
    EXPECT_EQ(twice(21), 42);
}

} // namespace
} // namespace tf
