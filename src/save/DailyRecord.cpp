/*
 * Stores daily results and the run of consecutive days as integers in the save store, holding
 * nothing in memory. Count writes a day's result and stars, then moves the run if that day had no
 * result yet. Day, Run and BestRun read the same keys and check the values as they go.
 */
#include "save/DailyRecord.h"

#include <algorithm>

#include "platform/services/SaveStore.h"

namespace tenfold {

namespace {

int ReadCount(const tf::SaveStore& store, const char* key) { return std::max(0, store.GetInt(key, 0)); }

} // namespace

std::string DailyRecord::ResultKey(tf::CalendarDay day) { return "DailyResult" + std::to_string(tf::DayKey(day)); }
std::string DailyRecord::StarsKey(tf::CalendarDay day) { return "DailyStars" + std::to_string(tf::DayKey(day)); }

DailyDay DailyRecord::Day(const tf::SaveStore& store, tf::CalendarDay day)
{
    DailyDay d;
    const int result = store.GetInt(ResultKey(day), 0);
    if (result != static_cast<int>(DailyResult::Lost) && result != static_cast<int>(DailyResult::Won)) return d;
    d.result = static_cast<DailyResult>(result);
    const int stars = store.GetInt(StarsKey(day), 0);
    // A win with stars outside 1 to 3 still counts as a win and reads as one star.
    if (d.result == DailyResult::Won) d.stars = stars >= 1 && stars <= 3 ? stars : 1;
    return d;
}

int DailyRecord::Run(const tf::SaveStore& store, tf::CalendarDay today)
{
    tf::CalendarDay last;
    if (!tf::DayFromKey(store.GetInt(kLastKey, 0), last)) return 0;
    const long long gap = tf::DayNumber(today) - tf::DayNumber(last);
    // A last day two or more days back, or later than `today`, reads as no run; the stored number
    // stays as it is.
    return gap == 0 || gap == 1 ? ReadCount(store, kRunKey) : 0;
}

int DailyRecord::BestRun(const tf::SaveStore& store)
{
    return std::max(ReadCount(store, kBestRunKey), ReadCount(store, kRunKey));
}

void DailyRecord::Count(tf::SaveStore& store, tf::CalendarDay day, bool won, int stars)
{
    // Must be asked before the result is written, because afterwards the day always reads as
    // counted.
    const bool first = !Day(store, day).Counted();
    store.SetInt(ResultKey(day), static_cast<int>(won ? DailyResult::Won : DailyResult::Lost));
    store.SetInt(StarsKey(day), won ? std::clamp(stars, 1, 3) : 0);
    if (!first) return;
    tf::CalendarDay last;
    const bool hasLast = tf::DayFromKey(store.GetInt(kLastKey, 0), last);
    const long long gap = hasLast ? tf::DayNumber(day) - tf::DayNumber(last) : -1;
    // A day older than the last one counted (a level resumed after midnight, then a later day
    // played first) keeps its result but leaves the run to the days after it.
    if (hasLast && gap < 0) return;
    // With a run of 4 last counted on 2 January, 3 January gives 5 and 5 January gives 1. With no
    // last day the gap is -1, which also starts at 1.
    const int run = hasLast && gap == 1 ? ReadCount(store, kRunKey) + 1 : gap == 0 ? ReadCount(store, kRunKey) : 1;
    store.SetInt(kRunKey, run);
    store.SetInt(kLastKey, tf::DayKey(day));
    store.SetInt(kBestRunKey, std::max(run, ReadCount(store, kBestRunKey)));
}

} // namespace tenfold
