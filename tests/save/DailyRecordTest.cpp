// The daily state in the save: each day's counted result, and the run of consecutive days with a
// counted try, across month and year ends, gaps and damaged values; and it all survives a restart.
#include <gtest/gtest.h>

#include <string>

#include "platform/services/FileSaveStore.h"
#include "platform/services/SaveStore.h"
#include "save/DailyRecord.h"
#include "support/TempFolder.h"

namespace tenfold {
namespace {

using tf::CalendarDay;

TEST(DailyRecordTest, AbsentKeysReadAsNotPlayedAndNoRun)
{
    tf::MemorySaveStore store;
    EXPECT_EQ(DailyRecord::Day(store, {2027, 1, 2}), DailyDay{});
    EXPECT_EQ(DailyRecord::Run(store, {2027, 1, 2}), 0);
    EXPECT_EQ(DailyRecord::BestRun(store), 0);
}

TEST(DailyRecordTest, TheRunCountsConsecutiveCalendarDaysAndBreaksOnAGap)
{
    tf::MemorySaveStore store;
    struct Step {
        CalendarDay day;
        bool won;
        int stars;
        int run; // the run on that day once counted
    };
    const Step steps[] = {
        {{2027, 12, 30}, true, 2, 1}, {{2027, 12, 31}, false, 0, 2}, // across the year's end
        {{2028, 1, 1}, true, 3, 3},   {{2028, 1, 3}, true, 1, 1},    // a day missed starts again
        {{2028, 2, 28}, true, 1, 1},  {{2028, 2, 29}, true, 2, 2},   // a leap day is a day
        {{2028, 3, 1}, false, 0, 3},
    };
    for (const Step& s : steps) {
        DailyRecord::Count(store, s.day, s.won, s.stars);
        EXPECT_EQ(DailyRecord::Run(store, s.day), s.run) << tf::FormatCalendarDay(s.day);
        EXPECT_EQ(DailyRecord::Day(store, s.day).result, s.won ? DailyResult::Won : DailyResult::Lost);
        EXPECT_EQ(DailyRecord::Day(store, s.day).stars, s.won ? s.stars : 0);
    }
    EXPECT_EQ(DailyRecord::BestRun(store), 3);
    // The run still stands the day after the last try, and is gone the day after that.
    EXPECT_EQ(DailyRecord::Run(store, {2028, 3, 2}), 3);
    EXPECT_EQ(DailyRecord::Run(store, {2028, 3, 3}), 0);
    EXPECT_EQ(DailyRecord::Day(store, {2028, 1, 2}), DailyDay{}) << "the missed day stays not played";
}

TEST(DailyRecordTest, TheSameTryDecidedAgainUpdatesTheDayWithoutLengtheningTheRun)
{
    tf::MemorySaveStore store;
    DailyRecord::Count(store, {2027, 5, 1}, true, 1);
    // Lost, then won after a second chance: one try, now won.
    DailyRecord::Count(store, {2027, 5, 2}, false, 0);
    DailyRecord::Count(store, {2027, 5, 2}, true, 2);
    EXPECT_EQ(DailyRecord::Day(store, {2027, 5, 2}), (DailyDay{DailyResult::Won, 2}));
    EXPECT_EQ(DailyRecord::Run(store, {2027, 5, 2}), 2);
    // A day older than the last counted (resumed after midnight) keeps its result, not the run.
    DailyRecord::Count(store, {2027, 4, 20}, true, 3);
    EXPECT_EQ(DailyRecord::Day(store, {2027, 4, 20}).stars, 3);
    EXPECT_EQ(DailyRecord::Run(store, {2027, 5, 2}), 2);
}

TEST(DailyRecordTest, DamagedValuesReadAsTheirDefaults)
{
    tf::MemorySaveStore store;
    const CalendarDay day{2027, 6, 15};
    struct Case {
        const char* what;
        int result, stars;
        DailyDay reads;
    };
    const Case cases[] = {
        {"an unknown result", 7, 2, {}},
        {"a negative result", -1, 0, {}},
        {"a win's stars out of range", 2, 9, {DailyResult::Won, 1}},
        {"a loss with stars", 1, 3, {DailyResult::Lost, 0}},
    };
    for (const Case& c : cases) {
        store.SetInt(DailyRecord::ResultKey(day), c.result);
        store.SetInt(DailyRecord::StarsKey(day), c.stars);
        EXPECT_EQ(DailyRecord::Day(store, day), c.reads) << c.what;
    }
    // A value of another type, and a last day that is no date.
    store.SetBool(DailyRecord::ResultKey(day), true);
    EXPECT_EQ(DailyRecord::Day(store, day), DailyDay{});
    store.SetInt(DailyRecord::kLastKey, 20271399);
    store.SetInt(DailyRecord::kRunKey, 5);
    EXPECT_EQ(DailyRecord::Run(store, {2027, 12, 31}), 0);
    store.SetInt(DailyRecord::kRunKey, -4);
    EXPECT_EQ(DailyRecord::BestRun(store), 0);
}

TEST(DailyRecordTest, TheDayAndTheRunSurviveARestart)
{
    tf::test::TempFolder folder;
    const std::string path = (folder.path() / "save.json").string();
    {
        tf::FileSaveStore store(path, false);
        DailyRecord::Count(store, {2027, 1, 1}, true, 3);
        DailyRecord::Count(store, {2027, 1, 2}, false, 0);
        ASSERT_TRUE(store.Save());
    }
    tf::FileSaveStore again(path, false);
    EXPECT_EQ(DailyRecord::Day(again, {2027, 1, 1}), (DailyDay{DailyResult::Won, 3}));
    EXPECT_EQ(DailyRecord::Day(again, {2027, 1, 2}), (DailyDay{DailyResult::Lost, 0}));
    EXPECT_EQ(DailyRecord::Run(again, {2027, 1, 3}), 2);
}

TEST(CalendarDayTest, DatesParseOnlyWhenTheCalendarHasThem)
{
    CalendarDay d;
    EXPECT_TRUE(tf::ParseCalendarDay("2028-02-29", d));
    EXPECT_EQ(d, (CalendarDay{2028, 2, 29}));
    EXPECT_TRUE(tf::ParseCalendarDay("20270102", d));
    EXPECT_EQ(tf::DayKey(d), 20270102);
    for (const char* bad : {"2027-02-29", "2027-13-01", "2027-1-2", "2027-01-02x", "", "tomorrow", "2027-00-10"})
        EXPECT_FALSE(tf::ParseCalendarDay(bad, d)) << bad;
    EXPECT_EQ(tf::DayNumber({2027, 1, 1}) - tf::DayNumber({2026, 12, 31}), 1);
}

} // namespace
} // namespace tenfold
