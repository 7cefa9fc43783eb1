/*
 * Computes a month view from two dates: m_date is the chosen day, m_cursor the day whose month is
 * shown, with the chosen day standing in while there is no cursor. The getters work their values
 * out at each read, and the one signal changed() tells the views to read them again. Days go in
 * and out as ISO texts through parse() and iso(), and the static helpers work on such texts
 * without touching the object.
 */
#include "kit/MonthGrid.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QDate firstDay()
{
    return { 1, 1, 1 };
}

QDate lastDay()
{
    return { 9999, 12, 31 };
}

QDate clamped(QDate date)
{
    return std::clamp(date, firstDay(), lastDay());
}

} // namespace

MonthGrid::MonthGrid(QObject *parent)
    : QObject(parent)
{ }

void MonthGrid::setTexts(Texts *texts)
{
    if (m_texts == texts)
        return;
    if (m_texts)
        disconnect(m_texts, nullptr, this, nullptr);
    m_texts = texts;
    if (m_texts)
        connect(m_texts, &Texts::languageChanged, this, &MonthGrid::changed);
    Q_EMIT changed();
}

QString MonthGrid::iso(QDate date)
{
    // Qt writes years below 1000 with fewer digits; ISO wants four.
    return date.isValid() ? u"%1-%2-%3"_s.arg(date.year(), 4, 10, QChar(u'0'))
                                .arg(date.month(), 2, 10, QChar(u'0'))
                                .arg(date.day(), 2, 10, QChar(u'0'))
                          : QString();
}

QDate MonthGrid::parse(const QString &text)
{
    // Padding is not required: "2026-3-2" is read and comes back from iso() as "2026-03-02". A
    // leading minus makes a fourth part and is refused.
    const QStringList parts = text.split(u'-');
    if (parts.size() != 3)
        return {};
    bool okYear = false;
    bool okMonth = false;
    bool okDay = false;
    const QDate date(parts[0].toInt(&okYear), parts[1].toInt(&okMonth), parts[2].toInt(&okDay));
    // An impossible day such as 2026-02-30 gives an invalid date, which sorts before the first day
    // and so fails the range check.
    return okYear && okMonth && okDay && date >= firstDay() && date <= lastDay() ? date : QDate();
}

void MonthGrid::setDate(const QString &date)
{
    const QDate parsed = parse(date);
    // Setting the chosen day again leaves a cursor that has moved on where it is.
    if (parsed == m_date && (m_cursor.isValid() || !parsed.isValid()))
        return;
    m_date = parsed;
    // Clearing the date keeps the cursor, so the month shown stays.
    if (parsed.isValid())
        m_cursor = parsed;
    Q_EMIT changed();
}

void MonthGrid::setCursor(const QString &cursor)
{
    const QDate parsed = parse(cursor);
    if (!parsed.isValid() || parsed == m_cursor)
        return;
    m_cursor = parsed;
    Q_EMIT changed();
}

QLocale MonthGrid::locale() const
{
    return m_texts ? m_texts->locale() : QLocale(QLocale::German, QLocale::Germany);
}

QString MonthGrid::title() const
{
    const QDate shown = m_cursor.isValid() ? m_cursor : m_date;
    if (!shown.isValid())
        return {};
    return locale().standaloneMonthName(shown.month()) + u' ' + QString::number(shown.year());
}

QStringList MonthGrid::weekdays() const
{
    QStringList names;
    for (int day = 1; day <= 7; ++day)
        names.append(locale().dayName(day, QLocale::ShortFormat));
    return names;
}

QVariantList MonthGrid::days() const
{
    const QDate shown = m_cursor.isValid() ? m_cursor : m_date;
    QVariantList list;
    if (!shown.isValid())
        return list;
    const QDate monthStart(shown.year(), shown.month(), 1);
    // Before 1 January of the year 1 there is nothing; those cells stay empty.
    const qint64 lead = monthStart.dayOfWeek() - 1;
    // 1 March 2026 is a Sunday, so lead is 6 and the cells run from 23 February to 5 April. Six
    // weeks suffice for any month, as 6 + 31 is 37.
    for (qint64 i = 0; i < 42; ++i) {
        const QDate day = monthStart.addDays(i - lead);
        const bool real = day.isValid() && day >= firstDay() && day <= lastDay();
        list.append(QVariantMap { { u"iso"_s, real ? iso(day) : QString() }, { u"day"_s, real ? day.day() : 0 },
            { u"inMonth"_s, real && day.month() == shown.month() && day.year() == shown.year() },
            { u"chosen"_s, real && day == m_date }, { u"cursor"_s, real && day == m_cursor } });
    }
    return list;
}

QString MonthGrid::text() const
{
    return m_date.isValid() ? locale().toString(m_date, QLocale::ShortFormat) : QString();
}

QString MonthGrid::shifted(const QString &date, int days)
{
    const QDate parsed = parse(date);
    // One day after 9999-12-31 is that day again; a text that is no day comes back unchanged.
    return parsed.isValid() ? iso(clamped(parsed.addDays(days))) : date;
}

QString MonthGrid::shiftedMonths(const QString &date, int months)
{
    const QDate parsed = parse(date);
    if (!parsed.isValid())
        return date;
    const QDate moved = parsed.addMonths(months);
    // An invalid date would be clamped to the first day whichever way it moved, so the sign of
    // months picks the end.
    if (!moved.isValid())
        return iso(months < 0 ? firstDay() : lastDay());
    return iso(clamped(moved));
}

QString MonthGrid::dayOf(const QDateTime &instant)
{
    return instant.isValid() ? iso(instant.toLocalTime().date()) : QString();
}

QDateTime MonthGrid::onDay(const QDateTime &instant, const QString &day)
{
    const QDate date = parse(day);
    if (!date.isValid())
        return instant;
    // Noon stands in when there is no valid instant. The result is in local time, even for an
    // instant given in UTC.
    const QTime time = instant.isValid() ? instant.toLocalTime().time() : QTime(12, 0);
    return QDateTime(date, time);
}

#include "moc_MonthGrid.cpp"
