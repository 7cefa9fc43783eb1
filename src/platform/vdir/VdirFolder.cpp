#include "vdir/VdirFolder.h"

#include "vdir/IcsNesting.h"
#include "vdir/RegularFile.h"
#include "vdir/TodoEdit.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <libical/ical.h>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace VdirFolder {

namespace {

// A file larger than any calendar item a person keeps is not read: parsing it would stall every
// pull.
constexpr qint64 largestFile = 4 * 1024 * 1024;
// A collection's name is a line; a longer "displayname" is no name.
constexpr qint64 largestName = 4096;
// Real calendars nest three or four levels (calendar, event, alarm); a parser that builds and
// frees components recursively must never see the thousands a hostile file can hold.
constexpr int deepestNesting = 32;
// Occurrences kept from one read: per event, per file and for the whole read. An honest calendar
// has a few dozen in the planner's two days; a flood of rules that repeat every second stops
// here, so what a read costs grows with what it keeps. Every event keeps its first occurrence
// whatever the file and the read have spent, so an ordinary meeting behind a flooded file still
// arrives (that costs no more than parsing the event did).
constexpr int mostOccurrences = 1000;
constexpr int mostPerFile = 5000;
constexpr int mostPerRead = 20000;
// Rule steps walked before the window when a COUNT forbids jumping there: per rule, and for the
// whole read. With the read's steps spent, a COUNT is judged from the pace of fewer steps.
constexpr int mostSteps = 10000;
constexpr int fewestSteps = 100;
constexpr qint64 mostStepsPerRead = 500000;

struct ComponentDeleter
{
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

struct Document
{
    QString path;
    QString collection;
    Component root;
};

// Every ".ics" file of every collection, ordered by path, so that the first file of an
// identifier wins whatever order the file system lists them in. Each file is parsed, handed to
// `visit` and freed before the next, so a read holds one parsed file at a time. An entry that
// cannot be read is left out and named, so one bad file costs only itself.
template<typename T, typename Visit>
bool forEachDocument(const QString &root, Result<T> &result, const std::atomic_bool *abandoned, Visit visit)
{
    const QFileInfo rootInfo(root);
    if (!rootInfo.isDir() || !rootInfo.isReadable()) {
        result.problem = u"cannot read %1"_s.arg(root);
        return false;
    }
    const auto gone = [&] {
        if (!abandoned || !abandoned->load(std::memory_order_relaxed))
            return false;
        result.problem = u"the read was abandoned"_s;
        return true;
    };
    result.collections = collections(root);
    for (const QString &folder : std::as_const(result.collections)) {
        if (gone())
            return false;
        const QDir dir(folder);
        if (!QFileInfo(folder).isReadable() || !QFileInfo(folder).isExecutable()) {
            result.unreadable.insert(folder, u"the folder cannot be read"_s);
            continue;
        }
        QString name = dir.dirName();
        if (const RegularFile::Contents stated = RegularFile::read(dir.filePath(u"displayname"_s), largestName);
            stated.outcome == RegularFile::Contents::Outcome::Read) {
            const QString trimmed = QString::fromUtf8(stated.bytes).trimmed();
            if (!trimmed.isEmpty())
                name = trimmed;
        }
        // System entries too (pipes, sockets, broken links): they are named as unreadable rather
        // than passed over in silence.
        const QStringList files = dir.entryList({ u"*.ics"_s }, QDir::Files | QDir::System, QDir::Name);
        for (const QString &fileName : files) {
            if (gone())
                return false;
            const QString path = dir.filePath(fileName);
            Component parsed;
            {
                const RegularFile::Contents contents = RegularFile::read(path, largestFile);
                switch (contents.outcome) {
                case RegularFile::Contents::Outcome::Read:
                    break;
                case RegularFile::Contents::Outcome::TooLarge:
                    result.tooLarge.append(path);
                    continue;
                case RegularFile::Contents::Outcome::NotRegular:
                case RegularFile::Contents::Outcome::Failed:
                    result.unreadable.insert(path, contents.problem);
                    continue;
                }
                if (IcsNesting::deeperThan(contents.bytes, deepestNesting)) {
                    result.unreadable.insert(path, u"components nest deeper than %1 levels"_s.arg(deepestNesting));
                    continue;
                }
                parsed.reset(icalparser_parse_string(contents.bytes.constData()));
            }
            if (!parsed || icalcomponent_isa(parsed.get()) != ICAL_VCALENDAR_COMPONENT) {
                result.skipped.append(path);
                continue;
            }
            visit(Document { path, name, std::move(parsed) });
        }
    }
    return true;
}

QString text(const char *value)
{
    return value ? QString::fromUtf8(value) : QString();
}

QString propertyText(icalcomponent *component, icalproperty_kind kind)
{
    icalproperty *property = icalcomponent_get_first_property(component, kind);
    return property ? text(icalproperty_get_value_as_string(property)) : QString();
}

bool hasProperty(icalcomponent *component, icalproperty_kind kind)
{
    return icalcomponent_get_first_property(component, kind) != nullptr;
}

// A time as UTC seconds. A time without a zone reads as if it were UTC (what libical does with
// it, too), so that values stay comparable with the spans libical computes; `instant` then puts
// such a value on the user's clock.
time_t seconds(icaltimetype time)
{
    return icaltime_as_timet_with_zone(time, time.zone ? time.zone : icaltimezone_get_utc_timezone());
}

QDateTime instant(time_t value, bool floating, const Calendar &calendar)
{
    const QDateTime utc = QDateTime::fromSecsSinceEpoch(qint64(value), QTimeZone::utc());
    if (!floating)
        return utc;
    const QTime clock = utc.time();
    return calendar.instant(utc.date(), clock.hour() * 60 + clock.minute()).addSecs(clock.second());
}

bool declinedBy(icalcomponent *event, const QStringList &addresses)
{
    for (icalproperty *attendee = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); attendee;
         attendee = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY)) {
        icalparameter *status = icalproperty_get_first_parameter(attendee, ICAL_PARTSTAT_PARAMETER);
        if (!status || icalparameter_get_partstat(status) != ICAL_PARTSTAT_DECLINED)
            continue;
        QString address = text(icalproperty_get_attendee(attendee)).trimmed();
        if (address.startsWith(u"mailto:"_s, Qt::CaseInsensitive))
            address = address.mid(7);
        if (addresses.contains(address, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// What every occurrence of one event shares. Built once per event, so its occurrences share the
// texts instead of each holding copies.
CalendarEvent shapeOf(icalcomponent *event, const QString &identifier, const QString &calendarTitle, bool declined)
{
    CalendarEvent e;
    e.identifier = identifier;
    e.title = text(icalcomponent_get_summary(event));
    e.allDay = icalcomponent_get_dtstart(event).is_date != 0;
    e.cancelled = icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED;
    e.declined = declined;
    e.calendarTitle = calendarTitle;
    e.location = text(icalcomponent_get_location(event));
    e.notes = text(icalcomponent_get_description(event));
    e.url = propertyText(event, ICAL_URL_PROPERTY);
    return e;
}

CalendarEvent occurrence(const CalendarEvent &shape, const QDateTime &start, qint64 length)
{
    CalendarEvent e = shape;
    e.start = start;
    e.end = start.addSecs(length);
    return e;
}

// Seconds from start to end: DTEND, else DURATION, else none at all.
qint64 lengthOf(icalcomponent *event)
{
    const icaltimetype start = icalcomponent_get_dtstart(event);
    if (hasProperty(event, ICAL_DTEND_PROPERTY))
        return qint64(seconds(icalcomponent_get_dtend(event)) - seconds(start));
    if (hasProperty(event, ICAL_DURATION_PROPERTY))
        return icaldurationtype_as_int(icalcomponent_get_duration(event));
    return 0;
}

// libical resolves the zone of DTSTART and DTEND itself, not that of RECURRENCE-ID: the
// file's own VTIMEZONE first, then the system's zone of that name.
icaltimetype zoned(icalcomponent *calendar, icalproperty *property, icaltimetype time)
{
    icalparameter *tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    if (!tzid || time.is_date || icaltime_is_utc(time))
        return time;
    const char *name = icalparameter_get_tzid(tzid);
    icaltimezone *zone = icalcomponent_get_timezone(calendar, name);
    if (!zone)
        zone = icaltimezone_get_builtin_timezone(name);
    return zone ? icaltime_set_timezone(&time, zone) : time;
}

bool isFloating(icaltimetype time)
{
    return !time.is_date && !time.zone && !icaltime_is_utc(time);
}

// What is left of the read's budgets.
struct Budget
{
    int file = mostPerFile;
    int read = mostPerRead;
    qint64 steps = mostStepsPerRead;

    // Occurrences the next event may keep.
    int allowance() const { return std::max(1, std::min({ mostOccurrences, file, read })); }
    void spend(int kept)
    {
        file -= kept;
        read -= kept;
    }
};

struct RuleWalk
{
    time_t from; // seconds, as `seconds` gives them
    time_t to;
    qint64 length;
    time_t slack; // starts this much around the window are taken too, without counting
    QList<time_t> *starts;
    int most; // starts inside the window taken at most
    qint64 *steps; // the read's steps left
    int inside = 0;
    bool capped = false; // a start beyond `most` was left
};

// A point in seconds as a time like `start`: in its zone, floating or a date alike.
icaltimetype like(icaltimetype start, time_t at)
{
    const icaltimezone *zone = start.zone ? start.zone : icaltimezone_get_utc_timezone();
    icaltimetype time = icaltime_from_timet_with_zone(at, start.is_date, zone);
    if (!start.zone && !icaltime_is_utc(start))
        time.zone = nullptr; // floating, read as if it were UTC
    return time;
}

// Takes one start of a walk; false when the walk is over: past the window, or a start in it
// beyond what the event may keep.
bool take(RuleWalk &walk, time_t reach, time_t at)
{
    if (at >= walk.to + walk.slack)
        return false;
    if (at >= reach && at < walk.to) {
        if (walk.inside == walk.most) {
            walk.capped = true;
            return false;
        }
        ++walk.inside;
        walk.starts->append(at);
    } else if (at >= reach - walk.slack && walk.starts->size() - walk.inside < mostOccurrences) {
        walk.starts->append(at);
    }
    return true;
}

// The seconds between two starts of a rule that steps evenly: every n seconds, minutes or hours
// without a BY part, on a clock that never changes (UTC, or floating and read as UTC). Nothing for
// any other rule.
std::optional<qint64> evenStep(const icalrecurrencetype &rule, icaltimetype start)
{
    if (start.is_date || (start.zone && !icaltime_is_utc(start)) || rule.rscale)
        return std::nullopt;
    qint64 unit = 0;
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE:
        unit = 1;
        break;
    case ICAL_MINUTELY_RECURRENCE:
        unit = 60;
        break;
    case ICAL_HOURLY_RECURRENCE:
        unit = 3600;
        break;
    default:
        return std::nullopt;
    }
    for (const short *list : { rule.by_second, rule.by_minute, rule.by_hour, rule.by_day, rule.by_month_day,
             rule.by_year_day, rule.by_week_no, rule.by_month, rule.by_set_pos }) {
        if (list[0] != ICAL_RECURRENCE_ARRAY_MAX)
            return std::nullopt;
    }
    return unit * std::max<qint64>(rule.interval, 1);
}

// The starts of an evenly stepping rule, counted out from the first one that can touch the
// window: libical takes tens of microseconds for each step of such a rule, and a flood of them
// would cost seconds.
void countOut(const icalrecurrencetype &rule, icaltimetype start, qint64 step, RuleWalk &walk)
{
    const qint64 first = seconds(start);
    qint64 last = std::numeric_limits<qint64>::max();
    if (rule.count > 0)
        last = first + step * (qint64(rule.count) - 1);
    else if (!icaltime_is_null_time(rule.until))
        last = seconds(rule.until);
    const time_t reach = walk.from - time_t(std::max<qint64>(walk.length, 0));
    const qint64 lowest = qint64(reach - walk.slack);
    const qint64 skipped = lowest > first ? (lowest - first + step - 1) / step : 0;
    for (qint64 at = first + skipped * step; at <= last; at += step) {
        if (!take(walk, reach, time_t(at)))
            return;
    }
}

// The rule's starts that can touch the window. Without a COUNT the walk begins near the window,
// not at DTSTART, so an old rule with a short interval costs no more than a new one. With a
// COUNT every step from DTSTART counts. A COUNT that runs out a little beyond what was walked is
// walked to its end; one far beyond is turned into the UNTIL of its last occurrence, estimated
// from the pace of the steps walked (exact for a rule that steps evenly), and the walk then jumps
// as if the rule had no COUNT. So a COUNT and the UNTIL of the same last occurrence agree.
void walkRule(icalrecurrencetype rule, icaltimetype start, RuleWalk &walk)
{
    if (const std::optional<qint64> step = evenStep(rule, start)) {
        countOut(rule, start, *step, walk);
        return;
    }
    std::unique_ptr<icalrecur_iterator, void (*)(icalrecur_iterator *)> it(
        icalrecur_iterator_new(rule, start), icalrecur_iterator_free);
    if (!it)
        return;
    const time_t first = seconds(start);
    const time_t reach = walk.from - time_t(std::max<qint64>(walk.length, 0));
    const bool jumped = rule.count == 0 && reach - walk.slack > first
        && icalrecur_iterator_set_start(it.get(), like(start, reach - walk.slack)) != 0;
    const int most = int(std::clamp<qint64>(*walk.steps, fewestSteps, mostSteps));
    bool toTheEnd = false; // the COUNT ends close enough to walk every step
    int steps = 0;
    for (icaltimetype next = icalrecur_iterator_next(it.get()); !icaltime_is_null_time(next);
         next = icalrecur_iterator_next(it.get())) {
        next.zone = start.zone;
        const time_t at = seconds(next);
        if (!take(walk, reach, at))
            return;
        if (jumped)
            continue;
        --*walk.steps;
        if (++steps < most || toTheEnd)
            continue;
        if (rule.count > 0) {
            // `at` is the occurrence numbered `steps`, so the steps so far span steps - 1 gaps.
            const double pace = double(at - first) / std::max(steps - 1, 1);
            const double last = double(first) + pace * (double(rule.count) - 1);
            if (last < double(reach - walk.slack))
                return; // the count ran out before the window
            if (rule.count - steps <= mostSteps) {
                toTheEnd = true;
                continue;
            }
            rule.count = 0;
            if (last < double(walk.to + walk.slack))
                rule.until = like(start, time_t(std::llround(last)));
            walkRule(rule, start, walk);
            return;
        }
        walk.capped = true;
        return;
    }
}

} // namespace

QStringList collections(const QString &root)
{
    const QDir dir(root);
    QStringList folders;
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders.append(dir.filePath(name));
    return folders;
}

Result<QList<CalendarEvent>> readEvents(const QString &root, const QDateTime &from, const QDateTime &to,
    const Calendar &floating, const QStringList &addresses, const std::atomic_bool *abandoned)
{
    Result<QList<CalendarEvent>> result;
    QList<CalendarEvent> events;
    QSet<QString> seen;
    Budget budget;
    const QTimeZone &zone = floating.timeZone();
    const time_t wallFrom = time_t(from.toSecsSinceEpoch() + zone.offsetFromUtc(from));
    const time_t wallTo = time_t(to.toSecsSinceEpoch() + zone.offsetFromUtc(to));
    const auto inWindow
        = [&](const QDateTime &start, qint64 length) { return start < to && start.addSecs(length) >= from; };
    const auto readDocument = [&](const Document &document) {
        icalcomponent *calendar = document.root.get();
        budget.file = mostPerFile;
        QSet<QString> here;
        QHash<QString, QSet<time_t>> overridden;
        for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            const QString uid = text(icalcomponent_get_uid(event));
            if (icalproperty *id = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
                overridden[uid].insert(seconds(zoned(calendar, id, icalproperty_get_recurrenceid(id))));
        }
        for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            const QString uid = text(icalcomponent_get_uid(event));
            if (uid.isEmpty() || seen.contains(uid) || !hasProperty(event, ICAL_DTSTART_PROPERTY))
                continue;
            here.insert(uid);
            const icaltimetype start = icalcomponent_get_dtstart(event);
            const qint64 length = lengthOf(event);
            const bool floatingTime = isFloating(start);
            // The texts are read only for an event that keeps an occurrence.
            std::optional<CalendarEvent> shape;
            const auto keep = [&](const QDateTime &at) {
                if (!shape)
                    shape = shapeOf(event, uid, document.collection, declinedBy(event, addresses));
                events.append(occurrence(*shape, at, length));
            };
            if (hasProperty(event, ICAL_RECURRENCEID_PROPERTY)) {
                // An override stands for one occurrence of its own, wherever it was moved to.
                const QDateTime at = instant(seconds(start), floatingTime, floating);
                if (inWindow(at, length)) {
                    keep(at);
                    budget.spend(1);
                }
                continue;
            }
            const int allowance = budget.allowance();
            QList<time_t> starts;
            bool capped = false;
            if (icalproperty *rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)) {
                // Floating times are compared as if they were UTC: the window is put on the
                // user's clock, and an hour around it is taken too for a change of the clocks.
                RuleWalk walk { floatingTime ? wallFrom : time_t(from.toSecsSinceEpoch()),
                    floatingTime ? wallTo : time_t(to.toSecsSinceEpoch()), length, floatingTime ? 3600 : 0, &starts,
                    allowance, &budget.steps };
                walkRule(icalproperty_get_rrule(rrule), start, walk);
                capped = walk.capped;
            } else {
                starts.append(seconds(start));
            }
            for (icalproperty *rdate = icalcomponent_get_first_property(event, ICAL_RDATE_PROPERTY); rdate;
                 rdate = icalcomponent_get_next_property(event, ICAL_RDATE_PROPERTY)) {
                const icaldatetimeperiodtype value = icalproperty_get_rdate(rdate);
                const icaltimetype at = icaltime_is_null_time(value.time) ? value.period.start : value.time;
                if (!icaltime_is_null_time(at))
                    starts.append(seconds(zoned(calendar, rdate, at)));
            }
            QSet<time_t> excluded;
            for (icalproperty *exdate = icalcomponent_get_first_property(event, ICAL_EXDATE_PROPERTY); exdate;
                 exdate = icalcomponent_get_next_property(event, ICAL_EXDATE_PROPERTY))
                excluded.insert(seconds(zoned(calendar, exdate, icalproperty_get_exdate(exdate))));
            const QSet<time_t> replaced = overridden.value(uid);
            std::sort(starts.begin(), starts.end());
            starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
            int kept = 0;
            for (const time_t at : std::as_const(starts)) {
                if (excluded.contains(at) || replaced.contains(at))
                    continue;
                const QDateTime occurs = instant(at, floatingTime, floating);
                if (!inWindow(occurs, length))
                    continue;
                if (kept == allowance) {
                    capped = true;
                    break;
                }
                keep(occurs);
                ++kept;
            }
            budget.spend(kept);
            if (capped)
                result.capped.append(uid);
        }
        for (const QString &uid : std::as_const(here)) {
            seen.insert(uid);
            result.index.insert(uid, document.path);
        }
    };
    if (!forEachDocument(root, result, abandoned, readDocument))
        return result;
    result.items = events;
    return result;
}

Result<QList<CalendarTodo>> readTodos(const QString &root, const std::atomic_bool *abandoned)
{
    Result<QList<CalendarTodo>> result;
    QList<CalendarTodo> todos;
    const auto readDocument = [&](const Document &document) {
        icalcomponent *calendar = document.root.get();
        for (icalcomponent *todo = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT); todo;
             todo = icalcomponent_get_next_component(calendar, ICAL_VTODO_COMPONENT)) {
            const QString uid = text(icalcomponent_get_uid(todo));
            if (uid.isEmpty() || result.index.contains(uid) || hasProperty(todo, ICAL_RECURRENCEID_PROPERTY))
                continue;
            result.index.insert(uid, document.path);
            const icalproperty_status status = icalcomponent_get_status(todo);
            if (hasProperty(todo, ICAL_COMPLETED_PROPERTY) || status == ICAL_STATUS_COMPLETED
                || status == ICAL_STATUS_CANCELLED)
                continue;
            CalendarTodo t;
            t.identifier = uid;
            if (hasProperty(todo, ICAL_RRULE_PROPERTY)) {
                icalproperty *anchor = icalcomponent_get_first_property(todo, ICAL_DTSTART_PROPERTY);
                if (!anchor)
                    anchor = icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY);
                if (anchor) {
                    t.identifier = uid + u'#' + text(icalproperty_get_value_as_string(anchor));
                    result.index.insert(t.identifier, document.path);
                }
            }
            t.title = text(icalcomponent_get_summary(todo));
            if (hasProperty(todo, ICAL_DUE_PROPERTY)) {
                icaltimetype due = icalcomponent_get_due(todo);
                DateComponents c;
                if (!due.is_date && (due.zone || icaltime_is_utc(due))) {
                    due = icaltime_convert_to_zone(due, icaltimezone_get_utc_timezone());
                    c.timeZone = QTimeZone::utc();
                }
                c.year = due.year;
                c.month = due.month;
                c.day = due.day;
                if (!due.is_date) {
                    c.hour = due.hour;
                    c.minute = due.minute;
                    c.second = due.second;
                }
                t.due = c;
            }
            todos.append(t);
        }
    };
    if (!forEachDocument(root, result, abandoned, readDocument))
        return result;
    result.items = todos;
    return result;
}

std::optional<QString> findTodo(const QString &root, const QString &identifier)
{
    for (const QString &folder : collections(root)) {
        const QDir dir(folder);
        for (const QString &fileName : dir.entryList({ u"*.ics"_s }, QDir::Files, QDir::Name)) {
            const QString path = dir.filePath(fileName);
            const RegularFile::Contents contents = RegularFile::read(path, largestFile);
            if (contents.outcome == RegularFile::Contents::Outcome::Read && TodoEdit::holds(contents.bytes, identifier))
                return path;
        }
    }
    return std::nullopt;
}

std::optional<CalendarStore::Failure> setCompleted(
    const QString &path, const QString &identifier, bool completed, const QDateTime &now)
{
    const RegularFile::Contents contents = RegularFile::read(path, largestFile);
    if (contents.outcome == RegularFile::Contents::Outcome::Failed)
        return QFileInfo::exists(path) ? CalendarStore::Failure::Io : CalendarStore::Failure::NotFound;
    if (contents.outcome != RegularFile::Contents::Outcome::Read)
        return CalendarStore::Failure::NotFound;
    const QByteArray &document = contents.bytes;

    const auto edit = TodoEdit::completion(document, identifier, completed, now);
    if (!edit)
        return CalendarStore::Failure::NotFound;
    if (*edit == document)
        return std::nullopt;
    // QSaveFile gives the new file the permissions of the one it replaces.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return CalendarStore::Failure::Io;
    out.write(*edit);
    return out.commit() ? std::nullopt : std::optional(CalendarStore::Failure::Io);
}

} // namespace VdirFolder
