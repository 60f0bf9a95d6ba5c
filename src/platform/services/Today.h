// The player's calendar day: the local date of the device (the browser's on the web), or a day
// fixed for tests and tools.
#pragma once

#include <string>

namespace tf {

struct CalendarDay {
    int year = 1970;
    int month = 1;
    int day = 1;

    bool operator==(const CalendarDay&) const = default;
};

// "2027-01-02" and "20270102"; false for anything else and for a day the calendar lacks.
bool ParseCalendarDay(const std::string& text, CalendarDay& out);
// "2027-01-02".
std::string FormatCalendarDay(CalendarDay d);
// 20270102: one integer for keys and shared values; 0 stands for none.
int DayKey(CalendarDay d);
bool DayFromKey(int key, CalendarDay& out);
// Days since 1970-01-01 (proleptic Gregorian), for the distance between two days.
long long DayNumber(CalendarDay d);

// Fixes the day LocalToday gives; Unfix goes back to the clock.
void FixToday(CalendarDay d);
void UnfixToday();
CalendarDay LocalToday();

} // namespace tf
