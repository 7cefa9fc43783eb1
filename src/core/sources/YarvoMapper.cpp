/*
 * Turns a loosely shaped JSON payload into the events and tasks of an agenda. The payload is first
 * searched for lists whose names hint at events or tasks; each entry is then read on its own, and
 * one that cannot be used is dropped without stopping the rest. Fields are looked up under several
 * spellings. Dates of either kind of entry pass through one reader, which needs the requested day
 * for bare times and the calendar for texts without a zone.
 */
#include "sources/YarvoMapper.h"

#include "model/DayKey.h"
#include "model/ItemDetails.h"
#include "support/Json.h"

#include <QStringList>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace YarvoMapper {

namespace {

// Lists are looked for in the payload and in objects up to two levels below it.
constexpr int deepestLevel = 2;
// Epoch numbers above this are milliseconds, not seconds.
constexpr double millisecondsThreshold = 1e11;
// Milliseconds beyond this do not fit the integer a point in time is made of.
constexpr double millisecondsBound = 9.0e18;
// The default and the shortest estimate are in seconds; the longest is in minutes because it is
// applied before the conversion.
constexpr double defaultEstimate = 1800;
constexpr double shortestEstimate = 300;
constexpr double longestEstimateMinutes = 480;

// A point in time plus whether the text named only a day. Events refuse such a start, while tasks
// move such a deadline to the end of the day.
struct ReadDate
{
    QDateTime instant;
    bool dateOnly = false;
};

// The value under the first name that is present and not null, whatever its kind: a later
// spelling is not tried when the first one is unusable.
std::optional<JSONValue> first(const JSONValue &object, const QStringList &names)
{
    const JSONValue::Object *members = object.object();
    if (!members)
        return std::nullopt;
    for (const QString &name : names) {
        const auto it = members->constFind(name);
        if (it != members->constEnd() && !it->isNull())
            return *it;
    }
    return std::nullopt;
}

std::optional<QString> text(const std::optional<JSONValue> &value)
{
    return value ? value->string() : std::nullopt;
}

// A missing flag counts as false, so an entry that says nothing about being all-day or completed
// stays in.
bool isTrue(const std::optional<JSONValue> &value)
{
    return value && value->boolValue() == true;
}

// Only what the state file can hold: one date beyond it would be refused by every later save.
std::optional<QDateTime> storable(const QDateTime &instant)
{
    if (!Json::isStorableInstant(instant))
        return std::nullopt;
    return instant;
}

// The checks come before the cast because converting a double outside the range of qint64 is
// undefined. NaN needs the finite test, as it would pass the comparison with the bound.
std::optional<QDateTime> fromMilliseconds(double milliseconds)
{
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) >= millisecondsBound)
        return std::nullopt;
    return storable(QDateTime::fromMSecsSinceEpoch(qint64(std::round(milliseconds)), QTimeZone::utc()));
}

// The number written with exactly `count` ASCII digits at `position`, or -1.
int digitsAt(QStringView text, qsizetype position, qsizetype count)
{
    // Checking the length first lets callers pass any position that is not negative. No run of
    // digits reads as a negative number, so -1 is unambiguous.
    if (position + count > text.size())
        return -1;
    int value = 0;
    for (qsizetype i = position; i < position + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

struct Fields
{
    QDate date;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// "yyyy-MM-dd" at the start of the text.
std::optional<QDate> datePart(QStringView text)
{
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return std::nullopt;
    const QDate date(digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2));
    // QDate accepts negative years, so a year that failed to read as -1 could still form a valid
    // date and is tested separately. A month or day of -1 already makes the date invalid.
    if (!date.isValid() || digitsAt(text, 0, 4) < 0)
        return std::nullopt;
    return date;
}

// "yyyy-MM-dd" + separator + "HH:mm", with ":ss" when `withSeconds`.
std::optional<Fields> dateTimePart(QStringView text, QChar separator, bool withSeconds)
{
    const std::optional<QDate> date = datePart(text);
    // `datePart` vouches for ten characters only; the length test must precede the reads at 10, 13
    // and, with seconds, 16.
    if (!date || text.size() < (withSeconds ? 19 : 16) || text[10] != separator || text[13] != u':')
        return std::nullopt;
    Fields fields { *date, digitsAt(text, 11, 2), digitsAt(text, 14, 2), 0 };
    if (withSeconds) {
        if (text[16] != u':')
            return std::nullopt;
        fields.second = digitsAt(text, 17, 2);
    }
    // The lower bounds also catch the -1 of a field that was not made of digits. A leap second
    // written as 60 is refused.
    if (fields.hour < 0 || fields.hour > 23 || fields.minute < 0 || fields.minute > 59 || fields.second < 0
        || fields.second > 59)
        return std::nullopt;
    return fields;
}

// RFC 3339: "yyyy-MM-ddTHH:mm:ss", optionally a fraction of a second, then "Z" or "+HH:MM".
std::optional<QDateTime> internetDateTime(QStringView text)
{
    const std::optional<Fields> fields = dateTimePart(text, u'T', true);
    if (!fields)
        return std::nullopt;
    // The date and time take up exactly 19 characters, which `dateTimePart` has already checked.
    qsizetype at = 19;
    int milliseconds = 0;
    if (at < text.size() && text[at] == u'.') {
        const qsizetype digitsStart = ++at;
        int scale = 100;
        // Each digit adds its share of a second: ".25" gives 200 + 50 = 250 milliseconds. After
        // the third digit the scale is 0, so further digits are read past but add nothing: ".1239"
        // gives 123.
        while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
            milliseconds += (text[at].unicode() - u'0') * scale;
            scale /= 10;
            ++at;
        }
        if (at == digitsStart)
            return std::nullopt;
    }
    int offsetSeconds = 0;
    const QStringView zone = text.sliced(at);
    // A text that ends without a zone leaves this view empty and is refused here, which leaves
    // "2024-05-01T10:00:00" to `localDateTime`.
    if (zone != u"Z") {
        if (zone.size() != 6 || (zone[0] != u'+' && zone[0] != u'-') || zone[3] != u':')
            return std::nullopt;
        const int hours = digitsAt(zone, 1, 2);
        const int minutes = digitsAt(zone, 4, 2);
        if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
            return std::nullopt;
        offsetSeconds = (hours * 60 + minutes) * 60 * (zone[0] == u'-' ? -1 : 1);
    }
    const QDateTime utc(
        fields->date, QTime(fields->hour, fields->minute, fields->second, milliseconds), QTimeZone::utc());
    // The fields were read as if they were UTC, so the offset is taken off again: 10:00 at
    // "+02:00" becomes 08:00 UTC, and at "-02:00" it becomes 12:00 UTC.
    return storable(utc.addSecs(-offsetSeconds));
}

// The fixed local forms, read on the calendar's clock.
std::optional<ReadDate> localDateTime(QStringView text, const Calendar &calendar)
{
    std::optional<Fields> fields;
    // The length alone decides whether seconds are expected: 19 characters with them, 16 without.
    // Either separator, "T" or a space, is accepted.
    if (text.size() == 19 || text.size() == 16) {
        const bool withSeconds = text.size() == 19;
        fields = dateTimePart(text, u'T', withSeconds);
        if (!fields)
            fields = dateTimePart(text, u' ', withSeconds);
    }
    if (fields) {
        // The calendar takes minutes since midnight, so seconds are added afterwards: 09:30:15 is
        // minute 570 plus 15 seconds.
        const QDateTime at = calendar.instant(fields->date, fields->hour * 60 + fields->minute).addSecs(fields->second);
        if (const auto instant = storable(at))
            return ReadDate { *instant, false };
        return std::nullopt;
    }
    if (text.size() == 10) {
        if (const std::optional<QDate> date = datePart(text)) {
            // A bare day is represented by its start and flagged, so that callers can tell it from
            // a real midnight.
            if (const auto instant = storable(calendar.startOfDay(*date)))
                return ReadDate { *instant, true };
        }
    }
    return std::nullopt;
}

// A decimal integer as a service might write one: an optional sign and digits, nothing else.
std::optional<int> integer(QStringView part)
{
    qsizetype at = 0;
    if (part.startsWith(u'+') || part.startsWith(u'-'))
        at = 1;
    // Nine digits at most keep the value below the limit of int, so the sum in the loop cannot
    // overflow. A sign alone is no number.
    if (at == part.size() || part.size() - at > 9)
        return std::nullopt;
    int value = 0;
    for (; at < part.size(); ++at) {
        const char16_t c = part[at].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return part.startsWith(u'-') ? -value : value;
}

// "9:30", "09:30": a time of day on the requested day.
std::optional<QDateTime> timeOfDay(QStringView text, const QDateTime &day, const Calendar &calendar)
{
    // "09:30" is the longest form accepted, at five characters.
    if (text.size() > 5)
        return std::nullopt;
    QList<int> numbers;
    for (const QStringView part : text.split(u':', Qt::SkipEmptyParts)) {
        if (const std::optional<int> number = integer(part))
            numbers.append(*number);
    }
    if (numbers.size() != 2)
        return std::nullopt;
    const int hour = numbers[0];
    const int minute = numbers[1];
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    // Only the calendar date of `day` is used; its own time of day does not matter. "9:30" becomes
    // minute 570 of that date.
    return storable(calendar.instant(calendar.date(day), hour * 60 + minute));
}

// Reads a number as an epoch value and a string as one of the text forms. The text forms cannot be
// confused: one with a zone has at least 20 characters, a local one has 10, 16 or 19, and a time
// of day has at most 5.
std::optional<ReadDate> date(const std::optional<JSONValue> &value, const QDateTime &day, const Calendar &calendar)
{
    if (!value)
        return std::nullopt;
    if (const std::optional<double> number = value->number()) {
        // 1,700,000,000 is below the threshold and is multiplied by 1000; 1,700,000,000,000 is
        // above it and is taken as it stands. Negative numbers always count as seconds.
        const double milliseconds = *number > millisecondsThreshold ? *number : *number * 1000;
        if (const auto instant = fromMilliseconds(milliseconds))
            return ReadDate { *instant, false };
        return std::nullopt;
    }
    if (value->kind() != JSONValue::Kind::String)
        return std::nullopt;
    // `trimmed` below is only a view into this string, so the string has to live until the last
    // form has been tried.
    const QString raw = *value->string();
    qsizetype from = 0;
    qsizetype to = raw.size();
    while (from < to && (raw[from] == u' ' || raw[from] == u'\t'))
        ++from;
    while (to > from && (raw[to - 1] == u' ' || raw[to - 1] == u'\t'))
        --to;
    const QStringView trimmed = QStringView(raw).sliced(from, to - from);
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const auto instant = internetDateTime(trimmed))
        return ReadDate { *instant, false };
    if (const auto local = localDateTime(trimmed, calendar))
        return local;
    if (const auto instant = timeOfDay(trimmed, day, calendar))
        return ReadDate { *instant, false };
    return std::nullopt;
}

// Appends to both lists in place, starting from depth 0. Lists in {"data": {"agenda": {"events":
// [...]}}} are found, since "agenda" sits at depth 2; one object deeper they are not. A payload
// that is not an object adds nothing.
void collect(const JSONValue &value, int depth, QList<JSONValue> &events, QList<JSONValue> &tasks)
{
    const JSONValue::Object *members = value.object();
    if (!members || depth > deepestLevel)
        return;
    // The object's map is ordered by name, so the lists come in the same order however the
    // service wrote them.
    for (auto it = members->cbegin(); it != members->cend(); ++it) {
        if (const JSONValue::Array *list = it->array()) {
            const QString name = it.key().toLower();
            // "event" is tested first, so a list called "taskEvents" counts as events. Names are
            // compared in lower case, and a list matching none of the words is skipped without
            // looking inside it.
            if (name.contains("event"_L1))
                events.append(*list);
            else if (name.contains("task"_L1) || name.contains("overdue"_L1) || name.contains("todo"_L1))
                tasks.append(*list);
        } else if (it->object()) {
            collect(*it, depth + 1, events, tasks);
        }
    }
}

std::optional<QString> calendarName(const JSONValue &raw)
{
    static const QStringList names { u"calendar"_s, u"calendarName"_s, u"calendar_name"_s, u"calendarTitle"_s };
    static const QStringList objectNames { u"name"_s, u"title"_s };
    const std::optional<JSONValue> value = first(raw, names);
    // The calendar may be given as an object rather than a plain text; its name or title is used
    // then.
    if (value && value->object())
        return text(first(*value, objectNames));
    return text(value);
}

// Builds a fixed plan item, or nothing when the entry lacks an identifier, a title, a timed start
// or an end, or when no part of it falls into the window that opens with `dayStart`.
std::optional<PlanItem> event(
    const JSONValue &raw, const QDateTime &day, const QDateTime &dayStart, const Calendar &calendar)
{
    static const QStringList idNames { u"id"_s, u"uid"_s };
    static const QStringList titleNames { u"title"_s, u"name"_s, u"summary"_s };
    static const QStringList allDayNames { u"allDay"_s, u"all_day"_s, u"isAllDay"_s };
    static const QStringList startNames { u"start"_s, u"startsAt"_s, u"start_time"_s, u"startDate"_s, u"from"_s };
    static const QStringList endNames { u"end"_s, u"endsAt"_s, u"end_time"_s, u"endDate"_s, u"to"_s };
    static const QStringList durationNames { u"durationMinutes"_s, u"duration_minutes"_s, u"duration"_s };
    static const QStringList locationNames { u"location"_s, u"place"_s };
    static const QStringList notesNames { u"notes"_s, u"description"_s, u"body"_s };
    static const QStringList linkNames { u"url"_s, u"link"_s, u"meetingUrl"_s, u"meeting_url"_s, u"conferenceUrl"_s,
        u"hangoutLink"_s };

    const std::optional<QString> identifier = text(first(raw, idNames));
    const std::optional<QString> title = text(first(raw, titleNames));
    if (!identifier || !title)
        return std::nullopt;
    // All-day events are no blocks of the plan.
    if (isTrue(first(raw, allDayNames)))
        return std::nullopt;
    const std::optional<ReadDate> start = date(first(raw, startNames), day, calendar);
    if (!start || start->dateOnly)
        return std::nullopt;

    std::optional<QDateTime> end;
    // A readable end wins over a duration. An end that is present but unreadable still lets the
    // duration be tried.
    if (const std::optional<ReadDate> readEnd = date(first(raw, endNames), day, calendar))
        end = readEnd->instant;
    else if (const std::optional<JSONValue> duration = first(raw, durationNames); duration && duration->number())
        end = fromMilliseconds(*duration->number() * 60'000 + double(start->instant.toMSecsSinceEpoch()));
    if (!end)
        return std::nullopt;

    // A long event is cut two days after the requested day began, and one that began earlier
    // starts with the day.
    const QDateTime cap = calendar.addDays(dayStart, 2);
    const QDateTime cappedEnd = std::min(*end, cap);
    const QDateTime itemStart = std::max(start->instant, dayStart);
    // Drops events over before the day began, those starting at or after the cap, and those whose
    // end is not after their start. An event from 22:00 the evening before until 01:00 stays, as
    // one hour from the start of the day.
    if (cappedEnd <= itemStart)
        return std::nullopt;

    PlanItem item;
    // The day of the clipped start is part of the id, so entries that share an identifier on
    // different days remain separate items when merged by id. The source key below stays without
    // the day.
    item.id = sourceKey(ItemSource::Yarvo, *identifier) + u'@' + DayKey::string(itemStart, calendar);
    item.title = *title;
    item.category = Category::Project;
    item.start = itemStart;
    // In seconds, with fractions of a second kept.
    item.duration = double(itemStart.msecsTo(cappedEnd)) / 1000;
    item.isFixed = true;
    item.source = ItemSource::Yarvo;
    item.sourceKeys = { sourceKey(ItemSource::Yarvo, *identifier) };
    item.details = ItemDetails::make(calendarName(raw), text(first(raw, locationNames)), text(first(raw, notesNames)),
        text(first(raw, linkNames)), std::nullopt);
    return item;
}

// Builds an open task, or nothing when the identifier or title is missing or the entry counts as
// finished. An unreadable deadline or estimate does not cost the task: it goes in with no deadline
// or with the default estimate.
std::optional<OpenTask> task(const JSONValue &raw, const QDateTime &day, const Calendar &calendar)
{
    static const QStringList idNames { u"id"_s, u"uid"_s };
    static const QStringList titleNames { u"title"_s, u"name"_s, u"text"_s };
    static const QStringList completedNames { u"completed"_s, u"done"_s, u"isCompleted"_s, u"is_completed"_s };
    static const QStringList statusNames { u"status"_s };
    static const QStringList finishedStates { u"done"_s, u"completed"_s, u"cancelled"_s, u"canceled"_s };
    static const QStringList deadlineNames { u"due"_s, u"dueDate"_s, u"due_date"_s, u"deadline"_s, u"date"_s,
        u"scheduled"_s, u"scheduledAt"_s, u"start"_s };
    static const QStringList estimateNames { u"estimateMinutes"_s, u"estimate_minutes"_s, u"durationMinutes"_s,
        u"duration_minutes"_s, u"estimate"_s, u"duration"_s };

    const std::optional<QString> identifier = text(first(raw, idNames));
    const std::optional<QString> title = text(first(raw, titleNames));
    if (!identifier || !title)
        return std::nullopt;
    if (isTrue(first(raw, completedNames)))
        return std::nullopt;
    // Checked in addition to the flags above, so a task is left out if either says it is finished.
    // The comparison ignores case.
    if (const std::optional<QString> status = text(first(raw, statusNames));
        status && finishedStates.contains(status->toLower()))
        return std::nullopt;

    std::optional<QDateTime> deadline;
    if (const std::optional<ReadDate> due = date(first(raw, deadlineNames), day, calendar)) {
        // A due day without a time is due one minute before that day ends.
        deadline = due->dateOnly ? storable(calendar.instant(calendar.date(due->instant), 1439)) : due->instant;
    }

    double estimate = defaultEstimate;
    if (const std::optional<JSONValue> minutes = first(raw, estimateNames); minutes && minutes->number()) {
        const double m = *minutes->number();
        // Up to 5 minutes, zero and negative values included, gives 300 seconds; 45 gives 2700;
        // 600 is capped at 480 minutes, which is 28,800 seconds.
        estimate = m <= 5 ? shortestEstimate : std::min(m, longestEstimateMinutes) * 60;
    }

    OpenTask result;
    // The source key serves as the id too, so the same identifier yields the same id on every
    // pull.
    result.id = sourceKey(ItemSource::Yarvo, *identifier);
    result.title = *title;
    result.category = Category::Focus;
    result.estimate = estimate;
    result.deadline = deadline;
    result.source = ItemSource::Yarvo;
    result.sourceKeys = { result.id };
    result.postponeCount = 0;
    result.splittable = false;
    result.minChunk = 1800;
    return result;
}

} // namespace

// Collects first and reads afterwards, so all the lists of one sort end up in a single sequence in
// the order they were found. Entries with the same identifier are not folded here. A payload
// without matching lists gives an empty agenda.
Agenda map(const JSONValue &payload, const QDateTime &day, const Calendar &calendar)
{
    QList<JSONValue> rawEvents;
    QList<JSONValue> rawTasks;
    collect(payload, 0, rawEvents, rawTasks);
    const QDateTime dayStart = calendar.startOfDay(day);

    Agenda agenda;
    // The const view keeps the loop from detaching the Qt list, which could copy it.
    for (const JSONValue &raw : std::as_const(rawEvents)) {
        if (std::optional<PlanItem> item = event(raw, day, dayStart, calendar))
            agenda.events.append(std::move(*item));
    }
    for (const JSONValue &raw : std::as_const(rawTasks)) {
        if (std::optional<OpenTask> item = task(raw, day, calendar))
            agenda.tasks.append(std::move(*item));
    }
    return agenda;
}

} // namespace YarvoMapper
