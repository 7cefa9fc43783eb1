#include "vdir/VdirFolder.h"

#include "vdir/DateList.h"
#include "vdir/IcsNesting.h"
#include "vdir/IcsText.h"
#include "vdir/RecurrenceExpansion.h"
#include "vdir/RegularFile.h"
#include "vdir/TodoEdit.h"
#include "vdir/ZoneCache.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTimeZone>

#include <algorithm>
#include <libical/ical.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace VdirFolder {

using RecurrenceExpansion::seconds;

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
// arrives (that costs no more than parsing the event did). Each occurrence becomes a plan item
// of its own, so the read keeps no more than a day's plan can lay out.
constexpr int mostOccurrences = 1000;
constexpr int mostPerFile = 2000;
constexpr int mostPerRead = 5000;
// libical keeps this many values of one EXDATE or RDATE list; an event with as many is read
// from the file's text.
constexpr int mostValuesKept = 500;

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
    QByteArray bytes;
};

// Every ".ics" file of every collection, ordered by path, so that the first file of an
// identifier wins whatever order the file system lists them in. Each file is parsed, handed to
// `visit` and freed before the next, so a read holds one parsed file at a time. An entry that
// cannot be read is left out and named, so one bad file costs only itself.
template<typename T, typename Visit>
bool forEachDocument(
    const QString &root, Result<T> &result, ReadBudget &budget, const std::atomic_bool *abandoned, Visit visit)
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
            if (budget.pastDeadline()) {
                result.unread.append(path);
                continue;
            }
            Component parsed;
            QByteArray bytes;
            {
                RegularFile::Contents contents = RegularFile::read(path, largestFile);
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
                bytes = std::move(contents.bytes);
                parsed.reset(icalparser_parse_string(bytes.constData()));
            }
            if (!parsed || icalcomponent_isa(parsed.get()) != ICAL_VCALENDAR_COMPONENT) {
                result.skipped.append(path);
                continue;
            }
            visit(Document { path, name, std::move(parsed), bytes });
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

// A time without a zone reads as if it were UTC (as `seconds` gives it); `instant` puts such a
// value on the user's clock.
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

// A date or time property of a component in the zone its TZID names, resolved through the
// read's zones rather than libical's own lookup, which would expand each file's VTIMEZONE anew.
icaltimetype timeOf(icalproperty *property, ZoneCache &zones)
{
    icalvalue *value = icalproperty_get_value(property);
    icaltimetype time = icaltime_null_time();
    switch (value ? icalvalue_isa(value) : ICAL_NO_VALUE) {
    case ICAL_DATETIMEPERIOD_VALUE: {
        const icaldatetimeperiodtype stated = icalvalue_get_datetimeperiod(value);
        time = icaltime_is_null_time(stated.time) ? stated.period.start : stated.time;
        break;
    }
    case ICAL_PERIOD_VALUE:
        time = icalvalue_get_period(value).start;
        break;
    case ICAL_DATE_VALUE:
        time = icalvalue_get_date(value);
        break;
    case ICAL_DATETIME_VALUE:
        time = icalvalue_get_datetime(value);
        break;
    default:
        break;
    }
    if (!icaltime_is_utc(time))
        time.zone = nullptr;
    return zones.resolve(property, time);
}

// Seconds from start to end: DTEND, else DURATION, else none at all.
qint64 lengthOf(icalcomponent *event, icaltimetype start, ZoneCache &zones)
{
    if (icalproperty *end = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY))
        return qint64(seconds(timeOf(end, zones)) - seconds(start));
    if (icalproperty *duration = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY))
        return icaldurationtype_as_int(icalproperty_get_duration(duration));
    return 0;
}

bool isFloating(icaltimetype time)
{
    return !time.is_date && !time.zone && !icaltime_is_utc(time);
}

// What is left of the read's budgets of occurrences.
struct Budget
{
    int file = mostPerFile;
    int read = mostPerRead;

    // Occurrences the next event may keep.
    int allowance() const { return std::max(1, std::min({ mostOccurrences, file, read })); }
    void spend(int kept)
    {
        file -= kept;
        read -= kept;
    }
};

// The EXDATE or RDATE values of an event: libical's, or, where it may have cut the list, the
// file's own.
QList<icaltimetype> datesOf(icalcomponent *event, icalproperty_kind kind, const IcsText::Component *text,
    const QByteArray &name, ZoneCache &zones)
{
    QList<icaltimetype> dates;
    for (icalproperty *line = icalcomponent_get_first_property(event, kind); line;
         line = icalcomponent_get_next_property(event, kind))
        dates.append(timeOf(line, zones));
    if (text && dates.size() >= mostValuesKept) {
        QList<icaltimetype> whole = DateList::times(*text, name, zones);
        if (whole.size() > dates.size())
            dates = std::move(whole);
    }
    return dates;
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
    const Calendar &floating, const QStringList &addresses, const std::atomic_bool *abandoned, int cpuMilliseconds)
{
    Result<QList<CalendarEvent>> result;
    QList<CalendarEvent> events;
    QSet<QString> seen;
    Budget budget;
    ReadBudget steps(readSteps, cpuMilliseconds);
    ZoneCache zones;
    const QTimeZone &zone = floating.timeZone();
    const time_t wallFrom = time_t(from.toSecsSinceEpoch() + zone.offsetFromUtc(from));
    const time_t wallTo = time_t(to.toSecsSinceEpoch() + zone.offsetFromUtc(to));
    const auto inWindow
        = [&](const QDateTime &start, qint64 length) { return start < to && start.addSecs(length) >= from; };
    const auto readDocument = [&](const Document &document) {
        icalcomponent *calendar = document.root.get();
        zones.enter(calendar, document.bytes);
        budget.file = mostPerFile;
        QSet<QString> here;
        QHash<QString, QSet<time_t>> overridden;
        // The events as the text has them, read only for an event whose lists libical may have cut.
        std::optional<QList<IcsText::Component>> texts;
        const auto textOf = [&](int index) -> const IcsText::Component * {
            if (!texts) {
                texts = IcsText::components(document.bytes, "VEVENT");
                texts->removeIf([](const IcsText::Component &c) { return c.depth != 1; });
            }
            return index < texts->size() ? &texts->at(index) : nullptr;
        };
        for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            const QString uid = text(icalcomponent_get_uid(event));
            if (icalproperty *id = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY))
                overridden[uid].insert(seconds(timeOf(id, zones)));
        }
        int index = -1;
        for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            ++index;
            const QString uid = text(icalcomponent_get_uid(event));
            icalproperty *dtstart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
            if (uid.isEmpty() || seen.contains(uid) || !dtstart)
                continue;
            here.insert(uid);
            const icaltimetype start = timeOf(dtstart, zones);
            const qint64 length = lengthOf(event, start, zones);
            const bool floatingTime = isFloating(start);
            // The texts are read only for an event that keeps an occurrence.
            std::optional<CalendarEvent> shape;
            const auto keep = [&](const QDateTime &at, const QDateTime &original) {
                if (!shape)
                    shape = shapeOf(event, uid, document.collection, declinedBy(event, addresses));
                events.append(occurrence(*shape, at, length));
                events.last().occurrence = original;
            };
            if (icalproperty *id = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY)) {
                // An override stands for one occurrence of its own, wherever it was moved to.
                const QDateTime at = instant(seconds(start), floatingTime, floating);
                if (inWindow(at, length)) {
                    const icaltimetype replaces = timeOf(id, zones);
                    keep(at, instant(seconds(replaces), isFloating(replaces), floating));
                    budget.spend(1);
                }
                continue;
            }
            const int allowance = budget.allowance();
            QList<time_t> starts;
            bool capped = false;
            icalproperty *rrule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
            if (rrule) {
                // Floating times are compared as if they were UTC: the window is put on the
                // user's clock, and an hour around it is taken too for a change of the clocks.
                const RecurrenceExpansion::Window window { floatingTime ? wallFrom : time_t(from.toSecsSinceEpoch()),
                    floatingTime ? wallTo : time_t(to.toSecsSinceEpoch()), length, floatingTime ? 3600 : 0, allowance };
                RecurrenceExpansion::Starts expanded
                    = RecurrenceExpansion::expand(icalproperty_get_rrule(rrule), start, window, steps);
                starts = std::move(expanded.starts);
                capped = expanded.capped;
            } else {
                starts.append(seconds(start));
            }
            const bool recurs = rrule || hasProperty(event, ICAL_RDATE_PROPERTY);
            const int rdates = icalcomponent_count_properties(event, ICAL_RDATE_PROPERTY);
            const int exdates = icalcomponent_count_properties(event, ICAL_EXDATE_PROPERTY);
            for (const icaltimetype &at : datesOf(
                     event, ICAL_RDATE_PROPERTY, rdates >= mostValuesKept ? textOf(index) : nullptr, "RDATE", zones)) {
                if (!icaltime_is_null_time(at))
                    starts.append(seconds(at));
            }
            QSet<time_t> excluded;
            for (const icaltimetype &at : datesOf(
                     event, ICAL_EXDATE_PROPERTY, exdates >= mostValuesKept ? textOf(index) : nullptr, "EXDATE", zones))
                excluded.insert(seconds(at));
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
                keep(occurs, recurs ? occurs : QDateTime());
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
    const bool read = forEachDocument(root, result, steps, abandoned, readDocument);
    result.steps = steps.stepsTaken();
    if (!read)
        return result;
    result.items = events;
    return result;
}

Result<QList<CalendarTodo>> readTodos(const QString &root, const std::atomic_bool *abandoned, int cpuMilliseconds)
{
    Result<QList<CalendarTodo>> result;
    QList<CalendarTodo> todos;
    ReadBudget budget(0, cpuMilliseconds);
    ZoneCache zones;
    const auto readDocument = [&](const Document &document) {
        icalcomponent *calendar = document.root.get();
        zones.enter(calendar, document.bytes);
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
            if (icalproperty *dueLine = icalcomponent_get_first_property(todo, ICAL_DUE_PROPERTY)) {
                icaltimetype due = timeOf(dueLine, zones);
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
    if (!forEachDocument(root, result, budget, abandoned, readDocument))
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
