/*
 * Sums up one Monday-to-Sunday week of the history and derives a few tips from it. The week's day
 * keys are formed first, then each key gets its record or an empty one, and the day list, missed
 * sport, stuck tasks and totals are gathered from these. The tips come last because they read the
 * finished figures. Day keys are compared as text, which relies on their sorting in date order.
 */
#include "weekly/WeekStats.h"

#include "model/DayKey.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString sportID = u"sport"_s;
const QString linkedInID = u"linkedin"_s;

int minutesIn(const DayRecord &record, const QString &category)
{
    return int(record.minutesByCategory.value(category, 0));
}

bool readsAnyOf(const DayRecord &record, const QSet<QString> &ids)
{
    return std::any_of(record.doneRoutineIDs.begin(), record.doneRoutineIDs.end(),
        [&](const QString &id) { return ids.contains(id); });
}

// The weekday number (Sunday = 1) of a day key, or nothing when the key does not read.
std::optional<int> weekdayOf(const QString &key, const Calendar &calendar)
{
    const std::optional<QDateTime> start = DayKey::date(key, calendar);
    if (!start)
        return std::nullopt;
    return calendar.weekday(*start);
}

// The tips are added in order of priority and cut to three at the end, so a later one appears only
// when enough of the earlier ones do not apply. The stuck tasks must already be sorted, since the
// first one is the one named.
QList<WeekTip> tipsFor(const WeekStats &stats, const DaySettings &settings, const Calendar &calendar)
{
    QList<WeekTip> tips;

    if (!stats.stuck.isEmpty()) {
        const WeekStats::Day *lightest = nullptr;
        for (const WeekStats::Day &day : stats.days) {
            const std::optional<int> weekday = weekdayOf(day.key, calendar);
            // Days off and keys that do not read are no candidates; without any workday in the
            // week there is no such tip.
            if (!weekday || !settings.workdays.contains(*weekday))
                continue;
            // On equal screen time the earlier day wins, whatever the order of the list.
            if (!lightest || day.screenMinutes < lightest->screenMinutes
                || (day.screenMinutes == lightest->screenMinutes && day.key < lightest->key))
                lightest = &day;
        }
        if (lightest)
            tips.append(WeekTip::mustDo(stats.stuck.first().title, lightest->key));
    }

    const WeekStats::Day *heaviest = nullptr;
    for (const WeekStats::Day &day : stats.days) {
        if (!heaviest || day.screenMinutes > heaviest->screenMinutes
            || (day.screenMinutes == heaviest->screenMinutes && day.key < heaviest->key))
            heaviest = &day;
    }
    if (heaviest && heaviest->screenMinutes >= 481) // more than eight hours
        tips.append(WeekTip::heavyDay(heaviest->key, heaviest->screenMinutes));

    if (!stats.sportMissed.isEmpty())
        tips.append(WeekTip::sportMissed(stats.sportMissed.first()));
    // The tip starts below three hours but measures the gap to four: 170 minutes report 70
    // missing, while 200 minutes give no tip.
    if (stats.familyMinutes <= 179)
        tips.append(WeekTip::familyShort(240 - stats.familyMinutes)); // what is missing to four hours
    if (stats.readingDays <= 5)
        tips.append(WeekTip::readingShort(stats.readingDays));
    if (stats.screenMinutes >= 2401)
        tips.append(WeekTip::screenOver(stats.screenMinutes - 2400)); // above forty hours

    // These two need no condition, so the list is never empty; they fill the places the tips above
    // leave free.
    tips.append(WeekTip::planMustDos());
    tips.append(WeekTip::protectEvening());
    if (tips.size() > 3)
        tips.resize(3);
    return tips;
}

} // namespace

// Built on the first call and shared afterwards, so the reference stays valid for callers. The
// reading praise uses the same set, which keeps both counts about the same routines.
const QSet<QString> &WeekStats::readingRoutineIDs()
{
    static const QSet<QString> ids { u"read-book"_s, u"journal"_s, u"reading"_s };
    return ids;
}

QStringList WeekStats::weekKeys(const QDateTime &containing, const Calendar &calendar)
{
    // Weeks run from Monday to Sunday whatever the locale says; Qt numbers Monday 1.
    const QDate date = calendar.date(containing);
    if (!date.isValid())
        return {};
    // Steps back to Monday: a Wednesday is day 3 and moves by -2, a Sunday is day 7 and moves by
    // -6, so Sunday closes its week instead of opening the next.
    const QDate monday = date.addDays(1 - date.dayOfWeek());
    QStringList keys;
    for (int offset = 0; offset < 7; ++offset) {
        const QDate day = monday.addDays(offset);
        // A day that cannot be formed is left out, so callers may get fewer than seven keys and
        // should not index by weekday.
        if (day.isValid())
            keys.append(DayKey::string(day));
    }
    return keys;
}

WeekStats WeekStats::compute(const QDateTime &now, const QMap<QString, DayRecord> &history,
    const QList<Routine> &routines, const QList<OpenTask> &openTasks, const DaySettings &settings,
    const Calendar &calendar)
{
    const QStringList keys = weekKeys(now, calendar);
    const QString today = DayKey::string(now, calendar);

    // A day without a record gets an empty one carrying its key, so the day list covers the whole
    // week and such days can still count as missed sport.
    QList<DayRecord> records;
    for (const QString &key : keys) {
        if (const auto it = history.constFind(key); it != history.constEnd()) {
            records.append(*it);
        } else {
            DayRecord empty;
            empty.day = key;
            records.append(empty);
        }
    }

    WeekStats stats;
    for (const DayRecord &record : records) {
        stats.days.append(Day { record.day, int(record.screenMinutes),
            minutesIn(record, u"body"_s) + minutesIn(record, u"family"_s) + minutesIn(record, u"learning"_s) });
    }

    // The pointer leads into the caller's list and is null when no routine has the id; the first
    // match counts.
    const auto findRoutine = [&](const QString &id) -> const Routine * {
        const auto it = std::find_if(routines.begin(), routines.end(), [&](const Routine &r) { return r.id == id; });
        return it == routines.end() ? nullptr : &*it;
    };

    // Only the days the sport routine is set for can be missed; an empty set means none here.
    QSet<int> sportWeekdays;
    if (const Routine *sport = findRoutine(sportID))
        sportWeekdays = QSet<int>(sport->weekdays.begin(), sport->weekdays.end());
    for (const DayRecord &record : records) {
        // Today and later days are not missed yet, since the sport can still be done; sick days
        // are excused.
        if (record.day >= today || record.sick || record.doneRoutineIDs.contains(sportID))
            continue;
        const std::optional<int> weekday = weekdayOf(record.day, calendar);
        if (weekday && sportWeekdays.contains(*weekday))
            stats.sportMissed.append(record.day);
    }

    const Routine *outreach = findRoutine(linkedInID);
    // The duration is in seconds; without the routine an hour is assumed, which makes 60 minutes.
    const int outreachMinutes = int((outreach ? outreach->duration : 3600.0) / 60);

    for (const OpenTask &task : openTasks) {
        if (task.postponeCount >= 2)
            stats.stuck.append(Stuck { task.id, task.title, int(task.postponeCount) });
    }
    // Most postponed first, then by title; tasks equal in both keep the order in which they were
    // given.
    std::stable_sort(stats.stuck.begin(), stats.stuck.end(), [](const Stuck &a, const Stuck &b) {
        if (a.count != b.count)
            return a.count > b.count;
        return a.title < b.title;
    });

    for (const Day &day : stats.days)
        stats.screenMinutes += day.screenMinutes;
    for (const DayRecord &record : records) {
        stats.familyMinutes += minutesIn(record, u"family"_s);
        // Counts sport on whatever day it was done, also on weekdays the routine is not set for.
        if (record.doneRoutineIDs.contains(sportID))
            ++stats.sportDays;
        // A day counts once, however many reading routines were done on it.
        if (readsAnyOf(record, readingRoutineIDs()))
            ++stats.readingDays;
        if (record.doneRoutineIDs.contains(linkedInID))
            ++stats.linkedInDays;
        stats.postponed += int(record.postponed);
    }
    // Planned time, not measured time: three days at 60 minutes make 180.
    stats.linkedInMinutes = stats.linkedInDays * outreachMinutes;

    stats.tips = tipsFor(stats, settings, calendar);
    return stats;
}
