/*
 * Writes the plan as text in two stages: the content lines are collected first, with their values
 * escaped, and each is then folded and terminated. Folding has to come last, because escaping
 * lengthens a line and the limit applies to the final octets.
 */
#include "sources/CalendarExport.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace CalendarExport {

namespace {

constexpr int lineOctets = 75;

QString utc(const QDateTime &instant)
{
    // Always in UTC with the trailing Z, whatever zone the document names.
    const QDateTime t = instant.toUTC();
    return QString::asprintf("%04d%02d%02dT%02d%02d%02dZ", t.date().year(), t.date().month(), t.date().day(),
        t.time().hour(), t.time().minute(), t.time().second());
}

int utf8Length(char32_t scalar)
{
    if (scalar < 0x80)
        return 1;
    if (scalar < 0x800)
        return 2;
    if (scalar < 0x10000)
        return 3;
    return 4;
}

} // namespace

QString escape(const QString &value)
{
    QString text = value;
    // Backslashes go first, or those added for semicolons and commas would be doubled.
    text.replace(u"\\"_s, u"\\\\"_s);
    text.replace(u";"_s, u"\\;"_s);
    text.replace(u","_s, u"\\,"_s);
    // The pair is replaced before its single characters, or one line break would become two.
    text.replace(u"\r\n"_s, u"\\n"_s);
    text.replace(u"\n"_s, u"\\n"_s);
    text.replace(u"\r"_s, u"\\n"_s);
    return text;
}

QString fold(const QString &line)
{
    QString folded;
    folded.reserve(line.size() + line.size() / 24);
    int count = 0;
    // Walking code points instead of UTF-16 units keeps surrogate pairs whole; such a character
    // counts as 4 octets.
    for (const char32_t scalar : line.toUcs4()) {
        const int n = utf8Length(scalar);
        if (count + n > lineOctets) {
            folded += u"\r\n "_s;
            // The space that opens a continuation line counts towards its limit, leaving 74 octets
            // for content.
            count = 1;
        }
        const char32_t one[] = { scalar };
        folded += QString::fromUcs4(one, 1);
        count += n;
    }
    return folded;
}

QString ics(const DayPlan &plan, const std::function<QString(Category)> &categoryName, const QTimeZone &timeZone,
    const QDateTime &now)
{
    QList<PlanItem> items;
    for (const PlanItem &item : plan.items) {
        if (item.status != ItemStatus::Skipped && item.duration > 0)
            items.append(item);
    }
    std::stable_sort(
        items.begin(), items.end(), [](const PlanItem &a, const PlanItem &b) { return a.start < b.start; });

    const QString stamp = utc(now);
    QStringList lines { u"BEGIN:VCALENDAR"_s, u"VERSION:2.0"_s, u"PRODID:-//Zelmo Solutions//Mirelo//DE"_s,
        u"CALSCALE:GREGORIAN"_s, u"METHOD:PUBLISH"_s, u"X-WR-TIMEZONE:"_s + QString::fromUtf8(timeZone.id()) };
    for (const PlanItem &item : std::as_const(items)) {
        // The length is in seconds, so 1800 becomes 1,800,000 ms; utc() then drops fractions of a
        // second.
        const QDateTime end = item.start.addMSecs(qRound64(item.duration * 1000));
        // The UID joins the plan's day and the item's id, so exporting the same block again yields
        // the same UID.
        lines << u"BEGIN:VEVENT"_s << u"UID:"_s + escape(plan.day + u'-' + item.id) + u"@kolvexa"_s
              << u"DTSTAMP:"_s + stamp << u"DTSTART:"_s + utc(item.start) << u"DTEND:"_s + utc(end)
              << u"SUMMARY:"_s + escape(item.title) << u"DESCRIPTION:"_s + escape(categoryName(item.category))
              << u"END:VEVENT"_s;
    }
    lines << u"END:VCALENDAR"_s;

    QString document;
    for (const QString &line : std::as_const(lines))
        document += fold(line) + u"\r\n"_s;
    return document;
}

} // namespace CalendarExport
