/*
 * Produces the short texts shown for plan items and for a plan's changes: the minutes left, a
 * date, a detail line and a count of changes. Wording and language come from the UiTexts passed
 * in, and days are worked out with the given Calendar.
 */
#include "views/ItemLines.h"

#include "model/DayPlan.h"
#include "model/PlanItem.h"
#include "support/Calendar.h"
#include "support/Json.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace ItemLines {

int minutesLeft(const PlanItem &item, const QDateTime &at)
{
    const qint64 endMs = item.start.toMSecsSinceEpoch() + qRound64(item.duration * 1000.0);
    const qint64 leftMs = endMs - at.toMSecsSinceEpoch();
    // Stops at 0 once the item has ended. The start is not checked, so before it the result
    // exceeds the item's length.
    if (leftMs <= 0)
        return 0;
    // Rounds up, so 0 appears only at the end: 1 ms left gives 1, 60,000 ms give 1 and 60,001 ms
    // give 2.
    return int((leftMs + 59'999) / 60'000);
}

QString shortDate(const QDateTime &instant, const UiTexts &texts, const Calendar &calendar)
{
    const QDate day = calendar.date(instant);
    const QString pattern = texts.locale.language() == QLocale::German ? u"d. MMM"_s : u"MMM d"_s;
    return texts.locale.toString(day, pattern);
}

QString detailLine(const PlanItem &item, const UiTexts &texts, const Calendar &calendar)
{
    QStringList parts;
    if (item.details && item.details->deadline)
        parts.append(texts.text(u"item.deadline"_s, { shortDate(*item.details->deadline, texts, calendar) }));
    // Exactly one of these follows the optional deadline: notes, then location, calendar name and
    // finally the source. The source's raw value is part of the text key, so a new source needs a
    // text of its own.
    if (item.notes)
        parts.append(*item.notes);
    else if (item.details && item.details->location)
        parts.append(*item.details->location);
    else if (item.details && item.details->calendarName)
        parts.append(*item.details->calendarName);
    else
        parts.append(texts.text(u"source."_s + Json::rawValue(item.source)));
    return parts.join(u" · "_s);
}

QString changesText(const DayPlan &plan, const UiTexts &texts)
{
    const qsizetype count = plan.changes.size();
    if (count == 0)
        return texts.text(u"changes.none"_s);
    if (count == 1)
        return texts.text(u"changes.one"_s);
    return texts.text(u"changes.many"_s, { qlonglong(count) });
}

} // namespace ItemLines
