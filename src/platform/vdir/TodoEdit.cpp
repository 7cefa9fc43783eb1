/*
 * Marks a to-do in an iCalendar document as completed or open again and returns the new text. An
 * identifier is resolved to a component, the component's state decides on a list of property
 * changes, and IcsText applies them to the original bytes. A to-do without a rule just changes its
 * status; a repeating one moves to its next occurrence when completed and back when reopened, and
 * is marked completed only when no next occurrence is found. Pointers to components and lines lead
 * into the parsed list, which must outlive them.
 */
#include "vdir/TodoEdit.h"

#include "vdir/IcsText.h"

#include <libical/ical.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace TodoEdit {

namespace {

using IcsText::Change;
using IcsText::Component;
using IcsText::Line;

// Rule steps looked at for the next occurrence; a rule that finds none within them has none
// that matters.
constexpr int mostSteps = 10000;

// The first line of that name, or null; `name` must be upper case, as the parsed names are.
const Line *property(const Component &todo, const QByteArray &name)
{
    for (const Line &line : todo.properties) {
        if (line.name == name)
            return &line;
    }
    return nullptr;
}

// Empty both for a missing property and for one without a value; where the difference matters,
// `property` is asked instead.
QByteArray valueOf(const Component &todo, const QByteArray &name)
{
    const Line *line = property(todo, name);
    return line ? IcsText::value(*line).trimmed() : QByteArray();
}

// A component with a RECURRENCE-ID stands for a single occurrence under the same UID, so it is
// passed over in favour of the series itself.
const Component *master(const QList<Component> &todos, const QByteArray &uid)
{
    for (const Component &todo : todos) {
        if (valueOf(todo, "UID") == uid && !property(todo, "RECURRENCE-ID"))
            return &todo;
    }
    return nullptr;
}

icaltimetype timeOf(const QByteArray &value)
{
    return value.isEmpty() ? icaltime_null_time() : icaltime_from_string(value.constData());
}

// The string lies in a buffer that libical owns and reuses, so it is copied at once.
QByteArray textOf(icaltimetype time)
{
    return QByteArray(icaltime_as_ical_string(time));
}

// EXDATE may stand on several lines and hold several times separated by commas; values that do not
// parse are ignored.
bool excluded(const Component &todo, icaltimetype time)
{
    for (const Line &line : todo.properties) {
        if (line.name != "EXDATE")
            continue;
        for (const QByteArray &value : IcsText::value(line).split(',')) {
            const icaltimetype gone = timeOf(value.trimmed());
            if (!icaltime_is_null_time(gone) && icaltime_compare(gone, time) == 0)
                return true;
        }
    }
    return false;
}

struct Next
{
    icaltimetype at;
    int steps; // occurrences the rule makes from `from` up to it, excluded ones included
};

// The first occurrence after `from` of the to-do's rule, were the series to start at `from`.
std::optional<Next> nextOccurrence(const Component &todo, icaltimetype from, bool withCount)
{
    icalrecurrencetype rule = icalrecurrencetype_from_string(valueOf(todo, "RRULE").constData());
    if (rule.freq == ICAL_NO_RECURRENCE)
        return std::nullopt;
    // Otherwise a COUNT already lowered to 1 would end the rule at `from` and hide the occurrence
    // after it.
    if (!withCount)
        rule.count = 0;
    std::unique_ptr<icalrecur_iterator, void (*)(icalrecur_iterator *)> it(
        icalrecur_iterator_new(rule, from), icalrecur_iterator_free);
    if (!it)
        return std::nullopt;
    int steps = 0;
    for (int step = 0; step < mostSteps; ++step) {
        icaltimetype next = icalrecur_iterator_next(it.get());
        if (icaltime_is_null_time(next))
            return std::nullopt;
        next.zone = from.zone;
        if (icaltime_compare(next, from) > 0 && !excluded(todo, next))
            return Next { next, steps };
        // libical gives `from` itself first, so its direct successor has 1 step. Weekly from 1
        // March, 8 March has 1; with 8 March excluded, 15 March has 2.
        ++steps;
    }
    return std::nullopt;
}

// Only the value is rewritten: the head keeps parameters such as TZID, so `to` must be in the zone
// and form they announce.
Change moved(const Line &line, icaltimetype to)
{
    return { line.name, { IcsText::head(line) + ':' + textOf(to) } };
}

// The rule with its COUNT changed by `by`; nothing when it has none.
std::optional<Change> counted(const Component &todo, int by)
{
    const Line *rule = property(todo, "RRULE");
    if (!rule)
        return std::nullopt;
    QList<QByteArray> parts = IcsText::value(*rule).split(';');
    for (QByteArray &part : parts) {
        if (!part.toUpper().startsWith("COUNT="))
            continue;
        bool ok = false;
        const int count = part.mid(6).toInt(&ok);
        if (!ok)
            return std::nullopt;
        // The other parts of the rule stay as written. COUNT=5 changed by -1 becomes COUNT=4, and
        // the result never falls below 1.
        part = "COUNT=" + QByteArray::number(std::max(1, count + by));
        return Change { rule->name, { IcsText::head(*rule) + ':' + parts.join(';') } };
    }
    return std::nullopt;
}

// Moves the series' DTSTART and DUE so that `from`, the current start, becomes `to`.
QList<Change> shifted(const Component &todo, const Line &anchor, icaltimetype from, icaltimetype to)
{
    QList<Change> changes { moved(anchor, to) };
    // DUE keeps its distance from the start: when 1 March 09:00 becomes 8 March 09:00, a DUE of 1
    // March 17:00 becomes 8 March 17:00.
    const icaldurationtype delta = icaltime_subtract(to, from);
    for (const QByteArray &name : { QByteArrayLiteral("DTSTART"), QByteArrayLiteral("DUE") }) {
        const Line *other = property(todo, name);
        if (!other || other == &anchor)
            continue;
        icaltimetype time = timeOf(IcsText::value(*other).trimmed());
        if (!icaltime_is_null_time(time))
            changes.append(moved(*other, icaltime_add(time, delta)));
    }
    return changes;
}

struct Named
{
    const Component *todo = nullptr;
    std::optional<QByteArray> occurrence;
};

// The to-do an identifier names: a UID, or for one occurrence of a series the UID, "#" and the
// occurrence's start.
Named named(const QList<Component> &todos, const QString &identifier)
{
    const QByteArray id = identifier.toUtf8();
    // The whole identifier is tried first, since a UID may itself contain a "#".
    if (const Component *todo = master(todos, id))
        return { todo, std::nullopt };
    const qsizetype mark = id.lastIndexOf('#');
    if (mark < 0)
        return {};
    const Component *todo = master(todos, id.left(mark));
    if (!todo || !property(*todo, "RRULE"))
        return {};
    return { todo, id.mid(mark + 1) };
}

QList<Change> plain(bool completed, const QByteArray &stamp)
{
    if (completed)
        return { { "STATUS", { "STATUS:COMPLETED" } }, { "COMPLETED", { "COMPLETED:" + stamp } },
            { "PERCENT-COMPLETE", { "PERCENT-COMPLETE:100" } } };
    // COMPLETED gets no lines and so is removed; left in place, it alone would make the to-do
    // count as done.
    return { { "STATUS", { "STATUS:NEEDS-ACTION" } }, { "COMPLETED", {} },
        { "PERCENT-COMPLETE", { "PERCENT-COMPLETE:0" } } };
}

} // namespace

bool holds(const QByteArray &document, const QString &identifier)
{
    return named(IcsText::todos(document), identifier).todo != nullptr;
}

// Nothing is returned when the request cannot be met, and the document unchanged when there is
// nothing to do, so a repeated request does not raise SEQUENCE.
std::optional<QByteArray> completion(
    const QByteArray &document, const QString &identifier, bool completed, const QDateTime &now)
{
    const QList<Component> todos = IcsText::todos(document);
    const auto [todo, occurrence] = named(todos, identifier);
    if (!todo)
        return std::nullopt;

    const bool done = valueOf(*todo, "STATUS").toUpper() == "COMPLETED" || property(*todo, "COMPLETED");
    const QByteArray stamp = now.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s).toLatin1();
    QList<Change> changes;
    const Line *anchor = property(*todo, "DTSTART");
    if (!anchor)
        anchor = property(*todo, "DUE");
    if (!property(*todo, "RRULE")) {
        if (done == completed)
            return document;
        changes = plain(completed, stamp);
    } else {
        // One occurrence of a series: never the series itself while occurrences follow.
        if (!anchor)
            return std::nullopt;
        const icaltimetype current = timeOf(IcsText::value(*anchor).trimmed());
        // A bare UID does not say which past occurrence to reopen.
        if (!occurrence && !completed)
            return std::nullopt;
        const icaltimetype named = timeOf(occurrence.value_or(IcsText::value(*anchor).trimmed()));
        if (icaltime_is_null_time(current) || icaltime_is_null_time(named))
            return std::nullopt;
        const int order = icaltime_compare(named, current);
        // Occurrences are completed in order, so one later than the current start is refused.
        if (order > 0)
            return std::nullopt;
        if (completed) {
            if (order < 0 || done)
                return document; // moved past it already
            const std::optional<Next> next = nextOccurrence(*todo, current, true);
            if (!next) {
                changes = plain(true, stamp); // its last occurrence
            } else {
                // The status is left alone, so the series stays open at its next occurrence, and
                // COUNT drops by the occurrences passed.
                changes = shifted(*todo, *anchor, current, next->at);
                if (const auto count = counted(*todo, -next->steps))
                    changes.append(*count);
            }
        } else if (order == 0) {
            if (!done)
                return document;
            changes = plain(false, stamp);
        } else {
            // Moved on by exactly this occurrence: back again. Moved on further, by another
            // program: that occurrence is no longer ours to reopen.
            const std::optional<Next> next = nextOccurrence(*todo, named, false);
            if (done || !next || icaltime_compare(next->at, current) != 0)
                return std::nullopt;
            // With a weekly rule, COUNT=4 and a start of 8 March, reopening 1 March moves the
            // start back to 1 March and makes it COUNT=5.
            changes = shifted(*todo, *anchor, current, named);
            if (const auto count = counted(*todo, next->steps))
                changes.append(*count);
        }
    }

    bool ok = false;
    // A SEQUENCE of 4 becomes 5; a missing or unreadable one becomes 1.
    const int sequence = valueOf(*todo, "SEQUENCE").toInt(&ok);
    changes.append({ "LAST-MODIFIED", { "LAST-MODIFIED:" + stamp } });
    changes.append({ "DTSTAMP", { "DTSTAMP:" + stamp } });
    changes.append({ "SEQUENCE", { "SEQUENCE:" + QByteArray::number(ok ? sequence + 1 : 1) } });
    return IcsText::edited(document, *todo, changes);
}

} // namespace TodoEdit
