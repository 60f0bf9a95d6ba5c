/*
 * Checks observable ints and bools and a valueless signal, each keeping a list of listeners.
 * Setting a value notifies only when it differs from the current one, while every raise of a
 * signal notifies and counts. Reset returns the value or count to its start and empties the
 * listener list. Listeners may add, remove or raise from inside a call, and the later tests pin
 * down the resulting order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/GameSignal.h"
#include "platform/assets/SharedBool.h"
#include "platform/assets/SharedInt.h"

namespace tf {
namespace {

TEST(SharedInt, ListenersHearEachRealChangeWithTheNewValue)
{
    SharedInt coins("TotalCoins", 10);
    EXPECT_EQ(coins.name(), "TotalCoins");
    EXPECT_EQ(coins.Get(), 10);
    std::vector<int> heard;
    const ListenerId id = coins.AddListener([&](int v) { heard.push_back(v); });
    coins.Set(10); // no change
    coins.Set(25);
    coins.Set(-3);
    EXPECT_TRUE(coins.RemoveListener(id));
    // Removing an id a second time is harmless and reports false.
    EXPECT_FALSE(coins.RemoveListener(id));
    coins.Set(4);
    EXPECT_EQ(heard, (std::vector<int>{25, -3}));
    EXPECT_EQ(coins.Get(), 4);
}

TEST(SharedBool, ListenersHearEachRealChange)
{
    SharedBool done("OnboardingStatus");
    EXPECT_FALSE(done.Get());
    std::vector<bool> heard;
    done.AddListener([&](bool v) { heard.push_back(v); });
    done.Set(false);
    done.Set(true);
    done.Set(true);
    done.Set(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(SharedInt, ResetRestoresTheInitialValueAndDropsListeners)
{
    SharedInt level("LevelNo", 1);
    int calls = 0;
    level.AddListener([&](int) { ++calls; });
    level.Set(5);
    level.Reset();
    EXPECT_EQ(level.Get(), 1);
    EXPECT_EQ(level.listenerCount(), 0u);
    level.Set(2);
    // Only Set(5) is counted: Reset moves the value from 5 to 1 without a call, and Set(2) finds
    // no listener.
    EXPECT_EQ(calls, 1);
}

TEST(GameSignal, RaiseCallsListenersInOrderAndCounts)
{
    GameSignal shoot("ShootShape");
    std::string order;
    shoot.AddListener([&] { order += 'a'; });
    const ListenerId b = shoot.AddListener([&] { order += 'b'; });
    shoot.AddListener([&] { order += 'c'; });
    shoot.Raise();
    shoot.RemoveListener(b);
    shoot.Raise();
    EXPECT_EQ(order, "abcac");
    EXPECT_EQ(shoot.raiseCount(), 2);
    shoot.Reset();
    EXPECT_EQ(shoot.raiseCount(), 0);
    EXPECT_EQ(shoot.listenerCount(), 0u);
}

// Listeners commonly unsubscribe themselves or others from inside a call.
TEST(GameSignal, ListenersMayChangeTheListDuringARaise)
{
    GameSignal merge("MergeComplete");
    std::string order;
    // The lambdas capture these ids by reference because each id is known only after AddListener
    // returns; they are read later, during a raise.
    ListenerId self = 0, later = 0;
    self = merge.AddListener([&] {
        order += 's';
        merge.RemoveListener(self);
    });
    merge.AddListener([&] {
        order += 'r';
        merge.RemoveListener(later);              // not reached yet: skipped this raise
        merge.AddListener([&] { order += 'n'; }); // waits for the next raise
    });
    later = merge.AddListener([&] { order += 'l'; });
    merge.Raise();
    EXPECT_EQ(order, "sr");
    order.clear();
    merge.Raise();
    EXPECT_EQ(order, "rn");
    // The second raise runs "r" and the first "n", and adds another "n" that waits its turn. One
    // "r" and two "n" listeners remain.
    EXPECT_EQ(merge.listenerCount(), 3u);
}

TEST(GameSignal, RaiseFromInsideAListenerNests)
{
    GameSignal s("Nested");
    int depth = 0, calls = 0;
    s.AddListener([&] {
        ++calls;
        // The outer call sees depth 0 and raises again; the inner call sees 1 and stops, so the
        // recursion ends after two calls.
        if (depth++ == 0) s.Raise();
    });
    s.Raise();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(s.raiseCount(), 2);
}

} // namespace
} // namespace tf
