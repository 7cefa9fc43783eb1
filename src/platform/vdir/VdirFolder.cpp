#include "vdir/VdirFolder.h"

#include "vdir/TodoEdit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <libical/ical.h>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace VdirFolder {

namespace {

// A file larger than any calendar item a person keeps is not read: parsing it would stall every
// pull.
constexpr qint64 largestFile = 4 * 1024 * 1024;
// Occurrences of one event taken from one read, and rule steps walked before the window when a
// COUNT forbids jumping there.
constexpr int mostOccurrences = 1000;
constexpr int mostSteps = 10000;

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
// identifier wins whatever order the file system lists them in.
template<typename T> bool readDocuments(const QString &root, std::vector<Document> &documents, Result<T> &result)
{
    const QFileInfo rootInfo(root);
    if (!rootInfo.isDir() || !rootInfo.isReadable()) {
        result.problem = u"cannot read %1"_s.arg(root);
        return false;
    }
    result.collections = collections(root);
    for (const QString &folder : std::as_const(result.collections)) {
        const QDir dir(folder);
        if (!QFileInfo(folder).isReadable() || !QFileInfo(folder).isExecutable()) {
            result.problem = u"cannot read %1"_s.arg(folder);
            return false;
        }
        QString name = dir.dirName();
        if (QFile displayName(dir.filePath(u"displayname"_s)); displayName.open(QIODevice::ReadOnly)) {
            const QString stated = QString::fromUtf8(displayName.readAll()).trimmed();
            if (!stated.isEmpty())
                name = stated;
        }
        const QStringList files = dir.entryList({ u"*.ics"_s }, QDir::Files, QDir::Name);
        for (const QString &fileName : files) {
            const QString path = dir.filePath(fileName);
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                result.problem = u"cannot read %1: %2"_s.arg(path, file.errorString());
                return false;
            }
            if (file.size() > largestFile) {
                result.tooLarge.append(path);
                continue;
            }
            const QByteArray bytes = file.readAll();
            Component parsed(icalparser_parse_string(bytes.constData()));
            if (!parsed || icalcomponent_isa(parsed.get()) != ICAL_VCALENDAR_COMPONENT) {
                result.skipped.append(path);
                continue;
            }
            documents.push_back({ path, name, std::move(parsed) });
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

struct EventContext
{
    const Calendar *floating;
    QString calendarTitle;
    QString identifier;
    QSet<time_t> overridden; // starts of occurrences that an override replaces
    QDateTime from;
    QDateTime to;
    qint64 length = 0;
    bool floatingTime = false;
    bool declined = false;
    QList<CalendarEvent> *events;
};

CalendarEvent eventOf(icalcomponent *event, const EventContext &context, const QDateTime &start)
{
    CalendarEvent e;
    e.identifier = context.identifier;
    e.title = text(icalcomponent_get_summary(event));
    e.start = start;
    e.end = start.addSecs(context.length);
    e.allDay = icalcomponent_get_dtstart(event).is_date != 0;
    e.cancelled = icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED;
    e.declined = context.declined;
    e.calendarTitle = context.calendarTitle;
    e.location = text(icalcomponent_get_location(event));
    e.notes = text(icalcomponent_get_description(event));
    e.url = propertyText(event, ICAL_URL_PROPERTY);
    return e;
}

void collectOccurrence(icalcomponent *event, time_t at, EventContext &context)
{
    if (context.overridden.contains(at))
        return;
    const QDateTime start = instant(at, context.floatingTime, *context.floating);
    if (start >= context.to || start.addSecs(context.length) < context.from)
        return;
    context.events->append(eventOf(event, context, start));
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

struct RuleWalk
{
    time_t from; // seconds, as `seconds` gives them
    time_t to;
    qint64 length;
    QList<time_t> *starts;
    bool capped = false;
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

// The rule's starts that can touch the window. Without a COUNT the walk begins near the window,
// not at DTSTART, so an old rule with a short interval costs no more than a new one. With a
// COUNT every step from DTSTART counts; a COUNT beyond what is walked is estimated from the pace
// of the first steps, and the walk then jumps as if the rule had none.
void walkRule(icalrecurrencetype rule, icaltimetype start, RuleWalk &walk)
{
    std::unique_ptr<icalrecur_iterator, void (*)(icalrecur_iterator *)> it(
        icalrecur_iterator_new(rule, start), icalrecur_iterator_free);
    if (!it)
        return;
    const time_t first = seconds(start);
    const time_t reach = walk.from - time_t(std::max<qint64>(walk.length, 0));
    const bool jumped
        = rule.count == 0 && reach > first && icalrecur_iterator_set_start(it.get(), like(start, reach)) != 0;
    int steps = 0;
    for (icaltimetype next = icalrecur_iterator_next(it.get()); !icaltime_is_null_time(next);
         next = icalrecur_iterator_next(it.get())) {
        next.zone = start.zone;
        const time_t at = seconds(next);
        if (at >= walk.to)
            return;
        if (at >= reach) {
            walk.starts->append(at);
            if (walk.starts->size() >= mostOccurrences) {
                walk.capped = true;
                return;
            }
        }
        if (jumped || ++steps < mostSteps)
            continue;
        if (rule.count > 0) {
            const double pace = double(at - first) / steps;
            if (double(first) + pace * rule.count < double(reach))
                return; // the count ran out before the window
            rule.count = 0;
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
    const Calendar &floating, const QStringList &addresses)
{
    Result<QList<CalendarEvent>> result;
    std::vector<Document> documents;
    if (!readDocuments(root, documents, result))
        return result;

    QList<CalendarEvent> events;
    QSet<QString> seen;
    for (const Document &document : std::as_const(documents)) {
        icalcomponent *calendar = document.root.get();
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
            EventContext context { &floating, document.collection, uid, {}, from, to, lengthOf(event),
                isFloating(start), declinedBy(event, addresses), &events };
            if (hasProperty(event, ICAL_RECURRENCEID_PROPERTY)) {
                // An override stands for one occurrence of its own, wherever it was moved to.
                const QDateTime at = instant(seconds(start), context.floatingTime, floating);
                if (at.addSecs(context.length) >= from && at < to)
                    events.append(eventOf(event, context, at));
                continue;
            }
            context.overridden = overridden.value(uid);
            QList<time_t> starts;
            if (icalproperty *rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY)) {
                // Floating times are compared as if they were UTC: no zone is further from UTC
                // than 14 hours.
                const qint64 slack = context.floatingTime ? 14 * 3600 : 0;
                RuleWalk walk { time_t(from.toSecsSinceEpoch() - slack), time_t(to.toSecsSinceEpoch() + slack),
                    context.length, &starts };
                walkRule(icalproperty_get_rrule(rrule), start, walk);
                if (walk.capped)
                    result.capped.append(uid);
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
            std::sort(starts.begin(), starts.end());
            starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
            for (const time_t at : std::as_const(starts)) {
                if (!excluded.contains(at))
                    collectOccurrence(event, at, context);
            }
        }
        for (const QString &uid : std::as_const(here)) {
            seen.insert(uid);
            result.index.insert(uid, document.path);
        }
    }
    result.items = events;
    return result;
}

Result<QList<CalendarTodo>> readTodos(const QString &root)
{
    Result<QList<CalendarTodo>> result;
    std::vector<Document> documents;
    if (!readDocuments(root, documents, result))
        return result;

    QList<CalendarTodo> todos;
    for (const Document &document : std::as_const(documents)) {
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
    }
    result.items = todos;
    return result;
}

std::optional<QString> findTodo(const QString &root, const QString &identifier)
{
    for (const QString &folder : collections(root)) {
        const QDir dir(folder);
        for (const QString &fileName : dir.entryList({ u"*.ics"_s }, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(fileName));
            if (file.size() <= largestFile && file.open(QIODevice::ReadOnly)
                && TodoEdit::holds(file.readAll(), identifier))
                return file.fileName();
        }
    }
    return std::nullopt;
}

std::optional<CalendarStore::Failure> setCompleted(
    const QString &path, const QString &identifier, bool completed, const QDateTime &now)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.exists() ? CalendarStore::Failure::Io : CalendarStore::Failure::NotFound;
    if (file.size() > largestFile)
        return CalendarStore::Failure::NotFound;
    const QByteArray document = file.readAll();
    file.close();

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
