// The log keeps its newest lines, oldest first, within its capacity, whatever the capacity is set
// to along the way, and counts every line written so that a reader can follow it past the capacity.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/services/Log.h"

namespace tf {
namespace {

TEST(Log, KeepsTheNewestLinesInOrderWithinItsCapacity)
{
    struct Case {
        size_t capacity;
        int lines;
    };
    const Case cases[] = {{1, 5}, {3, 2}, {3, 3}, {3, 4}, {4, 17}, {10, 1000}};
    for (const Case& c : cases) {
        Log log;
        log.capacity = c.capacity;
        for (int i = 0; i < c.lines; ++i) {
            log.Info(std::to_string(i));
            const size_t expected = std::min<size_t>(static_cast<size_t>(i) + 1, c.capacity);
            ASSERT_EQ(log.lines().size(), expected) << "capacity " << c.capacity << ", line " << i;
            ASSERT_EQ(log.lines().front().text, std::to_string(i + 1 - static_cast<int>(expected)));
            ASSERT_EQ(log.lines().back().text, std::to_string(i));
            // A reader following the log by count finds the first kept line's number.
            ASSERT_EQ(log.written(), static_cast<std::uint64_t>(i) + 1);
            ASSERT_EQ(log.lines().front().text, std::to_string(log.written() - log.lines().size()));
        }
        EXPECT_EQ(log.Count(std::to_string(c.lines - 1)), 1);
        EXPECT_FALSE(c.lines > static_cast<int>(c.capacity) && log.Contains("0")) << "the oldest line went";
    }
}

TEST(Log, ALowerCapacityTakesEffectAtTheNextLineAndClearEmpties)
{
    Log log;
    for (int i = 0; i < 50; ++i) log.Error(std::to_string(i));
    log.capacity = 5;
    log.Info("last");
    ASSERT_EQ(log.lines().size(), 5u);
    EXPECT_EQ(log.lines().front().text, "46");
    EXPECT_EQ(log.lines().back().level, LogLevel::Info);
    log.Clear();
    EXPECT_TRUE(log.lines().empty());
    log.Info("again");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.written(), 52u) << "clearing forgets lines, not how many were written";
}

} // namespace
} // namespace tf
