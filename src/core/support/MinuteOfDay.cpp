#include "support/MinuteOfDay.h"

#include <iterator>

namespace MinuteOfDay {

namespace {

constexpr int day = 1440;

int floorMod(int value, int modulus)
{
    const int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

} // namespace

// Written digit by digit: every clock tick formats a time for each hour line and block of the
// day, and two rounds of argument substitution cost more than the rest of a row.
QString clockText(int minutes)
{
    const int m = clockMinute(minutes);
    const int hours = m / 60;
    const int rest = m % 60;
    const QChar digits[] = { QChar(u'0' + hours / 10), QChar(u'0' + hours % 10), QChar(u':'), QChar(u'0' + rest / 10),
        QChar(u'0' + rest % 10) };
    return QString(digits, std::size(digits));
}

int clockMinute(int minutes)
{
    return floorMod(minutes, day);
}

int stored(int pickedClockMinute, std::optional<int> dayStart)
{
    const int picked = clockMinute(pickedClockMinute);
    if (dayStart && picked < clockMinute(*dayStart))
        return picked + day;
    return picked;
}

std::pair<int, int> stepRange(std::optional<int> dayStart)
{
    const int from = dayStart ? clockMinute(*dayStart) : 0;
    return { from, from + day - 5 };
}

} // namespace MinuteOfDay
