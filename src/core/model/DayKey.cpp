#include "DayKey.h"

#include <QList>

#include <limits>

namespace {

// A whole base-10 number with an optional leading "+" and nothing else (no blanks, no sign "-",
// which is the separator anyway); nothing when it does not fit.
std::optional<qint64> parseNumber(QStringView piece)
{
    if (piece.startsWith(u'+'))
        piece = piece.sliced(1);
    if (piece.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : piece) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::optional<int> asInt(qint64 value)
{
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

} // namespace

namespace DayKey {

QString string(const QDateTime &instant, const Calendar &calendar)
{
    // An instant the calendar cannot place gives zeros rather than garbage.
    return string(calendar.date(instant));
}

QString string(QDate day)
{
    const int year = day.isValid() ? day.year() : 0;
    const int month = day.isValid() ? day.month() : 0;
    const int dayOfMonth = day.isValid() ? day.day() : 0;
    if (year < 0 || year > 9999)
        return QString::asprintf("%04d-%02d-%02d", year, month, dayOfMonth);
    // Keys are made for every day of a year of history on each evaluation of a view: written
    // digit by digit rather than through a format.
    QString key(10, u'-');
    QChar *out = key.data();
    const auto digits = [&](int value, int count, qsizetype at) {
        for (qsizetype i = at + count - 1; i >= at; --i, value /= 10)
            out[i] = QChar(u'0' + value % 10);
    };
    digits(year, 4, 0);
    digits(month, 2, 5);
    digits(dayOfMonth, 2, 8);
    return key;
}

std::optional<QDateTime> date(QStringView key, const Calendar &calendar)
{
    QList<qint64> numbers;
    for (const QStringView piece : key.split(u'-', Qt::SkipEmptyParts)) {
        if (const auto number = parseNumber(piece))
            numbers.append(*number);
    }
    if (numbers.size() != 3)
        return std::nullopt;
    const auto year = asInt(numbers[0]);
    const auto month = asInt(numbers[1]);
    const auto day = asInt(numbers[2]);
    if (!year || !month || !day)
        return std::nullopt;
    return calendar.startOfDay(*year, *month, *day);
}

std::optional<QString> adding(int days, QStringView key, const Calendar &calendar)
{
    const auto start = date(key, calendar);
    if (!start)
        return std::nullopt;
    // Step on dates, not on clock times: a start of day moved by whole days could land in a
    // daylight-saving gap that reaches past midnight and so in the wrong day.
    const QDateTime target = calendar.startOfDay(calendar.date(*start).addDays(days));
    if (!target.isValid())
        return std::nullopt;
    return string(target, calendar);
}

std::optional<int> days(QStringView from, QStringView to, const Calendar &calendar)
{
    const auto start = date(from, calendar);
    const auto end = date(to, calendar);
    if (!start || !end)
        return std::nullopt;
    return calendar.daysBetween(*start, *end);
}

} // namespace DayKey
