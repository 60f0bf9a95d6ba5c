/*
 * Converts calendar days between text, an integer key and a day count, and supplies the current
 * local day. Parsing and key decoding share one validity check, while formatting, DayKey and
 * DayNumber take the day as given. A fixed day, once set, overrides the clock.
 */
#include "platform/services/Today.h"

#include <cstdio>
#include <ctime>
#include <optional>

namespace tf {

namespace {

std::optional<CalendarDay> gFixed;

// 2000 is a leap year, 1900 is not.
bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Leap(y) ? 29 : kDays[m - 1];
}

bool Valid(CalendarDay d)
{
    // The month is tested before DaysIn, which uses it as an array index.
    return d.year >= 1970 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= DaysIn(d.year, d.month);
}

} // namespace

bool ParseCalendarDay(const std::string& text, CalendarDay& out)
{
    CalendarDay d;
    char rest = 0;
    const bool dashed = text.size() == 10 && text[4] == '-' && text[7] == '-' &&
                        std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &d.year, &d.month, &d.day, &rest) == 3;
    // Digits are checked first because %d would also accept spaces and signs.
    const bool digits = !dashed && text.size() == 8 && text.find_first_not_of("0123456789") == std::string::npos &&
                        std::sscanf(text.c_str(), "%4d%2d%2d", &d.year, &d.month, &d.day) == 3;
    if ((!dashed && !digits) || !Valid(d)) return false;
    out = d;
    return true;
}

std::string FormatCalendarDay(CalendarDay d)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

int DayKey(CalendarDay d) { return d.year * 10000 + d.month * 100 + d.day; }

bool DayFromKey(int key, CalendarDay& out)
{
    // 20270102 splits into 2027, 202701 % 100 = 1 and 2.
    const CalendarDay d{key / 10000, key / 100 % 100, key % 100};
    if (key <= 0 || !Valid(d)) return false;
    out = d;
    return true;
}

long long DayNumber(CalendarDay d)
{
    // H. Hinnant's days_from_civil.
    const int y = d.year - (d.month <= 2 ? 1 : 0);
    // Years start in March here, putting the leap day last. For 1970-01-01, y is 1969, era 4, yoe
    // 369, doy 306 and doe 135080, so the result is 584388 + 135080 - 719468 = 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (d.month + (d.month > 2 ? -3 : 9)) + 2) / 5 + d.day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<long long>(era) * 146097 + doe - 719468;
}

void FixToday(CalendarDay d) { gFixed = d; }
void UnfixToday() { gFixed.reset(); }

CalendarDay LocalToday()
{
    if (gFixed) return *gFixed;
    // The local calendar day: the web build's C library takes the browser's time zone.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

} // namespace tf
