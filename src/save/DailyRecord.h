// The daily level in the save: for each date its counted try's result and stars, and the run of
// days played (consecutive calendar days with a counted try). One try a day counts; the ones
// after it are practice and leave all of this alone. Absent keys read as a day not played; a
// value out of its range reads as its default.
#pragma once

#include <string>

#include "platform/services/Today.h"

namespace tf {
class SaveStore;
}

namespace tenfold {

enum class DailyResult { NotPlayed = 0, Lost = 1, Won = 2 };

struct DailyDay {
    DailyResult result = DailyResult::NotPlayed;
    // 1 to 3 for a win, 0 otherwise.
    int stars = 0;

    bool Counted() const { return result != DailyResult::NotPlayed; }
    bool operator==(const DailyDay&) const = default;
};

struct DailyRecord {
    static constexpr const char* kRunKey = "DailyRun";
    static constexpr const char* kBestRunKey = "DailyBestRun";
    // The last date with a counted try, as its day key.
    static constexpr const char* kLastKey = "DailyLast";
    // "DailyResult20270102", "DailyStars20270102".
    static std::string ResultKey(tf::CalendarDay day);
    static std::string StarsKey(tf::CalendarDay day);

    static DailyDay Day(const tf::SaveStore& store, tf::CalendarDay day);
    // The run as it stands on `today`: it lasts while yesterday or today had a counted try.
    static int Run(const tf::SaveStore& store, tf::CalendarDay today);
    static int BestRun(const tf::SaveStore& store);

    // The day's counted try is decided. The same try decided again (a loss that a second chance
    // turned into a win) updates the day without counting it twice; a practice try never gets
    // here.
    static void Count(tf::SaveStore& store, tf::CalendarDay day, bool won, int stars);
};

} // namespace tenfold
