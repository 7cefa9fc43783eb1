#include "support/MinuteOfDay.h"

namespace MinuteOfDay {

namespace {

constexpr int day = 1440;

int floorMod(int value, int modulus)
{
    const int r = value % modulus;
    return r < 0 ? r + modulus : r;
}

} // namespace

QString clockText(int minutes)
{
    const int m = clockMinute(minutes);
    return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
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
